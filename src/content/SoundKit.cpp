#include "content/SoundKit.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <memory>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "content/Synth.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"

namespace Corvane {
namespace {

using namespace Synth;

// A bubbly pop: a sine sweeping up fast with a tiny click of noise at its start.
Engine::AudioClip Pop(const char* name, float fromHz, float toHz, Wave wave, float length) {
    Buffer b(length);
    AddNote(b, {0, length * 0.45f, fromHz, toHz, 0.9f, wave, {0.002f, length * 0.55f, 0, length * 0.3f}});
    AddNoise(b, 0, 0.012f, 0.35f, {0.001f, 0.01f, 0, 0.005f}, 6000, 2000, 7);
    return Finish(name, b);
}

Engine::AudioClip BulkPop() {
    Buffer b(0.55f);
    AddNote(b, {0, 0.2f, 160, 70, 0.8f, Wave::Sine, {0.004f, 0.25f, 0, 0.1f}});  // the soft thump
    const float starts[] = {0, 0.045f, 0.09f, 0.14f, 0.2f};
    const float pitches[] = {520, 660, 600, 780, 880};
    for (int i = 0; i < 5; ++i)
        AddNote(b, {starts[i], 0.05f, pitches[i], pitches[i] * 2.2f, 0.45f, Wave::Sine, {0.002f, 0.07f, 0, 0.03f}});
    for (int i = 0; i < 6; ++i)  // a sparkle on top
        AddNote(b, {0.12f + i * 0.05f, 0.04f, MidiHz(88.f + (i % 3) * 4), 0, 0.12f, Wave::Bell, {0.002f, 0.12f, 0, 0.05f}});
    AddNoise(b, 0, 0.08f, 0.25f, {0.002f, 0.08f, 0, 0.05f}, 3000, 600, 11);
    return Finish("bulk_pop", b);
}

// Notes of `midi` one after another, `step` seconds apart, each held `hold`.
void Arpeggio(Buffer& b, std::initializer_list<float> midi, float start, float step, float hold, float gain, Wave wave,
              Envelope env) {
    float t = start;
    for (float m : midi) {
        AddNote(b, {t, hold, MidiHz(m), 0, gain, wave, env});
        t += step;
    }
}

Engine::AudioClip StageClear() {
    Buffer b(1.8f);
    Envelope lead{0.01f, 0.3f, 0.5f, 0.15f};
    Arpeggio(b, {72, 76, 79}, 0, 0.12f, 0.1f, 0.35f, Wave::Soft, lead);
    AddNote(b, {0.36f, 0.8f, MidiHz(84), 0, 0.4f, Wave::Soft, {0.01f, 0.4f, 0.45f, 0.5f}, 5.5f, 0.006f});
    for (float m : {60.f, 64.f, 67.f, 72.f})  // the held chord under it
        AddNote(b, {0.36f, 0.8f, MidiHz(m), 0, 0.14f, Wave::Triangle, {0.02f, 0.6f, 0.5f, 0.5f}});
    AddNote(b, {0.36f, 0.6f, MidiHz(48), 0, 0.35f, Wave::Sine, {0.01f, 0.5f, 0.3f, 0.4f}});
    for (int i = 0; i < 8; ++i)
        AddNote(b, {0.4f + i * 0.07f, 0.05f, MidiHz(91.f + (i % 4) * 3), 0, 0.08f, Wave::Bell, {0.002f, 0.2f, 0, 0.1f}});
    Echo(b, 0.14f, 0.3f, 0.25f);
    return Finish("stage_clear", b);
}

Engine::AudioClip LevelUp() {
    Buffer b(0.9f);
    Arpeggio(b, {67, 71, 74, 79, 83, 86}, 0, 0.06f, 0.06f, 0.3f, Wave::Soft, {0.004f, 0.15f, 0.3f, 0.1f});
    AddNote(b, {0.36f, 0.25f, MidiHz(91), 0, 0.25f, Wave::Bell, {0.003f, 0.4f, 0, 0.2f}});
    Echo(b, 0.11f, 0.3f, 0.3f);
    return Finish("level_up", b);
}

Engine::AudioClip GameOver() {
    Buffer b(2.0f);
    Envelope env{0.02f, 0.5f, 0.6f, 0.25f};
    const float notes[] = {67, 66, 65, 64};
    for (int i = 0; i < 4; ++i) {
        float hold = i == 3 ? 0.7f : 0.22f;
        AddNote(b, {i * 0.28f, hold, MidiHz(notes[i]), i == 3 ? MidiHz(63.5f) : 0, 0.3f, Wave::Bright, env, 5, i == 3 ? 0.01f : 0});
        AddNote(b, {i * 0.28f, hold, MidiHz(notes[i] - 12), 0, 0.2f, Wave::Triangle, env});
    }
    LowPass(b, 2400);
    return Finish("game_over", b);
}

Engine::AudioClip ScoreBeep() {
    // Shorter than the count-up's beep interval, so beeps never pile up.
    Buffer b(0.04f);
    AddNote(b, {0, 0.015f, 1320, 0, 0.6f, Wave::Soft, {0.001f, 0.02f, 0.2f, 0.02f}});
    return Finish("score_beep", b);
}

Engine::AudioClip UiClick() {
    Buffer b(0.05f);
    AddNote(b, {0, 0.01f, 1900, 1200, 0.6f, Wave::Sine, {0.001f, 0.02f, 0, 0.02f}});
    AddNoise(b, 0, 0.006f, 0.3f, {0.0005f, 0.006f, 0, 0.004f}, 8000, 4000, 3);
    return Finish("ui_click", b);
}

// A soft "uh-uh": two low muffled notes, the second lower, for a tap that does nothing.
Engine::AudioClip Refuse() {
    Buffer b(0.24f);
    AddNote(b, {0, 0.05f, 311, 277, 0.6f, Wave::Triangle, {0.004f, 0.05f, 0, 0.03f}});
    AddNote(b, {0.1f, 0.06f, 262, 233, 0.55f, Wave::Triangle, {0.004f, 0.06f, 0, 0.04f}});
    LowPass(b, 1800);
    return Finish("refuse", b);
}

Engine::AudioClip Reward() {
    Buffer b(0.8f);
    AddNote(b, {0, 0.08f, MidiHz(83), 0, 0.45f, Wave::Bell, {0.002f, 0.3f, 0, 0.1f}});
    AddNote(b, {0.09f, 0.3f, MidiHz(88), 0, 0.5f, Wave::Bell, {0.002f, 0.5f, 0, 0.3f}});
    AddNote(b, {0.09f, 0.3f, MidiHz(76), 0, 0.2f, Wave::Triangle, {0.005f, 0.4f, 0, 0.2f}});
    Echo(b, 0.12f, 0.35f, 0.3f);
    return Finish("reward", b);
}

Engine::AudioClip BlockPlace() {
    Buffer b(0.16f);
    AddNote(b, {0, 0.04f, 220, 110, 0.8f, Wave::Sine, {0.002f, 0.1f, 0, 0.05f}});
    AddNoise(b, 0, 0.03f, 0.4f, {0.001f, 0.04f, 0, 0.03f}, 1800, 400, 5);
    return Finish("block_place", b);
}

Engine::AudioClip LineClear() {
    Buffer b(0.7f);
    AddNoise(b, 0, 0.35f, 0.35f, {0.05f, 0.3f, 0.2f, 0.2f}, 500, 7000, 13);  // the whoosh
    for (float m : {79.f, 83.f, 86.f, 91.f})
        AddNote(b, {0.08f, 0.2f, MidiHz(m), 0, 0.14f, Wave::Bell, {0.003f, 0.4f, 0, 0.2f}});
    Echo(b, 0.09f, 0.3f, 0.25f);
    return Finish("line_clear", b);
}

Engine::AudioClip Praise() {
    Buffer b(0.9f);
    Arpeggio(b, {84, 88, 91, 96}, 0, 0.05f, 0.05f, 0.25f, Wave::Bell, {0.002f, 0.35f, 0, 0.2f});
    AddNote(b, {0.2f, 0.3f, MidiHz(72), 0, 0.2f, Wave::Triangle, {0.01f, 0.4f, 0.3f, 0.2f}});
    Echo(b, 0.1f, 0.35f, 0.35f);
    return Finish("praise", b);
}

// The hammer's strike: a woody knock with a metallic ring, loud from its first sample because it
// plays the moment the head lands.
Engine::AudioClip Hammer() {
    Buffer b(0.4f);
    AddNote(b, {0, 0.05f, 190, 80, 0.9f, Wave::Sine, {0.001f, 0.12f, 0, 0.06f}});
    AddNoise(b, 0, 0.03f, 0.5f, {0.0005f, 0.03f, 0, 0.02f}, 2500, 700, 19);
    AddNote(b, {0, 0.06f, 1450, 0, 0.16f, Wave::Bell, {0.001f, 0.25f, 0, 0.1f}});
    return Finish("hammer", b);
}

// The bomb: a deep boom falling in pitch under a burst of rumbling noise, and a crackle.
Engine::AudioClip Bomb() {
    Buffer b(1.1f);
    AddNote(b, {0, 0.35f, 120, 38, 0.95f, Wave::Sine, {0.002f, 0.6f, 0, 0.3f}});
    AddNoise(b, 0, 0.5f, 0.7f, {0.002f, 0.45f, 0.1f, 0.3f}, 4000, 300, 23);
    for (int i = 0; i < 7; ++i)
        AddNoise(b, 0.12f + i * 0.06f, 0.015f, 0.18f, {0.0005f, 0.015f, 0, 0.01f}, 6000, 3000, 29 + static_cast<uint32_t>(i));
    LowPass(b, 6000);
    return Finish("bomb", b);
}

// The flash: a bright electric zap sweeping up, with a shimmer of bells behind it.
Engine::AudioClip Flash() {
    Buffer b(0.9f);
    AddNote(b, {0, 0.3f, 300, 2400, 0.45f, Wave::Bright, {0.003f, 0.3f, 0.2f, 0.15f}, 30, 0.02f});
    AddNoise(b, 0, 0.3f, 0.25f, {0.005f, 0.3f, 0, 0.1f}, 2000, 9000, 31);
    Arpeggio(b, {88, 91, 95, 100}, 0.12f, 0.05f, 0.05f, 0.14f, Wave::Bell, {0.002f, 0.3f, 0, 0.2f});
    Echo(b, 0.08f, 0.3f, 0.25f);
    return Finish("flash", b);
}

// The freeze: glassy high bells crystallising over a cold airy hiss.
Engine::AudioClip Freeze() {
    Buffer b(1.4f);
    AddNoise(b, 0, 0.8f, 0.18f, {0.1f, 0.5f, 0.2f, 0.3f}, 7000, 9000, 37);
    const float tones[] = {96, 91, 100, 94, 103, 98};
    for (int i = 0; i < 6; ++i)
        AddNote(b, {i * 0.07f, 0.05f, MidiHz(tones[i]), 0, 0.22f, Wave::Bell, {0.001f, 0.5f, 0, 0.3f}});
    AddNote(b, {0, 0.6f, MidiHz(79), 0, 0.12f, Wave::Triangle, {0.2f, 0.4f, 0.3f, 0.3f}, 6, 0.004f});
    Echo(b, 0.13f, 0.4f, 0.35f);
    return Finish("freeze", b);
}

// The reorder: a swirling whoosh up and down with soft plucks as the gems trade places.
Engine::AudioClip Reorder() {
    Buffer b(0.9f);
    AddNoise(b, 0, 0.6f, 0.3f, {0.15f, 0.35f, 0.2f, 0.15f}, 500, 4500, 41);
    AddNote(b, {0, 0.5f, 330, 660, 0.25f, Wave::Triangle, {0.08f, 0.3f, 0.4f, 0.15f}, 7, 0.03f});
    Arpeggio(b, {72, 76, 79, 76, 79, 84}, 0.1f, 0.07f, 0.04f, 0.2f, Wave::Soft, {0.002f, 0.08f, 0, 0.05f});
    return Finish("reorder", b);
}

// Calm background loop: eight bars at 90 beats a minute, a pad, a walking bass, a bell arpeggio
// and a simple tune. Tails past the end wrap to the start, so the loop has no seam.
Engine::AudioClip Music() {
    constexpr float kBeat = 2.f / 3.f;
    constexpr float kBar = 4 * kBeat;
    Buffer b(8 * kBar, true);
    struct Bar {
        float root;
        std::array<float, 4> chord;  // the fourth repeats a tone when the chord has three
    };
    const Bar bars[8] = {{48, {60, 64, 67, 72}}, {45, {57, 60, 64, 69}}, {41, {57, 60, 65, 69}}, {43, {55, 59, 62, 67}},
                         {48, {60, 64, 67, 72}}, {45, {57, 60, 64, 69}}, {38, {57, 62, 65, 69}}, {43, {55, 59, 62, 65}}};
    for (int i = 0; i < 8; ++i) {
        float t0 = i * kBar;
        for (int v = 0; v < 3; ++v)
            AddNote(b, {t0, kBar - 0.1f, MidiHz(bars[i].chord[v]), 0, 0.05f, Wave::Triangle, {0.5f, 1.0f, 0.7f, 0.9f}, 4.5f,
                        0.003f});
        AddNote(b, {t0, kBeat * 1.4f, MidiHz(bars[i].root), 0, 0.16f, Wave::Sine, {0.01f, 0.8f, 0.4f, 0.25f}});
        AddNote(b, {t0 + 2 * kBeat, kBeat * 0.9f, MidiHz(bars[i].root + 7), 0, 0.12f, Wave::Sine, {0.01f, 0.6f, 0.3f, 0.25f}});
        const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 3};
        for (int s = 0; s < 8; ++s)
            AddNote(b, {t0 + s * kBeat / 2, 0.08f, MidiHz(bars[i].chord[static_cast<size_t>(pattern[s])] + 12), 0, 0.05f,
                        Wave::Bell, {0.003f, 0.45f, 0, 0.2f}});
    }
    // The tune: (beat it starts on, beats it lasts, note).
    struct Tone {
        float beat, beats, midi;
    };
    const Tone tune[] = {{0, 2, 76},   {2, 1, 79},   {3, 1, 76},   {4, 3, 72},   {8, 1, 69},   {9, 1, 72},
                         {10, 2, 77},  {12, 4, 74},  {16, 1, 76},  {17, 1, 79},  {18, 2, 84},  {20, 1, 83},
                         {21, 1, 81},  {22, 2, 76},  {24, 1, 77},  {25, 1, 76},  {26, 2, 74},  {28, 2, 71},
                         {30, 2, 74}};
    for (const Tone& t : tune)
        AddNote(b, {t.beat * kBeat, t.beats * kBeat - 0.08f, MidiHz(t.midi), 0, 0.11f, Wave::Sine,
                    {0.03f, 0.4f, 0.6f, 0.35f}, 5.f, 0.004f});
    LowPass(b, 5000);
    Echo(b, kBeat * 0.75f, 0.35f, 0.3f);
    return Finish("music", b, 0.7f);
}

struct SoundStore {
    std::unordered_map<std::string, std::function<Engine::AudioClip()>> recipes;
    std::vector<std::string> names;
    // Clips are made on the main thread (on first use) and by a preparing thread, so the made
    // ones and those being made are looked at under the lock.
    std::mutex mutex;
    std::condition_variable madeOne;
    std::unordered_map<std::string, Engine::AudioClipRef> clips;
    std::unordered_set<std::string> making;
    std::unordered_set<std::string> reportedMissing;
    Engine::AudioClipRef silence;
    std::thread preparing;
    bool mayComeLate = false;

