#include "platform/core/PreferenceStore.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>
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
std::atomic<int> g_savesLeft{-1};  // test seam: saves still allowed to reach the disk, -1 for no limit
bool g_reportedWriteFailure = false;  // one line per folder, not one per save
std::optional<std::map<std::string, int>> g_sandboxed;  // the values the sandbox began with

void ReportWriteFailure(const std::string& line) {
    if (g_reportedWriteFailure) return;
    g_reportedWriteFailure = true;
    Log::Error(line);
}

// Writes `text` as the store's file in `folder`; false with `error` when it could not.
bool WriteStore(const std::string& folder, const std::string& text, std::string& error) {
    if (g_savesLeft == 0) return true;  // the process is "dead": nothing more reaches the disk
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
    if (g_savesLeft > 0) --g_savesLeft;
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

namespace {
// Reads the file as one object of integers. An integer too long even for 64 bits reaches the
// reader as a float with its text: it is out of range, as one beyond 32 bits is, not corrupt.
class StoreReader : public nlohmann::json_sax<nlohmann::json> {
public:
    std::string problem;  // why the file is not an object of integers; empty when it is
    std::map<std::string, int> values;
    std::vector<std::pair<std::string, std::string>> outOfRange;  // key, the number as written

    bool null() override { return NotInteger(); }
    bool boolean(bool) override { return NotInteger(); }
    bool number_integer(number_integer_t v) override { return Integer(v >= INT_MIN && v <= INT_MAX, v, std::to_string(v)); }
    bool number_unsigned(number_unsigned_t v) override {
        bool fits = v <= static_cast<uint64_t>(INT_MAX);
        return Integer(fits, fits ? static_cast<int64_t>(v) : 0, std::to_string(v));
    }
    bool number_float(number_float_t, const string_t& text) override {
        size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
        if (text.size() > sign && text.find_first_not_of("0123456789", sign) == std::string::npos)
            return Integer(false, 0, text);
        return NotInteger();
    }
    bool string(string_t&) override { return NotInteger(); }
    bool binary(binary_t&) override { return NotInteger(); }
    bool start_object(size_t) override { return depth_++ == 0 || NotInteger(); }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool start_array(size_t) override { return NotInteger(); }
    bool end_array() override { return true; }
    bool key(string_t& key) override {
        key_ = key;
        return true;
    }
    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) override {
        if (problem.empty()) problem = "it is not valid JSON";
        return false;
    }

private:
    bool NotInteger() {
        problem = depth_ == 0 ? "it is not a JSON object" : "the value of \"" + key_ + "\" is not an integer";
        return false;
    }
    bool Integer(bool fits, int64_t value, std::string text) {
        if (depth_ == 0) return NotInteger();
        values.erase(key_);
        if (fits)
            values[key_] = static_cast<int>(value);
        else
            outOfRange.emplace_back(key_, std::move(text));
        return true;
    }
    int depth_ = 0;
    std::string key_;
};
}  // namespace

void PreferenceStore::Open(const std::string& folder) {
    WaitForSaves();
    g_values.clear();
    g_sandboxed.reset();
    g_folder = folder;
    g_open = true;
    g_reportedWriteFailure = false;
    g_savesLeft = -1;
    fs::path file = fs::path(folder) / kFileName;
    std::optional<std::string> text;
    std::string problem;
    StoreReader reader;
    if (SafeFile::ReadAll(file.string(), kMaxFileBytes, text, problem)) {
        if (!text) return;  // first start
        if (!nlohmann::json::sax_parse(*text, &reader) && reader.problem.empty()) reader.problem = "it is not valid JSON";
        problem = reader.problem;
    }
    if (!problem.empty()) {
        // Kept aside, so the first save cannot replace values that may still be recovered.
        Log::Error("The preference file " + file.string() + " is corrupt or unreadable (" + problem + "); using defaults");
        SetAside(file);
        return;
    }
    for (auto& [key, number] : reader.outOfRange)
        Log::Error("The preference file " + file.string() + ": the value of \"" + key + "\" (" + number +
                   ") is outside the integer range; dropped");
    g_values = std::move(reader.values);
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
void PreferenceStore::StopWritingAfterNextSave() { g_savesLeft = 1; }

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
