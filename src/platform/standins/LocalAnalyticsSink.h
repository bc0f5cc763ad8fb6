#pragma once
#include <atomic>
#include <string>
#include <thread>

#include "platform/standins/AnalyticsSdk.h"

namespace Engine {

// The desktop's analytics: each event becomes one JSON line in "analytics.jsonl" in the data
// folder, {"event": NAME, "params": [[NAME, VALUE], ...]}, once collection is switched on.
// The readiness check runs on a worker thread and reports "available" unless analytics is
// switched off or the folder cannot be written.
class LocalAnalyticsSink final : public AnalyticsSdk {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    LocalAnalyticsSink(std::string folder, bool enabled);
    ~LocalAnalyticsSink() override;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

    // Waits for a running readiness check to finish (tests, shutdown).
    void WaitForReadinessCheck();
    std::string FilePath() const;

private:
    DependencyStatus Check() const;

    std::string folder_;
    bool enabled_;
    bool collecting_ = false;
    bool writeErrorReported_ = false;
    std::thread worker_;
};

}  // namespace Engine
