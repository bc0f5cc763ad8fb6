#pragma once
#include <functional>
#include <stdexcept>
#include <variant>
#include <string>
#include <vector>

#include "platform/standins/AnalyticsSdk.h"

namespace Testing {

// A scripted analytics SDK: the readiness check completes when the test says so, and every
// logged event is kept.
class FakeAnalyticsSdk : public Engine::AnalyticsSdk {
public:
    struct LoggedEvent {
        std::string name;
        std::vector<Engine::AnalyticsParameter> parameters;
    };

    void CheckAndFixDependenciesAsync(std::function<void(Engine::DependencyStatus)> done) override {
        ++checkCount;
        if (throwOnCheck) throw std::runtime_error("dependency service missing");
        pendingCheck = std::move(done);
    }
    void SetAnalyticsCollectionEnabled(bool enabled) override { collectionEnabled = enabled; }
    void LogEvent(const std::string& name, const std::vector<Engine::AnalyticsParameter>& parameters) override {
        events.push_back({name, parameters});
    }

    // Finishes the running readiness check with `status` (as the SDK's worker would).
    void CompleteCheck(Engine::DependencyStatus status) {
        auto done = std::move(pendingCheck);
        pendingCheck = nullptr;
        if (done) done(status);
    }

    bool throwOnCheck = false;
    int checkCount = 0;
    bool collectionEnabled = false;
    std::function<void(Engine::DependencyStatus)> pendingCheck;
    std::vector<LoggedEvent> events;

    // The text values of one parameter across the logged events, in order ("position" of clicks and views).
    std::vector<std::string> TextValues(const std::string& parameter) const {
        std::vector<std::string> out;
        for (auto& e : events)
            for (auto& p : e.parameters)
                if (p.name == parameter) out.push_back(std::get<std::string>(p.value));
        return out;
    }
};

}  // namespace Testing
