/*
 * Holds the best score as an observable value loaded from the preference store, in a single
 * instance created on first use and dropped by the registered reset.
 */
#include "block/Repository.h"

#include <memory>

#include "platform/core/PreferenceStore.h"
#include "platform/core/ResetRegistry.h"

namespace Corvane {

namespace {
[[maybe_unused]] const bool kRepositoryResetRegistered = Engine::ResetRegistry::Add("Repository", [] { Repository::ResetInstance(); });
}  // namespace

namespace {
std::unique_ptr<Repository>& RepositorySlot() {
    static std::unique_ptr<Repository> instance;
    return instance;
}
}  // namespace

Repository::Repository() : BestScoreLiveData(Engine::PreferenceStore::GetInt(KEY_BEST_SCORE, 0)) {}

Repository& Repository::Instance() {
    auto& slot = RepositorySlot();
    if (!slot) slot.reset(new Repository());
    return *slot;
}

// The next Instance() call reads the store afresh; observers and references to the old instance do
// not carry over.
void Repository::ResetInstance() { RepositorySlot().reset(); }

// The value is not compared with the old one, so a lower score overwrites it; observers hear of it
// before it is stored.
void Repository::SetBestScore(int value) {
    BestScoreLiveData.SetValue(value);
    Engine::PreferenceStore::SetInt(KEY_BEST_SCORE, value);
}

}  // namespace Corvane
