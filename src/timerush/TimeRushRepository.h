#pragma once

namespace Corvane {

// The time-rush best score in the preference store; every write is saved at once.
class TimeRushRepository {
public:
    static constexpr const char* KEY_BEST_SCORE = "timerush_best_score";

    static TimeRushRepository& Instance();
    int GetBestScore() const;
    void SetBestScore(int bestScore);
};

}  // namespace Corvane
