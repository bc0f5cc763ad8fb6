#include "app/AudioSetup.h"

#include <memory>
#include <string>
#include <vector>

#include "content/ArtKit.h"
#include "content/SoundKit.h"
#include "platform/core/Audio.h"
#include "platform/sdl/ControllerHaptics.h"
#include "platform/core/Haptics.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"

namespace Corvane {

void StartAudioAndArt(const AppOptions& options) {
    using namespace Engine;
    Audio::Init();
    if (options.mute) {
        Audio::SetGroupMute(AudioGroup::Effects, true);
        Audio::SetGroupMute(AudioGroup::Music, true);
        Log::Info("audio: sound and music muted (--mute)");
    }
    Haptics::Set(std::make_unique<ControllerHaptics>());
    // A window run draws every picture up front, so nothing stalls mid-game (the sounds are
    // being made meanwhile, see PrepareSounds); a headless run draws only what its frames ask for.
    // The browser has one thread: its frame loop draws them a slice at a time instead.
    if (!options.headless && MainThread::workersAvailable) ArtKit::Build();
}

void PrepareSounds(const AppOptions& options) {
    // The music is the one slow clip: made beside the start-up, it is mostly ready when a
    // scene asks for it. A window run makes every sound this way and starts the music once it is
    // made; a headless one makes only the music and waits for it, so its timing stays exact.
    SoundKit::PrepareInBackground(options.headless ? std::vector<std::string>{"music"} : std::vector<std::string>{},
                                  !options.headless);
}

void StopAudio() {
    SoundKit::FinishPreparing();
    Engine::Audio::Shutdown();
    Engine::Haptics::Set(nullptr);
}

}  // namespace Corvane
