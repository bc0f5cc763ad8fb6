/*
 * Keeps integer preferences in a map that is loaded from a JSON file on first access and written
 * back only by Save. Setting and deleting change the map alone, so unsaved changes are lost when
 * the process ends or Open is called again. Save writes a temporary file first and then commits it
 * over the real one. All of this state is shared by the whole process.
 */
#include "platform/PreferenceStore.h"

#include <climits>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/SafeFile.h"

namespace Engine {
namespace fs = std::filesystem;

const char* const PreferenceStore::kFileName = "preferences.json";

namespace {
std::map<std::string, int> g_values;
std::string g_folder;
bool g_open = false;
bool g_failBeforeRename = false;
bool g_reportedWriteFailure = false;  // one line per folder, not one per save

void ReportWriteFailure(const std::string& line) {
    if (g_reportedWriteFailure) return;
    g_reportedWriteFailure = true;
    Log::Error(line);
}

void SetAside(const fs::path& file) {
    fs::path aside = file;
    aside += ".corrupt";
    std::error_code ec;
    // Counts up to the first free name, .corrupt, then .corrupt.1, .corrupt.2, so a file kept
    // earlier is not overwritten.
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
    g_values.clear();
    g_folder = folder;
    g_open = true;
    g_reportedWriteFailure = false;
    fs::path file = fs::path(folder) / kFileName;
    std::optional<std::string> text;
    std::string problem;
    nlohmann::json doc;
    if (SafeFile::ReadAll(file.string(), kMaxFileBytes, text, problem)) {
        if (!text) return;  // first start
        // With exceptions turned off, bad JSON comes back as a discarded value instead of a throw.
        doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_discarded())
            problem = "it is not valid JSON";
        else if (!doc.is_object())
            problem = "it is not a JSON object";
        else
            for (auto& [key, value] : doc.items())
                if (!value.is_number_integer()) {
                    // One value of the wrong type rejects the whole file, whereas an integer out
                    // of range costs only its own key further down.
                    problem = "the value of \"" + key + "\" is not an integer";
                    break;
                }
    }
    if (!problem.empty()) {
        // Kept aside, so the first save cannot replace values that may still be recovered.
        Log::Error("The preference file " + file.string() + " is corrupt or unreadable (" + problem + "); using defaults");
        SetAside(file);
        // The map is empty here, so each GetInt returns its caller's default.
        return;
    }
    for (auto& [key, value] : doc.items()) {
        // Unsigned values are compared as unsigned first: 18446744073709551615 read as int64_t
        // would become -1 and seem to fit.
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
    // Start-up code or a test can choose another folder by calling Open before the first access.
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

bool PreferenceStore::Save() {
    EnsureOpen();
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [k, v] : g_values) doc[k] = v;
    fs::path file = fs::path(g_folder) / kFileName;
    std::string text = doc.dump(2) + "\n";
    std::string error;
    auto temporary = SafeFile::WriteTemporary(file.string(), text, error);
    if (!temporary) {
        ReportWriteFailure("Cannot write the preference file in " + g_folder + " (" + error +
                           "); values are kept in memory only");
        // The map is untouched, so a later Save can still write these values.
        return false;
    }
    if (g_failBeforeRename) {
        // The flag clears itself, so only one Save is cut short.
        g_failBeforeRename = false;
        return false;  // as if the process died here: the old file is untouched
    }
    if (!SafeFile::Commit(*temporary, file.string(), error)) {
        ReportWriteFailure("Cannot replace the preference file: " + error);
        return false;
    }
    return true;
}

}  // namespace Engine
