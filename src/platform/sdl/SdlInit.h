#pragma once
#include <SDL.h>

namespace Engine {

// SDL_InitSubSystem, with SDL told first to leave SIGINT and SIGTERM to the game's own handlers
// (Application::InstallInterruptHandlers): SDL would turn them into a plain quit event.
inline bool InitSdlSubSystem(Uint32 flags) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(flags) == 0;
}

}  // namespace Engine
