#pragma once
// The game's sounds, synthesised by code (no audio files) and handed out by name:
//
//   Engine::AudioClipRef pop = Corvane::SoundKit::Get("pop");
//
// A clip is synthesised the first time it is asked for and kept; Build() makes them all.
// Mono, 44100 Hz, peaks below full scale. "pop" and its two variants are short and pitched so
// that playing them at pitches 0.8 to 1.5 still sounds like a pop (the board plays one per gem).
// "music" is a calm loop of eight bars whose end runs straight into its start.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Audio.h"
#include "platform/core/AudioClip.h"
#include "platform/core/GameObject.h"

namespace Corvane {

class SoundKit {
public:
    static constexpr std::array<std::string_view, 20> kClipNames = {
        "pop",         "pop_soft",  "pop_bright", "bulk_pop",    "stage_clear", "level_up", "game_over",
        "score_beep",  "ui_click",  "refuse",     "reward",      "block_place", "line_clear", "praise",
        "music",
        // the props
        "hammer",      "bomb",      "flash",      "freeze",      "reorder"};

    static const std::vector<std::string>& Names();
    static void Build();
    // Starts making `names` (all when empty) on a thread of their own and returns at once; Get
    // of a clip still being made waits for it. FinishPreparing waits for the thread (before exit).
    // With `mayComeLate` a scene need not wait: see ComesLate and ClipWhenMade.
    static void PrepareInBackground(std::vector<std::string> names = {}, bool mayComeLate = false);
    static void FinishPreparing();
    // True while the clip is still being made by a preparation that lets it come late.
    static bool ComesLate(const std::string& name);
    // The clip if it is made, else null (never makes it).
    static Engine::AudioClipRef IfMade(const std::string& name);
    // The clip of that name. An unknown name logs one error line naming it and returns a short
    // silent clip, so a typo is heard as nothing instead of crashing.
    static Engine::AudioClipRef Get(const std::string& name);
    static bool Has(const std::string& name);
    // Nobody will hear the sounds (no audio device, --mute): clips not made yet come out as
    // silence of their true length, which is all a silent output times them by, without the
    // work of making them.
    static void MakeSilent();
    // Forgets every clip made (and MakeSilent): the next Get makes it again.
    static void Clear();
};

// Gives `source` its clip once the sound kit has made it, and starts it then if the source plays
// on awake (paused if the application is): the first frames need not wait for the music.
class ClipWhenMade : public Engine::Component {
public:
    Engine::AudioSource* source = nullptr;
    std::string clipName;

    void Update() override;
    void OnApplicationPause(bool paused) override { paused_ = paused; }

private:
    bool paused_ = false;
};

}  // namespace Corvane
