/*
 * Holds no copy of the best score: reads go to the preference store, with 0 as default, and a
 * write is followed by a background save.
 */
#include "timerush/TimeRushRepository.h"

#include "platform/core/PreferenceStore.h"

namespace Corvane {

TimeRushRepository& TimeRushRepository::Instance() {
    static TimeRushRepository instance;
    return instance;
}

int TimeRushRepository::GetBestScore() const { return Engine::PreferenceStore::GetInt(KEY_BEST_SCORE, 0); }

void TimeRushRepository::SetBestScore(int bestScore) {
    Engine::PreferenceStore::SetInt(KEY_BEST_SCORE, bestScore);
    Engine::PreferenceStore::SaveInBackground();
}

}  // namespace Corvane
