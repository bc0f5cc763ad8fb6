/*
 * Checks whether the analytics folder can be written and appends events to a file there. The check
 * runs on worker_ if threads are available, otherwise inside the call, and its status goes to the
 * callback on whichever thread it ran. Two switches act apart: enabled_ decides what the check
 * reports, while collecting_, false at the start, decides whether LogEvent writes.
 */
#include "platform/standins/LocalAnalyticsSink.h"

#include <filesystem>
#include <fcntl.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/SafeFile.h"

namespace Engine {

LocalAnalyticsSink::LocalAnalyticsSink(std::string folder, bool enabled) : folder_(std::move(folder)), enabled_(enabled) {}

// The worker uses this object, so it must end before the members go.
LocalAnalyticsSink::~LocalAnalyticsSink() { WaitForReadinessCheck(); }

std::string LocalAnalyticsSink::FilePath() const { return (std::filesystem::path(folder_) / kFileName).string(); }

void LocalAnalyticsSink::WaitForReadinessCheck() {
    if (worker_.joinable()) worker_.join();
}

DependencyStatus LocalAnalyticsSink::Check() const {
    if (!enabled_) return DependencyStatus::UnavailableDisabled;
    // Ready means an event could be appended: the folder exists and takes a new file.
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    auto probe = (std::filesystem::path(folder_) / ".analytics-probe").string();
    std::string why;
    int fd = SafeFile::OpenInPlace(probe, O_WRONLY | O_CREAT | O_TRUNC, why);
    if (fd < 0) return DependencyStatus::UnavailablePermission;
    // Opening the file is not enough; two bytes must land too. The probe is then removed whatever
    // the result, and a failed removal does not change the status.
    bool wrote = ::write(fd, "ok", 2) == 2;
    ::close(fd);
    std::filesystem::remove(probe, ec);
    return wrote ? DependencyStatus::Available : DependencyStatus::UnavailablePermission;
}

void LocalAnalyticsSink::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // Assigning to a std::thread that is still joinable ends the program, so an earlier check is
    // joined first; a second call blocks until then.
    WaitForReadinessCheck();
    if (!MainThread::workersAvailable) {
        DependencyStatus status = Check();
        if (done) done(status);
        return;
    }
    worker_ = std::thread([this, done = std::move(done)] {
        DependencyStatus status = Check();
        if (done) done(status);
    });
}

void LocalAnalyticsSink::SetAnalyticsCollectionEnabled(bool enabled) { collecting_ = enabled; }

void LocalAnalyticsSink::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    if (!collecting_) return;
    nlohmann::ordered_json params = nlohmann::ordered_json::array();
    for (const auto& p : parameters) {
        if (const auto* text = std::get_if<std::string>(&p.value))
            params.push_back(nlohmann::ordered_json::array({p.name, *text}));
        else
            params.push_back(nlohmann::ordered_json::array({p.name, std::get<int64_t>(p.value)}));
    }
    // ordered_json keeps insertion order: an event "start" with level 3 gives
    // {"event":"start","params":[["level",3]]}.
    nlohmann::ordered_json line;
    line["event"] = name;
    line["params"] = std::move(params);

    // Appended in place, so never through a link or into anything but a file of the folder.
    std::string text = line.dump() + '\n', why;
    int fd = SafeFile::OpenInPlace(FilePath(), O_WRONLY | O_APPEND | O_CREAT, why);
    // A partial write counts as a failure, as does a file that did not open.
    bool wrote = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0) ::close(fd);
    if (!wrote && !writeErrorReported_) {
        // Once is enough: analytics must never flood the log or stop the game.
        writeErrorReported_ = true;
        Log::Error("Analytics event '" + name + "' could not be appended to " + FilePath());
    }
}

}  // namespace Engine
