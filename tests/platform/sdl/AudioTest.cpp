/*
 * Checks sound playback at three levels: the static Audio calls, the AudioSource component, and
 * the real mixer on SDL's disk driver. Most tests install a recording backend, which notes each
 * started sound with its settings, and then step the clock to see when sounds end. Voices are
 * positive numbers, and 0 means that nothing was started. Tests that call Init set the driver
 * through the environment first and end with Shutdown.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "content/SoundKit.h"
#include "platform/core/Audio.h"
#include "platform/sdl/ControllerHaptics.h"
#include "platform/core/Log.h"
#include "support/WorldFixture.h"

using Engine::Audio;
using Engine::AudioGroup;
using Engine::AudioSource;

namespace {

// The sample count is the length times the clip's own rate, so the clip lasts about the given
// seconds at pitch 1.
std::shared_ptr<Engine::AudioClip> Tone(float seconds, std::string name = "tone") {
    auto clip = std::make_shared<Engine::AudioClip>();
    clip->name = std::move(name);
    clip->samples.assign(static_cast<size_t>(seconds * clip->sampleRate), 1000);
    return clip;
}

class AudioTest : public Testing::WorldFixture {
protected:
    // Audio takes ownership of the recorder, so the returned reference is good only until another
    // backend replaces it.
    Engine::RecordingAudio& Record() {
        auto rec = std::make_unique<Engine::RecordingAudio>();
        auto* raw = rec.get();
        Audio::Set(std::move(rec));
        return *raw;
    }
};

TEST_F(AudioTest, WithoutADeviceOneWarningAndSilentPlayback) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine::Log::Capture log;
    Audio::Init();
    // The second call must neither fail nor log the warning again.
    Audio::Init();
    EXPECT_FALSE(Audio::IsAvailable());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_FALSE(log.Lines()[0].error);
    EXPECT_NE(log.Lines()[0].text.find("warning: no audio device"), std::string::npos);
    EXPECT_NE(log.Lines()[0].text.find("silent"), std::string::npos);
    // Every call still works, quietly.
    int voice = Audio::PlayOneShot(Tone(0.5f));
    EXPECT_GT(voice, 0);
    EXPECT_TRUE(Audio::IsPlaying(voice));
    Audio::SetVolume(voice, 0.5f, true);
    Audio::Stop(voice);
    EXPECT_FALSE(Audio::IsPlaying(voice));
    Audio::Shutdown();
    // Still the one line from the start, so playing, stopping and shutting down without a device
    // logged nothing more.
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(AudioTest, BadClipsStartNothingAndBadSettingsAreClamped) {
    auto& rec = Record();
    EXPECT_EQ(Audio::PlayOneShot(nullptr), 0);
    EXPECT_EQ(Audio::PlayOneShot(std::make_shared<Engine::AudioClip>()), 0);
    EXPECT_EQ(Audio::PlayOneShot(Tone(0.1f), 1, 0), 0);  // pitch 0 would never end
    EXPECT_TRUE(rec.plays().empty());
    // Out-of-range pitch and volume are brought into range rather than refused.
    Audio::PlayOneShot(Tone(0.1f), 7, 0.001f);
    Audio::PlayOneShot(Tone(0.1f), -1, 50);
    ASSERT_EQ(rec.plays().size(), 2u);
    // The first sound had volume 7 and pitch 0.001, which become 1 and the lowest pitch; the
    // second had -1 and 50, which become 0 and the highest.
    EXPECT_FLOAT_EQ(rec.plays()[0].pitch, Audio::kMinPitch);
    EXPECT_FLOAT_EQ(rec.plays()[0].volume, 1);
    EXPECT_FLOAT_EQ(rec.plays()[1].pitch, Audio::kMaxPitch);
    EXPECT_FLOAT_EQ(rec.plays()[1].volume, 0);
    // The number handed out for a refused sound can be passed on and simply counts as not playing.
    EXPECT_FALSE(Audio::IsPlaying(0));
}

TEST_F(AudioTest, SourcePlaysWithItsSettingsForTheClipLengthOverPitch) {
    auto& rec = Record();
    auto* src = Engine::GameObject::Create("Temp Audio Source")->AddComponent<AudioSource>();
    src->clip = Tone(0.5f, "blip");
    src->pitch = 2;
    src->volume = 0.25f;
    src->mute = true;
    src->outputAudioMixerGroup = AudioGroup::Music;
    EXPECT_FALSE(src->isPlaying());
    src->Play();
    ASSERT_EQ(rec.plays().size(), 1u);
    const auto& v = rec.plays()[0];
    EXPECT_EQ(v.clip, "blip");
    EXPECT_FLOAT_EQ(v.pitch, 2);
    // Mute travels beside the volume and does not replace it, so unmuting can bring 0.25 back.
    EXPECT_FLOAT_EQ(v.volume, 0.25f);
    EXPECT_TRUE(v.mute);
    EXPECT_FALSE(v.loop);
    EXPECT_EQ(v.group, AudioGroup::Music);
    EXPECT_TRUE(src->isPlaying());
    StepSeconds(0.2f);
    EXPECT_TRUE(src->isPlaying());
    StepSeconds(0.1f);  // 0.5 s at double speed lasts 0.25 s
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, APausedSoundHoldsItsPlaceUntilUnpaused) {
    Record();
    auto* src = Engine::GameObject::Create("Temp Audio Source")->AddComponent<AudioSource>();
    src->clip = Tone(0.5f, "blip");
    src->Play();
    StepSeconds(0.3f);
    src->Pause();
    // The pause is four times the clip's length, so a sound whose time went on running would be
    // over by now.
    StepSeconds(2);
    EXPECT_TRUE(src->isPlaying()) << "held, not run out";
    src->UnPause();
    // 0.3 s before the pause and 0.15 s after it make 0.45 s, just short of the clip's end.
    StepSeconds(0.15f);
    EXPECT_TRUE(src->isPlaying());
    StepSeconds(0.1f);  // 0.3 + 0.25 > 0.5 s of sound
    EXPECT_FALSE(src->isPlaying());
    src->UnPause();  // nothing to go on with
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, LoopPlaysUntilStoppedDisabledOrDestroyed) {
    Record();
    auto clip = Tone(0.1f);
    auto make = [&] {
        auto* s = Engine::GameObject::Create("music")->AddComponent<AudioSource>();
        s->clip = clip;
        s->loop = true;
        s->Play();
        return s;
    };
    auto* stopped = make();
    auto* disabled = make();
    auto* destroyed = make();
    // Ten times the clip's length, so only looping can keep these sounds going.
    StepSeconds(1);
    EXPECT_TRUE(stopped->isPlaying());
    EXPECT_TRUE(disabled->isPlaying());
    stopped->Stop();
    EXPECT_FALSE(stopped->isPlaying());
    disabled->gameObject()->SetActive(false);
    EXPECT_FALSE(disabled->isPlaying());
    int stoppedVoices = 0;
    Engine::Destroy(destroyed->gameObject());
    // The step lets the destruction take effect, and with it the stop of the third sound.
    Step();
    // Each stopped flag adds 1, so 3 means that stopping, disabling and destroying all reached the
    // backend.
    for (auto& v : static_cast<Engine::RecordingAudio&>(Audio::Backend()).plays()) stoppedVoices += v.stopped;
    EXPECT_EQ(stoppedVoices, 3);
}

TEST_F(AudioTest, PlayAgainRestartsAndVolumeChangesReachAPlayingSound) {
    auto& rec = Record();
    auto* src = Engine::GameObject::Create("s")->AddComponent<AudioSource>();
    src->clip = Tone(1);
    src->Play();
    // Playing again on the same source stops its first voice and starts a new one, so the two
    // never overlap.
    src->Play();
    ASSERT_EQ(rec.plays().size(), 2u);
    EXPECT_TRUE(rec.plays()[0].stopped);
    EXPECT_FALSE(rec.plays()[1].stopped);
    src->volume = 0.5f;
    src->mute = true;
    // Changes to a source's fields are carried to its playing voice when the world steps.
    Step();
    EXPECT_FLOAT_EQ(rec.plays()[1].volume, 0.5f);
    EXPECT_TRUE(rec.plays()[1].mute);
}

TEST_F(AudioTest, OneShotsOverlapAndPlayOnAwakeStartsOnFirstFrame) {
    auto& rec = Record();
    auto* src = Engine::GameObject::Create("s")->AddComponent<AudioSource>();
    src->clip = Tone(1, "music");
    src->playOnAwake = true;
    src->volume = 0.5f;
    // Setting playOnAwake starts nothing by itself; the sound begins with the first frame.
    EXPECT_TRUE(rec.plays().empty());
    Step();
    src->PlayOneShot(Tone(0.5f, "pop"), 0.5f);
    src->PlayOneShot(Tone(0.5f, "pop"));
    EXPECT_EQ(rec.ClipNames(), (std::vector<std::string>{"music", "pop", "pop"}));
    // A one-shot's volume is multiplied by the source's: 0.5 times 0.5 gives 0.25.
    EXPECT_FLOAT_EQ(rec.plays()[1].volume, 0.25f);
    EXPECT_TRUE(src->isPlaying());  // one-shots leave the source's own sound alone
}

TEST_F(AudioTest, GroupMuteReachesABackendInstalledLater) {
    // Muted before the recorder exists, so Audio has to remember the setting and hand it to the
    // new backend.
    Audio::SetGroupMute(AudioGroup::Music, true);
    auto& rec = Record();
    EXPECT_TRUE(rec.groupMuted[1]);
    EXPECT_FALSE(rec.groupMuted[0]);
    Audio::SetGroupMute(AudioGroup::Music, false);
    EXPECT_FALSE(rec.groupMuted[1]);
    EXPECT_FALSE(Audio::IsGroupMuted(AudioGroup::Music));
}

// The real SDL_mixer path, on SDL's disk driver (writes the mix to a file instead of a speaker).
TEST_F(AudioTest, MixerKeepsMusicWhileEffectsFillEveryChannel) {
    // The folder has to be there before SDL opens its output file in it.
    std::filesystem::create_directories(dataDir);
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", (dataDir / "mix.raw").c_str(), 1);
    Audio::Init();
    // An SDL without this driver leaves no device to test, so the test is skipped and not failed.
    if (!Audio::IsAvailable()) GTEST_SKIP() << "SDL has no disk audio driver here";
    auto music = Corvane::SoundKit::Get("music");
    auto effect = Corvane::SoundKit::Get("stage_clear");
    int musicVoice = Audio::Play(music, 1, 0.8f, true, false, AudioGroup::Music);
    ASSERT_GT(musicVoice, 0);
    std::vector<int> effects;
    // Each effect gets its own pitch, from 0.8 to 1.19, and 40 of them are more than the mixer has
    // channels for.
    for (int i = 0; i < 40; ++i) effects.push_back(Audio::PlayOneShot(effect, 0.5f, 0.8f + 0.01f * i));
    int playing = 0;
    for (int v : effects) {
        EXPECT_GT(v, 0);
        playing += Audio::IsPlaying(v);
    }
    // The bounds are loose on purpose: the test needs many effects at once but fewer than 40, not
    // an exact channel count.
    EXPECT_GE(playing, 20);
    EXPECT_LT(playing, 40);  // the oldest made room for the newest
    EXPECT_TRUE(Audio::IsPlaying(effects.back()));
    EXPECT_FALSE(Audio::IsPlaying(effects.front()));  // its channel went to a later sound
    // Music must keep its voice however many effects compete for channels.
    EXPECT_TRUE(Audio::IsPlaying(musicVoice));
    Audio::SetGroupMute(AudioGroup::Effects, true);
    EXPECT_TRUE(Audio::IsPlaying(effects.back()));  // muted, not stopped
    Audio::Stop(musicVoice);
    EXPECT_FALSE(Audio::IsPlaying(musicVoice));
    int next = Audio::Play(music, 1.5f, 1, true, true, AudioGroup::Music);
    EXPECT_TRUE(Audio::IsPlaying(next));
    // The old number must stay dead even though new music is playing, so a voice number can't come
    // to mean a later sound.
    EXPECT_FALSE(Audio::IsPlaying(musicVoice));
    // Many different pitches: resampled copies are dropped only when nothing plays them.
    int last = 0;
    // Pitches run from 0.5 to 1.99, giving 150 different resampled copies while the music goes on.
    for (int i = 0; i < 150; ++i) last = Audio::PlayOneShot(effect, 0.2f, 0.5f + 0.01f * i);
    EXPECT_TRUE(Audio::IsPlaying(last));
    EXPECT_TRUE(Audio::IsPlaying(next));
    Audio::StopAll();
    EXPECT_FALSE(Audio::IsPlaying(next));
    Audio::Shutdown();
}

// The last check holds only where no controller is connected. Both a real duration and 0 have to
// pass without effect.
TEST(ControllerHapticsTest, WithoutAControllerVibrationDoesNothing) {
    Engine::ControllerHaptics haptics;
    haptics.Init();
    haptics.Vibrate(30);
    haptics.Vibrate(0);
    EXPECT_FALSE(haptics.HasController());
}

}  // namespace
