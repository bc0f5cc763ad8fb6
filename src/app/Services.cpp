/*
 * Turns the command-line options into network, developer-aid, ad and analytics settings, and keeps
 * a pointer to the analytics sink so that the settle step can wait on it.
 */
#include "app/Services.h"

#include "platform/standins/AdsSdk.h"
#include "platform/core/Application.h"
#include "platform/standins/LocalAdNetwork.h"
#include "platform/standins/LocalAnalyticsSink.h"
#include "platform/core/Network.h"
#include "scenes/ServiceFacades.h"
#include "shell/DevAids.h"

namespace Corvane {

namespace {
// Null before installation and after removal, which makes SettleServices do nothing then.
Engine::LocalAnalyticsSink* g_sink = nullptr;
}

void InstallServices(const AppOptions& options) {
    Engine::Network::SetReachable(!options.offline);
    SetDeveloperAidsEnabled(options.dev);
    SetAdsFacadesEnabled(options.ads != "none");
    SetDebugMenuEnabled(options.dev);
    if (options.ads != "none") {
        // Apart from "none", excluded above, a value that is neither "nofill" nor "failing"
        // selects Local.
        auto mode = options.ads == "nofill"    ? Engine::LocalAdMode::NoFill
                    : options.ads == "failing" ? Engine::LocalAdMode::Failing
                                               : Engine::LocalAdMode::Local;
        Engine::AdsSdk::Install<Engine::LocalAdNetwork>(mode);
    }
    // The sink is installed even with analytics off; the option only changes the flag it receives.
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