    ~SoundStore() {
        if (preparing.joinable()) preparing.join();
    }
    SoundStore() {
        auto add = [this](std::string name, std::function<Engine::AudioClip()> make) {
            names.push_back(name);
            recipes[std::move(name)] = std::move(make);
        };
        add("pop", [] { return Pop("pop", 420, 1100, Wave::Sine, 0.11f); });
        add("pop_soft", [] { return Pop("pop_soft", 320, 820, Wave::Triangle, 0.12f); });
        add("pop_bright", [] { return Pop("pop_bright", 560, 1500, Wave::Sine, 0.09f); });
        add("bulk_pop", BulkPop);
        add("stage_clear", StageClear);
        add("level_up", LevelUp);
        add("game_over", GameOver);
        add("score_beep", ScoreBeep);
        add("ui_click", UiClick);
        add("refuse", Refuse);
        add("reward", Reward);
        add("block_place", BlockPlace);
        add("line_clear", LineClear);
        add("praise", Praise);
        add("hammer", Hammer);
        add("bomb", Bomb);
        add("flash", Flash);
        add("freeze", Freeze);
        add("reorder", Reorder);
        add("music", Music);
    }
};

SoundStore& TheSoundStore() {
    static SoundStore store;
    return store;
}

// Makes the clips of `todo` that nobody has made or is making, each on its own thread.
void MakeSounds(SoundStore& store, const std::vector<std::string>& todo) {
    std::vector<std::string> mine;
    {
        std::lock_guard lock(store.mutex);
        for (const auto& name : todo)
            if (store.recipes.count(name) && !store.clips.count(name) && store.making.insert(name).second) mine.push_back(name);
    }
    auto make = [&store](const std::string& name) {
        auto clip = std::make_shared<const Engine::AudioClip>(store.recipes.at(name)());
        std::lock_guard lock(store.mutex);
        store.clips[name] = std::move(clip);
        store.making.erase(name);
        store.madeOne.notify_all();
    };
    std::vector<std::thread> pool;
    for (const std::string& name : mine) {
        if (Engine::MainThread::workersAvailable)
            pool.emplace_back(make, std::cref(name));
        else
            make(name);
    }
    for (auto& t : pool) t.join();
}

}  // namespace

