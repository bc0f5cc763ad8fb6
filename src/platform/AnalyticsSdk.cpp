/*
 * Keeps one process-wide analytics backend in a slot and fills it with an inert one on demand, so
 * callers can log without checking that a backend exists.
 */
#include "platform/AnalyticsSdk.h"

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
    // Reached only by a value that is none of the enumerators, for example one made by a cast.
    return "UnavailableOther";
}

namespace {

class InertAnalyticsSdk final : public AnalyticsSdk {
public:
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override {
        // The callback runs before this call returns, so callers must be ready for it at once.
        if (done) done(DependencyStatus::UnavailableMissing);
    }
    void SetAnalyticsCollectionEnabled(bool) override {}
    void LogEvent(const std::string&, const std::vector<AnalyticsParameter>&) override {}
};

std::unique_ptr<AnalyticsSdk>& Slot() {
    static std::unique_ptr<AnalyticsSdk> sdk;
    return sdk;
}

}  // namespace

AnalyticsSdk& AnalyticsSdk::Current() {
    auto& sdk = Slot();
    if (!sdk) sdk = std::make_unique<InertAnalyticsSdk>();
    return *sdk;
}

// Destroys the previous backend, which ends any reference Current() gave out. After a null, the
// next Current() creates the inert one.
void AnalyticsSdk::SetCurrent(std::unique_ptr<AnalyticsSdk> sdk) { Slot() = std::move(sdk); }

}  // namespace Engine
