#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/StateDump.h"

namespace Corvane {

// The daily board: a classic game whose boards come from the day (days since 1970-01-01, UTC), so
// every player meets the same boards that day. The first game of a day is its one scored
// attempt; its score, the best daily score and the streak of days played in a row are stored.
// Later games of the same day are practice and store nothing.
class DailyBoard {
public:
    static constexpr const char* KEY_DAY = "daily_day";            // the day of the last scored attempt
    static constexpr const char* KEY_FINISHED = "daily_finished";  // the day whose attempt has ended
    static constexpr const char* KEY_SCORE = "daily_last_score";   // that attempt's score
    static constexpr const char* KEY_STREAK = "daily_streak";      // days in a row up to KEY_DAY

    // Today by the clock, or the day given to SetToday (--date, tests).
    static int Today();
    static void SetToday(std::optional<int> day);
    // "2026-12-25" as a day number; nullopt for anything else.
    static std::optional<int> ParseDate(const std::string& text);
    static std::string DateText(int day);
    static uint64_t Seed(int day) { return static_cast<uint64_t>(day); }

    // Called as today's board opens: a new day starts its scored attempt (the streak grows after
    // yesterday's, else starts again at 1, and the daily progress starts over). True while the
    // attempt runs, false for practice.
    static bool Begin();
    static bool AttemptRunning();
    // The scored attempt ended with `score`.
    static void Finish(int score);
    static bool FinishedToday();
    static int LastScore();
    // The streak as it stands today: 0 once a day has been missed.
    static int Streak();
};

class BaseGameManager;

// Lives in the daily scene: ends the day's attempt with the first game over, from which the rest
// of the day is practice (played in a sandbox of the store, so nothing it does is kept); the
// sandbox ends with the scene. Writes the "daily" section of the --state dump.
class DailyAttempt : public Engine::Component, public Engine::IStateWriter {
public:
    BaseGameManager* gameManager = nullptr;  // scene data
    bool scored = false;                     // scene data: this visit plays the day's attempt
    bool watching = false;                   // scene data: a replay plays here, in its own sandbox

    void Awake() override;
    void OnDestroy() override;
    void WriteState(nlohmann::json& root) const override;

private:
    Engine::Subscription gameOverSub_;
};

}  // namespace Corvane