const std::vector<std::string>& SoundKit::Names() { return TheSoundStore().names; }

void SoundKit::Build() {
    // The music takes most of the time; each clip is synthesised on its own thread.
    MakeSounds(TheSoundStore(), TheSoundStore().names);
}

void SoundKit::PrepareInBackground(std::vector<std::string> names, bool mayComeLate) {
    if (!Engine::MainThread::workersAvailable) return;  // the browser's frame loop makes them a slice at a time
    SoundStore& store = TheSoundStore();
    FinishPreparing();
    store.mayComeLate = mayComeLate;
    store.preparing = std::thread([&store, names = std::move(names)] { MakeSounds(store, names.empty() ? store.names : names); });
}

void SoundKit::FinishPreparing() {
    SoundStore& store = TheSoundStore();
    if (store.preparing.joinable()) store.preparing.join();
}

bool SoundKit::ComesLate(const std::string& name) {
    SoundStore& store = TheSoundStore();
    std::lock_guard lock(store.mutex);
    return store.mayComeLate && store.making.count(name) && !store.clips.count(name);
}

Engine::AudioClipRef SoundKit::IfMade(const std::string& name) {
    SoundStore& store = TheSoundStore();
    std::lock_guard lock(store.mutex);
    auto it = store.clips.find(name);
    return it != store.clips.end() ? it->second : nullptr;
}

