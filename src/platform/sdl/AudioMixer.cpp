// The SDL_mixer output behind Engine::Audio.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Audio.h"
#include "platform/core/Log.h"

namespace Engine {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 32;
constexpr int kMusicChannels = 2;  // reserved, so effects can never take the music's channel
constexpr int kEffectsTag = 1;
constexpr size_t kCacheLimit = 96;
// Full volume of one sound leaves room for the music and a few effects on top of each other.
constexpr float kHeadroom = 0.6f;

// A clip resampled for one pitch, as 16-bit stereo at the device rate.
struct Converted {
    AudioClipRef clip;  // keeps the key's clip alive
    std::vector<int16_t> frames;
    Mix_Chunk* chunk = nullptr;
    ~Converted() {
        if (chunk) Mix_FreeChunk(chunk);  // frees the header only: the samples are ours
    }
};

class MixerAudio : public IAudioBackend {
public:
    ~MixerAudio() override {
        Mix_HaltChannel(-1);
        cache_.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void Open() {
        Mix_AllocateChannels(kChannels);
        Mix_ReserveChannels(kMusicChannels);
        Mix_GroupChannels(kMusicChannels, kChannels - 1, kEffectsTag);
        for (auto& c : channels_) c = {};
    }

    int Play(const AudioClipRef& clip, float pitch, float volume, bool loop, bool mute, AudioGroup group) override {
        Mix_Chunk* chunk = ChunkFor(clip, pitch);
        if (!chunk) return 0;
        int channel = -1;
        if (group == AudioGroup::Music) {
            for (int c = 0; c < kMusicChannels && channel < 0; ++c)
                if (!Mix_Playing(c)) channel = c;
            if (channel < 0) channel = 0;
        } else {
            channel = Mix_GroupAvailable(kEffectsTag);
            if (channel < 0) channel = Mix_GroupOldest(kEffectsTag);  // all busy: the oldest makes room
        }
        if (channel < 0) return 0;
        Mix_HaltChannel(channel);  // also drops a fade's ramp from the channel
        fading_[static_cast<size_t>(channel)] = false;
        Slot& slot = channels_[static_cast<size_t>(channel)];
        slot.generation = (slot.generation + 1) % 0xFFFFF;
        slot.volume = volume;
        slot.mute = mute;
        slot.group = group;
        ApplyVolume(channel);
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return 0;
        return (slot.generation + 1) * 64 + channel;
    }

    void Stop(int voice) override {
        if (int c = Channel(voice); c >= 0) Mix_HaltChannel(c);
    }

    bool IsPlaying(int voice) const override {
        int c = Channel(voice);
        return c >= 0 && Mix_Playing(c);
    }

    void SetVolume(int voice, float volume, bool mute) override {
        int c = Channel(voice);
        if (c < 0) return;
        channels_[static_cast<size_t>(c)].volume = volume;
        channels_[static_cast<size_t>(c)].mute = mute;
        ApplyVolume(c);
    }

    void SetPaused(int voice, bool paused) override {
        if (int c = Channel(voice); c >= 0) paused ? Mix_Pause(c) : Mix_Resume(c);
    }

    void FadeOut(int voice, float seconds) override {
        const int c = Channel(voice);
        if (c < 0 || !Mix_Playing(c) || fading_[static_cast<size_t>(c)]) return;
        fading_[static_cast<size_t>(c)] = true;
        Mix_Resume(c);  // a held sound fades from where it stands
        const int frames = std::max(1, static_cast<int>(seconds * kRate));
        Fade& fade = fades_[static_cast<size_t>(c)];
        fade.total = frames;
        fade.left = frames;
        // A gain ramp on every sample, not SDL_mixer's own fade, which steps once per buffer.
        Mix_RegisterEffect(c, &MixerAudio::RampDown, nullptr, &fade);
        Mix_ExpireChannel(c, static_cast<int>(seconds * 1000) + 20);
    }

    void SetGroupMute(AudioGroup group, bool mute) override {
        groupMuted_[group == AudioGroup::Music ? 1 : 0] = mute;
        for (int c = 0; c < kChannels; ++c)
            if (channels_[static_cast<size_t>(c)].group == group) ApplyVolume(c);
    }

    void StopAll() override { Mix_HaltChannel(-1); }

private:
    // A fade in progress on one channel; touched by the mixing thread only once registered.
    struct Fade {
        int total = 1;
        int left = 0;
    };

    static void RampDown(int, void* stream, int len, void* data) {
        auto* fade = static_cast<Fade*>(data);
        auto* samples = static_cast<int16_t*>(stream);
        const int frames = len / static_cast<int>(2 * sizeof(int16_t));
        for (int i = 0; i < frames; ++i) {
            const float gain = fade->left > 0 ? static_cast<float>(fade->left) / static_cast<float>(fade->total) : 0.f;
            if (fade->left > 0) --fade->left;
            samples[2 * i] = static_cast<int16_t>(static_cast<float>(samples[2 * i]) * gain);
            samples[2 * i + 1] = static_cast<int16_t>(static_cast<float>(samples[2 * i + 1]) * gain);
        }
    }

    struct Slot {
        int generation = 0;
        float volume = 1;
        bool mute = false;
        AudioGroup group = AudioGroup::Effects;
    };

    int Channel(int voice) const {
        if (voice <= 0) return -1;
        int c = voice % 64;
        if (c >= kChannels || channels_[static_cast<size_t>(c)].generation + 1 != voice / 64) return -1;
        return c;
    }

    void ApplyVolume(int c) {
        const Slot& s = channels_[static_cast<size_t>(c)];
        bool silent = s.mute || groupMuted_[s.group == AudioGroup::Music ? 1 : 0];
        Mix_Volume(c, silent ? 0 : static_cast<int>(std::lround(s.volume * kHeadroom * MIX_MAX_VOLUME)));
    }

    Mix_Chunk* ChunkFor(const AudioClipRef& clip, float pitch) {
        // Pitches are kept to the cent-ish step of 1/200, so random pitches share a few chunks.
        int step = std::max(1, static_cast<int>(std::lround(pitch * 200)));
        auto key = std::make_pair(clip.get(), step);
        if (auto it = cache_.find(key); it != cache_.end()) return it->second->chunk;
        if (cache_.size() >= kCacheLimit) Evict();
        auto conv = std::make_unique<Converted>();
        conv->clip = clip;
        double ratio = static_cast<double>(clip->sampleRate) / kRate * (step / 200.0);
        size_t n = static_cast<size_t>(clip->samples.size() / ratio);
        if (n == 0) return nullptr;
        conv->frames.resize(n * 2);
        for (size_t i = 0; i < n; ++i) {
            double pos = i * ratio;
            size_t a = static_cast<size_t>(pos);
            size_t b = std::min(a + 1, clip->samples.size() - 1);
            double t = pos - a;
            auto v = static_cast<int16_t>(std::lround(clip->samples[a] * (1 - t) + clip->samples[b] * t));
            conv->frames[2 * i] = conv->frames[2 * i + 1] = v;
        }
        conv->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(conv->frames.data()),
                                        static_cast<Uint32>(conv->frames.size() * sizeof(int16_t)));
        if (!conv->chunk) return nullptr;
        Mix_Chunk* chunk = conv->chunk;
        cache_[key] = std::move(conv);
        return chunk;
    }

