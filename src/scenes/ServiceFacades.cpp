#include "scenes/ServiceFacades.h"

#include "services/AdsController.h"
#include "services/AnalyticController.h"

namespace Corvane {

namespace {
bool g_adsFacades = true;
}

void SetAdsFacadesEnabled(bool enabled) { g_adsFacades = enabled; }
bool AdsFacadesEnabled() { return g_adsFacades; }

AdsController* AddAdsFacade(Engine::GameObject* holder) {
    if (!g_adsFacades || !holder) return nullptr;
    return holder->AddComponent<AdsController>();
}

void AddAnalyticsStarter(Engine::GameObject* holder) {
    if (holder) holder->AddComponent<AnalyticController>();
}

}  // namespace Corvane
