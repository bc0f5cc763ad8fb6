#pragma once

namespace Corvane {

// The progress as read from the store when a level starts.
struct ScoreMissionInfo {
    int level = 1;
    int score = 0;
    int bestScore = 0;
};

// The classic mode's progress in the preference store: level to play, score carried into it,
// best score. Every write is saved at once.
class GlimmerRepository {
public:
    static constexpr const char* KEY_LEVEL = "glimmer_level";
    static constexpr const char* KEY_SCORE = "glimmer_score";
    static constexpr const char* KEY_BEST_SCORE = "maxScore";

    static GlimmerRepository& Instance();
    // The same progress for the daily board, under keys of its own: a daily game never touches
    // the classic game in progress nor its best score.
    static GlimmerRepository& Daily();

    ScoreMissionInfo GetScoreMissionInfo() const;
    int GetLevel() const;
    int GetScore() const;
    int GetBestScore() const;
    void SetLevel(int level);
    void SetScore(int score);
    void SetBestScore(int bestScore);
    // Writes level and score, saved together as one snapshot.
    void Save(int score, int level);
    // Forgets the progress (not the best score).
    void Reset();

private:
    GlimmerRepository(const char* levelKey, const char* scoreKey, const char* bestKey)
        : levelKey_(levelKey), scoreKey_(scoreKey), bestKey_(bestKey) {}
    const char* levelKey_;
    const char* scoreKey_;
    const char* bestKey_;
};

}  // namespace Corvane
