/*
 * Sends vibration requests to one rumble-capable game controller, checked or searched for anew on
 * each request once Init has succeeded.
 */
#include "platform/sdl/ControllerHaptics.h"

#include <SDL.h>

#include "platform/core/Log.h"

namespace Engine {

ControllerHaptics::~ControllerHaptics() {
    if (controller_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void ControllerHaptics::Init() {
    // SDL counts subsystem starts, and the destructor quits only once, so a second start would
    // never be undone.
    if (initialised_) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Info(std::string("haptics: no game controller support (") + SDL_GetError() + ")");
        return;
    }
    initialised_ = true;
    FindController();
}

bool ControllerHaptics::FindController() {
    if (controller_) {
        auto* c = static_cast<SDL_GameController*>(controller_);
        // An unplugged controller leaves a non-null handle, so it is closed and the search starts
        // over.
        if (SDL_GameControllerGetAttached(c)) return true;
        SDL_GameControllerClose(c);
        controller_ = nullptr;
    }
    SDL_GameControllerUpdate();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
            if (SDL_GameControllerHasRumble(c)) {
                controller_ = c;
                Log::Info(std::string("haptics: rumble on ") + (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "a controller"));
                return true;
            }
            SDL_GameControllerClose(c);
        }
    }
    return false;
}

void ControllerHaptics::Vibrate(int milliseconds) {
    if (!initialised_ || milliseconds <= 0 || !FindController()) return;
    // About a quarter strength on the low-frequency motor (0x4000 of 0xFFFF), three quarters on
    // the high; a new call replaces a running rumble.
    SDL_GameControllerRumble(static_cast<SDL_GameController*>(controller_), 0x4000, 0xC000,
                             static_cast<Uint32>(milliseconds));
}

}  // namespace Engine
