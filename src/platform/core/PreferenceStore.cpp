#include "platform/core/PreferenceStore.h"

#include <climits>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#ifndef __EMSCRIPTEN__
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/SafeFile.h"

namespace Engine {
namespace fs = std::filesystem;

const char* const PreferenceStore::kFileName = "preferences.json";

namespace {
std::map<std::string, int> g_values;
std::string g_folder;
bool g_open = false;
bool g_failBeforeRename = false;
bool g_reportedWriteFailure = false;
std::optional<std::map<std::string, int>> g_sandboxed;  // the values the sandbox began with  // one line per folder, not one per save

void ReportWriteFailure(const std::string& line) {
    if (g_reportedWriteFailure) return;
    g_reportedWriteFailure = true;
    Log::Error(line);
}

// Writes `text` as the store's file in `folder`; false with `error` when it could not.
bool WriteStore(const std::string& folder, const std::string& text, std::string& error) {
    fs::path file = fs::path(folder) / PreferenceStore::kFileName;
    auto temporary = SafeFile::WriteTemporary(file.string(), text, error);
    if (!temporary) {
        error = "Cannot write the preference file in " + folder + " (" + error + "); values are kept in memory only";
        return false;
    }
    if (g_failBeforeRename) {
        g_failBeforeRename = false;
        error.clear();
        return false;  // as if the process died here: the old file is untouched
    }
    if (!SafeFile::Commit(*temporary, file.string(), error)) {
        error = "Cannot replace the preference file: " + error;
        return false;
    }
    return true;
}

std::string Snapshot() {
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [k, v] : g_values) doc[k] = v;
    return doc.dump(2) + "\n";
}

#ifndef __EMSCRIPTEN__
// One thread doing the disk work of background saves, in order. Only the newest snapshot waiting
// is written: each one holds every value, so the file ends the same.
class Writer {
public:
    ~Writer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    void Put(std::string folder, std::string text) {
        {
            std::lock_guard lock(mutex_);
            pending_ = Job{std::move(folder), std::move(text)};
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_all();
    }
    // Waits for the writer to be idle; returns the first failure since the last call, if any.
    std::string Wait() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return !pending_ && !busy_; });
        return std::exchange(failure_, {});
    }

private:
    struct Job {
        std::string folder, text;
    };
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || pending_; });
            if (!pending_) return;  // stopping with nothing left to write
            Job job = std::move(*pending_);
            pending_.reset();
            busy_ = true;
            lock.unlock();
            std::string error;
            bool ok = WriteStore(job.folder, job.text, error);
            lock.lock();
            busy_ = false;
            if (!ok && failure_.empty()) failure_ = error;
            idle_.notify_all();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::optional<Job> pending_;
    bool busy_ = false;
    bool stop_ = false;
    std::string failure_;
    std::thread thread_;
};

Writer& TheWriter() {
    static Writer writer;
    return writer;
}
bool g_background = false;
#endif

void SetAside(const fs::path& file) {
    fs::path aside = file;
    aside += ".corrupt";
    std::error_code ec;
    for (int i = 1; fs::exists(aside, ec); ++i) {
        aside = file;
        aside += ".corrupt." + std::to_string(i);
    }
    fs::rename(file, aside, ec);
    if (ec)
        Log::Error("Could not set the unreadable preference file aside: " + ec.message());
    else
        Log::Error("The unreadable preference file was kept as " + aside.string());
}
}  // namespace

void PreferenceStore::Open(const std::string& folder) {
    WaitForSaves();
    g_values.clear();
    g_sandboxed.reset();
    g_folder = folder;
    g_open = true;
    g_reportedWriteFailure = false;
    fs::path file = fs::path(folder) / kFileName;
    std::optional<std::string> text;
    std::string problem;
    nlohmann::json doc;
    if (SafeFile::ReadAll(file.string(), kMaxFileBytes, text, problem)) {
        if (!text) return;  // first start
        doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_discarded())
            problem = "it is not valid JSON";
        else if (!doc.is_object())
            problem = "it is not a JSON object";
        else
            for (auto& [key, value] : doc.items())
                if (!value.is_number_integer()) {
                    problem = "the value of \"" + key + "\" is not an integer";
                    break;
                }
    }
    if (!problem.empty()) {
        // Kept aside, so the first save cannot replace values that may still be recovered.
        Log::Error("The preference file " + file.string() + " is corrupt or unreadable (" + problem + "); using defaults");
        SetAside(file);
        return;
    }
    for (auto& [key, value] : doc.items()) {
        bool fits = value.is_number_unsigned() ? value.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)
                                               : value.get<int64_t>() >= INT_MIN && value.get<int64_t>() <= INT_MAX;
        if (!fits) {
            Log::Error("The preference file " + file.string() + ": the value of \"" + key + "\" (" + value.dump() +
                       ") is outside the integer range; dropped");
            continue;
        }
        g_values[key] = static_cast<int>(value.get<int64_t>());
    }
}

void PreferenceStore::EnsureOpen() {
    if (!g_open) Open(Application::persistentDataPath());
}

std::string PreferenceStore::FilePath() {
    EnsureOpen();
    return (fs::path(g_folder) / kFileName).string();
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) {
    EnsureOpen();
    auto it = g_values.find(key);
    return it == g_values.end() ? defaultValue : it->second;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    EnsureOpen();
    g_values[key] = value;
}

void PreferenceStore::DeleteKey(const std::string& key) {
    EnsureOpen();
    g_values.erase(key);
}

bool PreferenceStore::HasKey(const std::string& key) {
    EnsureOpen();
    return g_values.count(key) != 0;
}

void PreferenceStore::DeleteAll() {
    EnsureOpen();
    g_values.clear();
}

void PreferenceStore::FailNextSaveBeforeRename() { g_failBeforeRename = true; }

void PreferenceStore::BeginSandbox() {
    EnsureOpen();
    if (!g_sandboxed) g_sandboxed = g_values;
}

void PreferenceStore::EndSandbox() {
    if (!g_sandboxed) return;
    g_values = std::move(*g_sandboxed);
    g_sandboxed.reset();
}

bool PreferenceStore::IsSandboxed() { return g_sandboxed.has_value(); }

bool PreferenceStore::Save() {
    EnsureOpen();
    if (g_sandboxed) return true;
    WaitForSaves();
    std::string error;
    if (!WriteStore(g_folder, Snapshot(), error)) {
        if (!error.empty()) ReportWriteFailure(error);
        return false;
    }
    return true;
}

void PreferenceStore::SaveInBackground() {
    if (g_sandboxed) return;
#ifndef __EMSCRIPTEN__
    if (g_background) {
        EnsureOpen();
        TheWriter().Put(g_folder, Snapshot());
        return;
    }
#endif
    Save();
}

void PreferenceStore::SetBackgroundSaving(bool on) {
#ifndef __EMSCRIPTEN__
    if (!on) WaitForSaves();
    g_background = on;
#else
    (void)on;
#endif
}

void PreferenceStore::WaitForSaves() {
#ifndef __EMSCRIPTEN__
    if (!g_background) return;
    std::string failure = TheWriter().Wait();
    if (!failure.empty()) ReportWriteFailure(failure);
#endif
}

}  // namespace Engine
