#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/ServiceSlot.h"

namespace Engine {

// Outcome of the analytics SDK's readiness check; only Available lets events through.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
std::string ToString(DependencyStatus status);

// One named event parameter: a text or a 64-bit integer.
struct AnalyticsParameter {
    AnalyticsParameter(std::string n, std::string text) : name(std::move(n)), value(std::move(text)) {}
    AnalyticsParameter(std::string n, const char* text) : name(std::move(n)), value(std::string(text)) {}
    AnalyticsParameter(std::string n, int64_t number) : name(std::move(n)), value(number) {}
    AnalyticsParameter(std::string n, int number) : name(std::move(n)), value(int64_t{number}) {}

    std::string name;
    std::variant<std::string, int64_t> value;
    bool operator==(const AnalyticsParameter&) const = default;
};

// The analytics client: an asynchronous readiness check, the collection switch and event logging.
class AnalyticsSdk : public SwappableService<AnalyticsSdk> {
public:
    // The SDK's own names for a level and a score parameter.
    static constexpr const char* ParameterLevel = "level";
    static constexpr const char* ParameterScore = "score";

    virtual ~AnalyticsSdk() = default;

    // Checks (and repairs, where it can) what the SDK depends on. `done` may be called on any
    // thread; the caller hands it back to the main thread. May throw if the check cannot start.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;

    // The stand-in used until an SDK is set: reports "missing", records nothing.
    static std::unique_ptr<AnalyticsSdk> MakeFallback();
};

}  // namespace Engine
