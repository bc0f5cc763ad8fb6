#pragma once
#include "block/LiveData.h"

namespace Corvane {

// The block-puzzle best score, process-wide, backed by "BestScore" in the preference store.
class Repository {
public:
    static Repository& Instance();
    // Forgets the instance so the next use reads the store again (tests, a new data folder).
    static void ResetInstance();

    Qor::LiveData<int> BestScoreLiveData;
    int BestScore() const { return BestScoreLiveData.GetValue(); }
    // Sets the value (observers are told) and writes it to the store without saving the file.
    void SetBestScore(int value);

    static constexpr const char* KEY_BEST_SCORE = "BestScore";

private:
    Repository();
};

}  // namespace Corvane
