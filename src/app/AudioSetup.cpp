#include "app/AudioSetup.h"

#include <memory>

#include "content/SoundKit.h"
#include "platform/core/Audio.h"
#include "platform/sdl/ControllerHaptics.h"
#include "platform/core/Haptics.h"
#include "platform/core/Log.h"

namespace Corvane {

void StartAudio(const AppOptions& options) {
    using namespace Engine;
    Audio::Init();
    if (options.mute) {
        Audio::SetGroupMute(AudioGroup::Effects, true);
        Audio::SetGroupMute(AudioGroup::Music, true);
        Log::Info("audio: sound and music muted (--mute)");
    }
    // Without a device nobody hears a sound: what is still being made comes out silent at once.
    if (!Audio::IsAvailable()) SoundKit::MakeSilent();
    Haptics::Set(std::make_unique<ControllerHaptics>());
}

void PrepareSounds(const AppOptions& options) {
    // Muted, nobody hears them: silence of the right lengths is made on first use instead.
    if (options.mute) {
        SoundKit::MakeSilent();
        return;
    }
    // The music is the one slow clip: made beside the start-up, it is mostly ready when a scene
    // asks for it. A window run makes every sound this way and starts the music once it is made.
    // A headless one waits until it knows there is a device to hear them (usually there is none)
    // and makes each sound when first played, so its timing stays exact.
    if (!options.headless) SoundKit::PrepareInBackground({}, true);
}

void StopAudio() {
    SoundKit::FinishPreparing();
    Engine::Audio::Shutdown();
    Engine::Haptics::Set(nullptr);
}

}  // namespace Corvane