void ClipWhenMade::Update() {
    Engine::AudioClipRef clip = SoundKit::IfMade(clipName);
    if (!clip || !source) return;
    source->clip = clip;
    if (source->playOnAwake && source->isActiveAndEnabled()) {
        source->Play();
        if (paused_) source->Pause();
    }
    SetEnabled(false);
}

Engine::AudioClipRef SoundKit::Get(const std::string& name) {
    SoundStore& store = TheSoundStore();
    std::unique_lock lock(store.mutex);
    if (auto recipe = store.recipes.find(name); recipe != store.recipes.end()) {
        // A clip being made elsewhere is waited for rather than made twice.
        store.madeOne.wait(lock, [&] { return !store.making.count(name); });
        if (auto it = store.clips.find(name); it != store.clips.end()) return it->second;
        store.making.insert(name);
        lock.unlock();
        auto clip = std::make_shared<const Engine::AudioClip>(recipe->second());
        lock.lock();
        store.making.erase(name);
        store.madeOne.notify_all();
        return store.clips[name] = std::move(clip);
    }
    if (store.reportedMissing.insert(name).second) Engine::Log::Error("SoundKit: no sound named '" + name + "'");
    if (!store.silence) {
        auto silence = std::make_shared<Engine::AudioClip>();
        silence->name = "silence";
        silence->samples.assign(Synth::kRate / 20, 0);
        store.silence = std::move(silence);
    }
    return store.silence;
}

bool SoundKit::Has(const std::string& name) { return TheSoundStore().recipes.count(name) > 0; }

void SoundKit::MakeSilent() { Synth::SetSilent(true); }

void SoundKit::Clear() {
    FinishPreparing();
    SoundStore& store = TheSoundStore();
    std::lock_guard lock(store.mutex);
    store.clips.clear();
    store.reportedMissing.clear();
    Synth::SetSilent(false);
}

}  // namespace Corvane
