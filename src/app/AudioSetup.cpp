#include "app/AudioSetup.h"

#include <memory>
#include <thread>

#include "content/ArtKit.h"
#include "content/SoundKit.h"
#include "platform/Audio.h"
#include "platform/ControllerHaptics.h"
#include "platform/Haptics.h"
#include "platform/Log.h"
#include "platform/MainThread.h"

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
    // A window run draws and synthesises everything up front, so nothing stalls mid-game; a
    // headless run makes only what its frames ask for.
    if (options.headless) return;
    if (!MainThread::workersAvailable) return;  // the browser's frame loop makes them a slice at a time
    std::thread sounds([] { SoundKit::Build(); });
    ArtKit::Build();
    sounds.join();
}

void StopAudio() {
    Engine::Audio::Shutdown();
    Engine::Haptics::Set(nullptr);
}

}  // namespace Corvane
