#include "app/Services.h"

#include "platform/AdsSdk.h"
#include "platform/Application.h"
#include "platform/LocalAdNetwork.h"
#include "platform/LocalAnalyticsSink.h"
#include "platform/Network.h"
#include "scenes/ServiceFacades.h"
#include "shell/DevAids.h"

namespace Corvane {

namespace {
Engine::LocalAnalyticsSink* g_sink = nullptr;
}

void InstallServices(const AppOptions& options) {
    Engine::Network::SetReachable(!options.offline);
    SetDeveloperAidsEnabled(options.dev);
    SetAdsFacadesEnabled(options.ads != "none");
    if (options.ads != "none") {
        auto mode = options.ads == "nofill"    ? Engine::LocalAdMode::NoFill
                    : options.ads == "failing" ? Engine::LocalAdMode::Failing
                                               : Engine::LocalAdMode::Local;
        Engine::AdsSdk::Install<Engine::LocalAdNetwork>(mode);
    }
    g_sink = Engine::AnalyticsSdk::Install<Engine::LocalAnalyticsSink>(Engine::Application::persistentDataPath(),
                                                                       options.analytics != "off");
}

void SettleServices() {
    if (g_sink) g_sink->WaitForReadinessCheck();
}

void RemoveServices() {
    g_sink = nullptr;
    Engine::AnalyticsSdk::SetCurrent(nullptr);
    Engine::AdsSdk::SetCurrent(nullptr);
}

}  // namespace Corvane
