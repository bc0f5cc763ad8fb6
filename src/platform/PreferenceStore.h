#pragma once
#include <map>
#include <string>

namespace Engine {

// Integers by key, kept in "preferences.json" in the data folder. Save() replaces the file
// atomically; a missing file gives defaults, a corrupt one is set aside and reported.
class PreferenceStore {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static void DeleteKey(const std::string& key);
    static bool HasKey(const std::string& key);
    static void DeleteAll();
    // Writes the values to disk; returns false (with one error line) when it could not.
    static bool Save();

    // Reads the store of `folder`, dropping the values in memory. Called at start-up and by tests.
    static void Open(const std::string& folder);
    static std::string FilePath();
    static const char* const kFileName;

    // Test seam: makes the next Save stop after writing the temporary file, as a crash would.
    static void FailNextSaveBeforeRename();

private:
    static void EnsureOpen();
};

}  // namespace Engine
