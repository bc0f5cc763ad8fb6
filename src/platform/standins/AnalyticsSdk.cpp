/*
 * Names dependency states as text and supplies the analytics SDK that discards events and reports
 * its dependencies as missing. It also registers a callback that clears the current SDK on reset.
 */
#include "platform/standins/AnalyticsSdk.h"

#include "platform/core/ResetRegistry.h"

namespace Engine {

std::string ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the listed ones, such as a cast integer.
    return "UnavailableOther";
}

namespace {

class InertAnalyticsSdk final : public AnalyticsSdk {
public:
    // Answers before returning, on the caller's own stack, so the caller's state must be ready
    // beforehand. An empty `done` is skipped, since calling it would throw.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override {
        if (done) done(DependencyStatus::UnavailableMissing);
    }
    void SetAnalyticsCollectionEnabled(bool) override {}
    void LogEvent(const std::string&, const std::vector<AnalyticsParameter>&) override {}
};

}  // namespace

std::unique_ptr<AnalyticsSdk> AnalyticsSdk::MakeFallback() { return std::make_unique<InertAnalyticsSdk>(); }

namespace {
[[maybe_unused]] const bool kAnalyticsSdkResetRegistered = ResetRegistry::Add("AnalyticsSdk", [] { AnalyticsSdk::SetCurrent(nullptr); });
}  // namespace

}  // namespace Engine
