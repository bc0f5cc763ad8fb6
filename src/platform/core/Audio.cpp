/*
 * Plays sounds through one replaceable backend and lets a component look after a voice on it. The
 * static calls check and clamp their arguments before passing them to the backend in the slot,
 * whose default maker supplies a silent one that only keeps records and times them by the game
 * clock. Voices are known by number, with 0 for none. Group mutes are kept outside the backend, so
 * they carry over when it is replaced.
 */
#include "platform/core/Audio.h"

#include <algorithm>

#include "platform/core/ResetRegistry.h"
#include "platform/core/ServiceSlot.h"
#include "platform/core/Time.h"

namespace Engine {

namespace {
// Separate from g_available: it is set even when no device opens, so Init does not try again until
// Shutdown.
bool g_audioInitialised = false;
bool g_available = false;
bool g_groupMuted[2] = {false, false};

int Index(AudioGroup g) { return g == AudioGroup::Music ? 1 : 0; }

// A new output takes over the groups' mute state.
std::unique_ptr<IAudioBackend> WithGroupMutes(std::unique_ptr<IAudioBackend> backend) {
    if (backend)
        for (AudioGroup g : {AudioGroup::Effects, AudioGroup::Music}) backend->SetGroupMute(g, g_groupMuted[Index(g)]);
    return backend;
}

// The slot is built on first use, so callers do not depend on the order in which static objects
// are set up. Its maker applies the group mutes as well.
ServiceSlot<IAudioBackend>& AudioSlot() {
    static ServiceSlot<IAudioBackend> slot{[] { return WithGroupMutes(std::make_unique<SilentAudio>()); }};
    return slot;
}

[[maybe_unused]] const bool kAudioResetRegistered = ResetRegistry::Add("Audio", [] { Audio::ResetForTests(); });
}  // namespace

void Audio::Init(const std::function<std::unique_ptr<IAudioBackend>()>& openDevice) {
    if (g_audioInitialised) return;
    g_audioInitialised = true;
    auto mixer = openDevice ? openDevice() : nullptr;
    // Must be read before the move below, which leaves mixer null.
    g_available = mixer != nullptr;
    if (mixer) Set(std::move(mixer));
}

void Audio::Shutdown() {
    // The old backend is taken out of the slot before its voices are stopped. Group mutes are left
    // alone, and Init may open a device again afterwards.
    if (auto old = AudioSlot().Set(nullptr)) old->StopAll();
    g_audioInitialised = false;
    g_available = false;
}

bool Audio::IsAvailable() { return g_available; }

IAudioBackend& Audio::Backend() { return AudioSlot().Get(); }

void Audio::Set(std::unique_ptr<IAudioBackend> backend) {
    if (auto old = AudioSlot().Set(WithGroupMutes(std::move(backend)))) old->StopAll();
}

int Audio::Play(const AudioClipRef& clip, float pitch, float volume, bool loop, bool mute, AudioGroup group) {
    // A refused sound gives 0, which the other voice calls ignore. Checking pitch before the clamp
    // keeps zero and negative values from being raised to kMinPitch and played.
    if (!clip || clip->samples.empty() || pitch <= 0) return 0;
    // Pitch resamples the clip, so a tiny pitch would make a huge copy; keep it in a sane range.
    pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    return Backend().Play(clip, pitch, std::clamp(volume, 0.f, 1.f), loop, mute, group);
}

// Volume comes before pitch here, the other way round from Play.
int Audio::PlayOneShot(const AudioClipRef& clip, float volume, float pitch, AudioGroup group) {
    return Play(clip, pitch, volume, false, false, group);
}

void Audio::Stop(int voice) {
    if (voice > 0) Backend().Stop(voice);
}
bool Audio::IsPlaying(int voice) { return voice > 0 && Backend().IsPlaying(voice); }
void Audio::SetVolume(int voice, float volume, bool mute) {
    if (voice > 0) Backend().SetVolume(voice, std::clamp(volume, 0.f, 1.f), mute);
}
void Audio::SetPaused(int voice, bool paused) {
    if (voice > 0) Backend().SetPaused(voice, paused);
}
void Audio::FadeOut(int voice, float seconds) {
    if (voice <= 0) return;
    // A fade of no length is a plain stop, so the backend gets only positive times.
    if (seconds <= 0)
        Backend().Stop(voice);
    else
        Backend().FadeOut(voice, seconds);
}
void Audio::StopAll() { Backend().StopAll(); }

void Audio::SetGroupMute(AudioGroup group, bool mute) {
    // Recorded as well as applied, so that a backend set later starts with the same mute.
    g_groupMuted[Index(group)] = mute;
    Backend().SetGroupMute(group, mute);
}
bool Audio::IsGroupMuted(AudioGroup group) { return g_groupMuted[Index(group)]; }

void Audio::ResetForTests() {
    Shutdown();
    // Shutdown keeps the mutes, so they are cleared here.
    g_groupMuted[0] = g_groupMuted[1] = false;
}

// --- AudioSource

void AudioSource::Play() {
    // A source holds one voice at a time: playing again cuts off the previous one, and a refused
    // clip leaves voice_ at 0.
    Audio::Stop(voice_);
    voice_ = Audio::Play(clip, pitch, volume, loop, mute, outputAudioMixerGroup);
    appliedVolume_ = volume;
    appliedMute_ = mute;
}

void AudioSource::Stop() {
    Audio::Stop(voice_);
    voice_ = 0;
}

void AudioSource::Pause() { Audio::SetPaused(voice_, true); }
void AudioSource::UnPause() { Audio::SetPaused(voice_, false); }

bool AudioSource::isPlaying() const { return Audio::IsPlaying(voice_); }

// The voice number is not kept, so Stop, Pause and later volume changes do not reach this sound. A
// source volume of 0.5 with a scale of 0.5 plays at 0.25.
void AudioSource::PlayOneShot(const AudioClipRef& other, float volumeScale) {
    Audio::Play(other, pitch, volume * volumeScale, false, mute, outputAudioMixerGroup);
}

void AudioSource::Start() {
    if (playOnAwake) Play();
}

void AudioSource::Update() {
    // Comparing with the values last sent means the backend is called only after a change, not
    // every frame.
    if (voice_ && (volume != appliedVolume_ || mute != appliedMute_)) {
        Audio::SetVolume(voice_, volume, mute);
        appliedVolume_ = volume;
        appliedMute_ = mute;
    }
}

void AudioSource::FadeOut(float seconds) {
    Audio::FadeOut(voice_, seconds);
    // The fading voice is let go, so isPlaying turns false at once and a new Play does not cut the
    // fade short.
    voice_ = 0;
}

// A loop is not left to play out, because it would never end. Each path leaves voice_ at 0, so a
// second call, from OnDestroy after OnDisable, does nothing.
void AudioSource::LetGo() {
    if (!voice_) return;
    if (playToEndWhenGone && !loop)
        voice_ = 0;  // the backend plays it out and frees it
    else if (fadeOutWhenGone > 0)
        FadeOut(fadeOutWhenGone);
    else
        Stop();
}

void AudioSource::OnDisable() { LetGo(); }
void AudioSource::OnDestroy() { LetGo(); }

// --- SilentAudio

int SilentAudio::Play(const AudioClipRef& clip, float pitch, float volume, bool loop, bool mute, AudioGroup group) {
    // Ended voices are dropped here unless KeepFinished holds, so the list does not grow with
    // every sound. A paused voice stays, as its end time is far off.
    if (!KeepFinished())
        voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                     [](const Voice& v) { return v.stopped || (!v.loop && Time::time >= v.endTime); }),
                      voices_.end());
    Voice v;
    v.id = nextId_++;
    v.clip = clip->name;
    v.pitch = pitch;
    v.volume = volume;
    v.loop = loop;
    v.mute = mute;
    v.group = group;
    v.startTime = Time::time;
    // A higher pitch ends sooner: a 2 s clip at pitch 2 lasts 1 s. Audio::Play has already refused
    // a pitch of 0 or less.
    v.endTime = Time::time + clip->length() / pitch;
    voices_.push_back(v);
    return v.id;
}

