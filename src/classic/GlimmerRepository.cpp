#include "classic/GlimmerRepository.h"

#include <algorithm>

#include "platform/core/PreferenceStore.h"

namespace Corvane {

using Engine::PreferenceStore;

GlimmerRepository& GlimmerRepository::Instance() {
    static GlimmerRepository instance;
    return instance;
}

ScoreMissionInfo GlimmerRepository::GetScoreMissionInfo() const { return {GetLevel(), GetScore(), GetBestScore()}; }

// An edited or damaged store can hold any integer; there is no level below 1.
int GlimmerRepository::GetLevel() const { return std::max(1, PreferenceStore::GetInt(KEY_LEVEL, 1)); }
int GlimmerRepository::GetScore() const { return PreferenceStore::GetInt(KEY_SCORE, 0); }
int GlimmerRepository::GetBestScore() const { return PreferenceStore::GetInt(KEY_BEST_SCORE, 0); }

void GlimmerRepository::SetLevel(int level) {
    PreferenceStore::SetInt(KEY_LEVEL, level);
    PreferenceStore::SaveInBackground();
}

void GlimmerRepository::SetScore(int score) {
    PreferenceStore::SetInt(KEY_SCORE, score);
    PreferenceStore::SaveInBackground();
}

void GlimmerRepository::SetBestScore(int bestScore) {
    PreferenceStore::SetInt(KEY_BEST_SCORE, bestScore);
    PreferenceStore::SaveInBackground();
}

void GlimmerRepository::Save(int score, int level) {
    // One snapshot for both: the writer thread could otherwise store the new stage with the old
    // score, a pair the game never showed.
    PreferenceStore::SetInt(KEY_LEVEL, level);
    PreferenceStore::SetInt(KEY_SCORE, score);
    PreferenceStore::SaveInBackground();
}

void GlimmerRepository::Reset() {
    PreferenceStore::DeleteKey(KEY_LEVEL);
    PreferenceStore::DeleteKey(KEY_SCORE);
    PreferenceStore::SaveInBackground();
}

}  // namespace Corvane