    // Drops converted clips that no channel is playing.
    void Evict() {
        for (auto it = cache_.begin(); it != cache_.end();) {
            bool inUse = false;
            for (int c = 0; c < kChannels && !inUse; ++c) inUse = Mix_Playing(c) && Mix_GetChunk(c) == it->second->chunk;
            it = inUse ? std::next(it) : cache_.erase(it);
        }
    }

    Slot channels_[kChannels];
    Fade fades_[kChannels];
    bool fading_[kChannels] = {};
    bool groupMuted_[2] = {false, false};
    std::map<std::pair<const AudioClip*, int>, std::unique_ptr<Converted>> cache_;
};

}  // namespace

std::unique_ptr<IAudioBackend> MakeMixerAudio() {
    auto silent = [](const std::string& why) {
        Log::Warning("no audio device (" + why + "): the game runs silent");
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent(SDL_GetError());
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return silent("the dummy audio driver");
    }
    // Opening a device that is not there makes some drivers print their own complaints, so ask
    // first; -1 means the driver cannot tell, and then trying is the only way to know.
    if (SDL_GetNumAudioDevices(0) == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return silent(std::string("no output found by ") + driver);
    }
    // allowed_changes = 0: SDL converts to the device, so our chunks are always 16-bit stereo 44.1 kHz.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        std::string why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return silent(why);
    }
    auto mixer = std::make_unique<MixerAudio>();
    mixer->Open();
    Log::Info(std::string("audio: ") + driver + ", " + std::to_string(kRate) + " Hz");
    return mixer;
}

}  // namespace Engine
