/*
 * Reads and writes prop counts straight through the preference store and keeps no copy, so a read
 * follows the last write.
 */
#include "props/PropsRepository.h"

#include "platform/core/PreferenceStore.h"

namespace Corvane {

PropsRepository& PropsRepository::Instance() {
    static PropsRepository repository;
    return repository;
}

int PropsRepository::GetPropsCount(const PropsSO* propsSO) const {
    return Engine::PreferenceStore::GetInt(GetPropsKey(propsSO), 0);
}

void PropsRepository::SetPropsCount(const PropsSO* propsSO, int count) {
    if (count < 0) return;
    Engine::PreferenceStore::SetInt(GetPropsKey(propsSO), count);
    Engine::PreferenceStore::SaveInBackground();
    // Comes after the write, so a listener that calls GetPropsCount reads the new count.
    OnPropsCountChange.Raise(propsSO);
}

}  // namespace Corvane
