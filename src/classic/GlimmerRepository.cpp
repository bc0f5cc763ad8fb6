#include "classic/GlimmerRepository.h"

#include <algorithm>

#include "platform/core/PreferenceStore.h"

namespace Corvane {

using Engine::PreferenceStore;

GlimmerRepository& GlimmerRepository::Instance() {
    static GlimmerRepository instance(KEY_LEVEL, KEY_SCORE, KEY_BEST_SCORE);
    return instance;
}

GlimmerRepository& GlimmerRepository::Daily() {
    static GlimmerRepository instance("daily_level", "daily_score", "daily_best");
    return instance;
}

ScoreMissionInfo GlimmerRepository::GetScoreMissionInfo() const { return {GetLevel(), GetScore(), GetBestScore()}; }

// An edited or damaged store can hold any integer; there is no level below 1.
int GlimmerRepository::GetLevel() const { return std::max(1, PreferenceStore::GetInt(levelKey_, 1)); }
int GlimmerRepository::GetScore() const { return PreferenceStore::GetInt(scoreKey_, 0); }
int GlimmerRepository::GetBestScore() const { return PreferenceStore::GetInt(bestKey_, 0); }

void GlimmerRepository::SetLevel(int level) {
    PreferenceStore::SetInt(levelKey_, level);
    PreferenceStore::SaveInBackground();
}

void GlimmerRepository::SetScore(int score) {
    PreferenceStore::SetInt(scoreKey_, score);
    PreferenceStore::SaveInBackground();
}

void GlimmerRepository::SetBestScore(int bestScore) {
    PreferenceStore::SetInt(bestKey_, bestScore);
    PreferenceStore::SaveInBackground();
}

void GlimmerRepository::Save(int score, int level) {
    // One snapshot for both: the writer thread could otherwise store the new stage with the old
    // score, a pair the game never showed.
    PreferenceStore::SetInt(levelKey_, level);
    PreferenceStore::SetInt(scoreKey_, score);
    PreferenceStore::SaveInBackground();
}

void GlimmerRepository::Reset() {
    PreferenceStore::DeleteKey(levelKey_);
    PreferenceStore::DeleteKey(scoreKey_);
    PreferenceStore::SaveInBackground();
}

}  // namespace Corvane
