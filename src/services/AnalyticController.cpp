/*
 * Asks the SDK whether its dependencies are available and, if so, switches analytics on. Control
 * passes from Start to the SDK's callback and from there to a task posted to the main thread,
 * where the status is acted on.
 */
#include "services/AnalyticController.h"

#include <exception>

#include "platform/standins/AnalyticsSdk.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "services/Analytic.h"

namespace Corvane {

using Engine::DependencyStatus;

void AnalyticController::Start() {
    if (Analytic::analyticsEnabled) return;
    try {
        Engine::AnalyticsSdk::Current().CheckAndFixDependenciesAsync([](DependencyStatus status) {
            // The check may finish on any thread; the rest runs in the frame loop.
            Engine::MainThread::Post([status] {
                if (status == DependencyStatus::Available) {
                    // Checked again because another request may have finished since Start; a
                    // second initialisation would report the homepage view twice.
                    if (!Analytic::analyticsEnabled) Analytic::InitializeAnalytics();
                    return;
                }
                Engine::Log::Info("AnalyticController: analytics not available: " + Engine::ToString(status));
            });
        });
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("AnalyticController: analytics readiness check could not start: ") + e.what());
    }
}

}  // namespace Corvane
