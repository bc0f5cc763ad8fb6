#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Corvane {

// A finished gem-mode game as what made it: the seed its boards came from, where it started, and
// every accepted input with the game step it landed on. Played back through the same intake, it
// makes the same game, so it can be watched and shared as a short text code.
struct Replay {
    // Raised whenever a rule changes what a seed and taps make: an older code would play a different game.
    static constexpr int kRulesVersion = 1;
    static constexpr size_t kPropCount = 6;

    enum class Mode : uint8_t { Classic = 0, TimeRush = 1, Daily = 2 };

    struct Input {
        enum class Kind : uint8_t {
            Tap = 0,      // a press on cell (a, b) reached the turn cycle
            Prop = 1,     // prop button a was pressed
            Palette = 2,  // palette entry a was chosen (colour change)
            Pause = 3,    // the pause dialog opened
            Resume = 4,   // it closed with Resume
            Grant = 5,    // one unit of prop a was rewarded (an ad the replay does not show)
        };
        int64_t step = 0;  // game steps since the game began (frames in which game time ran)
        Kind kind = Kind::Tap;
        int a = 0;
        int b = 0;
        bool operator==(const Input&) const = default;
    };

    int rulesVersion = kRulesVersion;
    uint32_t content = 0;     // the fingerprint of the game content it was played with
    Mode mode = Mode::Classic;
    uint64_t seed = 0;
    int day = 0;              // daily: days since 1970-01-01 (UTC)
    int startLevel = 1;
    int64_t startScore = 0;
    std::array<int, kPropCount> startStock{};  // prop stocks when the game began
    int64_t finalScore = 0;
    int64_t finalStep = 0;    // the step the game ended on
    std::vector<Input> inputs;

    bool operator==(const Replay&) const = default;

    // The share code: "GLR1-" and the bytes in URL-safe base64, with a checksum at the end.
    std::string Encode() const;
    // The replay of `code`, or nullopt with `error` a sentence for the player: a damaged code, or
    // one from another version of the rules (which would not play the same game).
    static std::optional<Replay> Decode(const std::string& code, std::string& error);

    static const char* ModeName(Mode mode);  // "classic", "timerush", "daily"
    // The sentence for a replay made with other content than `content`, or "" when it is the same.
    std::string ContentMismatch(uint32_t content) const;
};

}  // namespace Corvane
