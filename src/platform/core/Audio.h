#pragma once
// Sound output with two groups, effects and music.
//
//   Engine::Audio::Init();                       // once at start-up; no device: one warning, silent
//   Engine::Audio::PlayOneShot(clip, 0.8f, 1.2f); // fire and forget (volume, pitch)
//
//   auto* src = obj->AddComponent<Engine::AudioSource>();   // like Unity's AudioSource
//   src->clip = music; src->loop = true; src->outputAudioMixerGroup = Engine::AudioGroup::Music;
//   src->Play();  ...  src->isPlaying();  src->Stop();
//
// Pitch changes speed and pitch together (the clip is resampled), as on the phone. A sound's
// mute flag silences it while it keeps "playing"; a muted group (--mute) silences every sound in
// it. Tests install a RecordingAudio to see what was played.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AudioClip.h"
#include "platform/core/GameObject.h"

namespace Engine {

enum class AudioGroup { Effects, Music };

// What actually makes the noise. Voice ids are positive; 0 means "nothing was started".
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    virtual int Play(const AudioClipRef& clip, float pitch, float volume, bool loop, bool mute, AudioGroup group) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    // Changes a playing sound's volume and mute flag.
    virtual void SetVolume(int voice, float volume, bool mute) = 0;
    // Holds a playing sound where it is (still "playing"), or lets it go on from there.
    virtual void SetPaused(int voice, bool paused) = 0;
    // Lowers a playing sound smoothly to silence over `seconds`, then stops it: no click.
    virtual void FadeOut(int voice, float seconds) = 0;
    virtual void SetGroupMute(AudioGroup group, bool mute) = 0;
    virtual void StopAll() = 0;
};

class Audio {
public:
    // Pitches outside this range are clamped to it; 0 or less plays nothing.
    static constexpr float kMinPitch = 0.1f;
    static constexpr float kMaxPitch = 3.f;

    // Opens the output device. Without one (or with SDL_AUDIODRIVER=dummy) it logs one warning
    // line and every call below does nothing audible. Later calls do nothing.
    static void Init();
    static void Shutdown();
    // True when a real device is open.
    static bool IsAvailable();

    static int Play(const AudioClipRef& clip, float pitch, float volume, bool loop, bool mute, AudioGroup group);
    static int PlayOneShot(const AudioClipRef& clip, float volume = 1, float pitch = 1,
                           AudioGroup group = AudioGroup::Effects);
    static void Stop(int voice);
    static bool IsPlaying(int voice);
    static void SetVolume(int voice, float volume, bool mute);
    static void SetPaused(int voice, bool paused);
    static void FadeOut(int voice, float seconds);
    static void StopAll();

    // Silences a whole group (both for --mute); sounds keep their place and come back on unmute.
    static void SetGroupMute(AudioGroup group, bool mute);
    static bool IsGroupMuted(AudioGroup group);

    // Replaces the output (tests); the previous one is stopped.
    static void Set(std::unique_ptr<IAudioBackend> backend);
    static IAudioBackend& Backend();
    static void ResetForTests();
};

// A sound source on a scene object, modelled on Unity's AudioSource. Stops when disabled or
// destroyed. Changes to volume and mute reach a playing sound on the next frame.
class AudioSource : public Component {
public:
    AudioClipRef clip;
    float pitch = 1;
    float volume = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;  // starts in Start()
    AudioGroup outputAudioMixerGroup = AudioGroup::Effects;
    // When the source is disabled or destroyed: a sound that does not loop plays on to its end
    // (the click of a button that changes the scene)...
    bool playToEndWhenGone = false;
    // ...or a playing sound fades out over this many seconds instead of stopping mid-wave.
    float fadeOutWhenGone = 0;

    void Play();
    void Stop();
    // Fades the playing sound out over `seconds`; the source lets go of it at once.
    void FadeOut(float seconds);
    // Holds the sound at its place; UnPause goes on from there. Play and Stop clear the hold.
    void Pause();
    void UnPause();
    bool isPlaying() const;
    // Plays `other` once on this source's group, independent of the source's own clip.
    void PlayOneShot(const AudioClipRef& other, float volumeScale = 1);

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void LetGo();
    int voice_ = 0;
    float appliedVolume_ = 1;
    bool appliedMute_ = false;
};

// Keeps voices without sound: a voice plays for its clip's length divided by its pitch, in game
// time, or until stopped; a looping one until stopped.
class SilentAudio : public IAudioBackend {
public:
    int Play(const AudioClipRef& clip, float pitch, float volume, bool loop, bool mute, AudioGroup group) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume, bool mute) override;
    void SetPaused(int voice, bool paused) override;
    void FadeOut(int voice, float seconds) override;
    void SetGroupMute(AudioGroup group, bool mute) override;
    void StopAll() override;

    struct Voice {
        int id = 0;
        std::string clip;  // the clip's name
        float pitch = 1, volume = 1;
        bool loop = false, mute = false, paused = false;
        double remainingWhenPaused = 0;
        AudioGroup group = AudioGroup::Effects;
        double startTime = 0;
        double endTime = 0;  // game time it ends by itself (loops: never)
        bool stopped = false;
        float fadeOut = 0;  // seconds of the fade it was given, if any
    };
    bool groupMuted[2] = {false, false};

protected:
    const Voice* Find(int voice) const;
    Voice* Find(int voice);
    virtual bool KeepFinished() const { return false; }
    std::vector<Voice> voices_;
    int nextId_ = 1;
};

// Remembers every sound played, in order (tests).
class RecordingAudio : public SilentAudio {
public:
    const std::vector<Voice>& plays() const { return voices_; }
    std::vector<std::string> ClipNames() const;

protected:
    bool KeepFinished() const override { return true; }
};

}  // namespace Engine