// The pointer leads into the vector, so it must not be kept across a Play, which may move or erase
// voices.
const SilentAudio::Voice* SilentAudio::Find(int voice) const {
    for (auto& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}
SilentAudio::Voice* SilentAudio::Find(int voice) {
    for (auto& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

void SilentAudio::Stop(int voice) {
    // The voice is only marked; its entry stays until a later Play clears it out.
    if (auto* v = Find(voice)) v->stopped = true;
}

bool SilentAudio::IsPlaying(int voice) const {
    const Voice* v = Find(voice);
    return v && !v->stopped && (v->loop || Time::time < v->endTime);
}

void SilentAudio::SetVolume(int voice, float volume, bool mute) {
    if (auto* v = Find(voice)) {
        v->volume = volume;
        v->mute = mute;
    }
}

void SilentAudio::SetPaused(int voice, bool paused) {
    Voice* v = Find(voice);
    // A paused voice still counts as playing because its end time is held far ahead, so this check
    // lets it be resumed.
    if (!v || v->paused == paused || !IsPlaying(voice)) return;
    v->paused = paused;
    if (paused) {
        // A voice due to end at 12 s and paused at 10 s keeps 2 s; resumed at 15 s, it ends at 17
        // s.
        v->remainingWhenPaused = v->endTime - Time::time;
        v->endTime = 1e300;  // held: it does not run out
    } else {
        v->endTime = Time::time + v->remainingWhenPaused;
    }
}

void SilentAudio::FadeOut(int voice, float seconds) {
    // Nothing to hear: the voice ends at once, with the fade it was given on record.
    Voice* v = Find(voice);
    // A voice that has already ended keeps its record unchanged.
    if (!v || !IsPlaying(voice)) return;
    v->fadeOut = seconds;
    v->stopped = true;
}

void SilentAudio::SetGroupMute(AudioGroup group, bool mute) { groupMuted[Index(group)] = mute; }

void SilentAudio::StopAll() {
    for (auto& v : voices_) v.stopped = true;
}

// Names come in the order the voices were started, and a clip played twice appears twice.
std::vector<std::string> RecordingAudio::ClipNames() const {
    std::vector<std::string> out;
    for (auto& v : voices_) out.push_back(v.clip);
    return out;
}

}  // namespace Engine
