#include "platform/PreferenceStore.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

#include "platform/Application.h"
#include "platform/Log.h"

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
    std::error_code ec;
    if (!fs::exists(file, ec)) return;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Cannot read the preference file " + file.string() + "; using defaults");
        return;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    in.close();
    auto doc = nlohmann::json::parse(buffer.str(), nullptr, false);
    std::string problem;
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
    if (!problem.empty()) {
        Log::Error("The preference file " + file.string() + " is corrupt (" + problem + "); using defaults");
        SetAside(file);
        return;
    }
    for (auto& [key, value] : doc.items()) g_values[key] = value.get<int>();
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

bool PreferenceStore::Save() {
    EnsureOpen();
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [k, v] : g_values) doc[k] = v;
    fs::path file = fs::path(g_folder) / kFileName;
    fs::path temp = file;
    temp += ".tmp";
    std::error_code ec;
    fs::create_directories(g_folder, ec);
    std::string text = doc.dump(2) + "\n";
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    bool written = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // Flush to the disk before the rename, so a power cut leaves the old file or the new one.
    written = written && std::fflush(out) == 0 && ::fsync(fileno(out)) == 0;
    if (out) std::fclose(out);
    if (!written) {
        ReportWriteFailure("Cannot write the preference file in " + g_folder + "; values are kept in memory only");
        fs::remove(temp, ec);
        return false;
    }
    if (g_failBeforeRename) {
        g_failBeforeRename = false;
        return false;  // as if the process died here: the old file is untouched
    }
    fs::rename(temp, file, ec);
    if (ec) {
        ReportWriteFailure("Cannot replace the preference file " + file.string() + ": " + ec.message());
        fs::remove(temp, ec);
        return false;
    }
    Application::RequestStorageFlush();
    return true;
}

}  // namespace Engine
