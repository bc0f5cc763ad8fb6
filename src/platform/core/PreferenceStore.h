#pragma once
#include <cstddef>
#include <map>
#include <string>

namespace Engine {

// Integers by key, kept in "preferences.json" in the data folder. Save() replaces the file
// atomically; a missing file gives defaults, a corrupt, unreadable or oversized one is set aside
// and reported, and a value outside the int range is dropped with a line naming its key.
class PreferenceStore {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static void DeleteKey(const std::string& key);
    static bool HasKey(const std::string& key);
    static void DeleteAll();
    // Writes the values to disk; returns false (with one error line) when it could not.
    static bool Save();
    // Save for the moments of play (a level won, a prop used): with background saving on, the
    // values are copied now and a writer thread does the disk work, so the frame does not wait for
    // the disk; a failure is reported by the next save. With it off this is Save().
    static void SaveInBackground();
    // On in the running game (not in the browser build, which has one thread); off by default.
    static void SetBackgroundSaving(bool on);
    // Waits until the saves handed to the writer are on the disk. Save and Open wait first, so
    // the file always follows the order of the saves.
    static void WaitForSaves();

    // A watched replay plays a whole game through the code that stores progress: while the sandbox
    // is up, writes change only the values in memory and nothing reaches the disk; its end puts
    // back the values it began with.
    static void BeginSandbox();
    static void EndSandbox();
    static bool IsSandboxed();

    // Reads the store of `folder`, dropping the values in memory. Called at start-up and by tests.
    static void Open(const std::string& folder);
    static std::string FilePath();
    static const char* const kFileName;
    // A larger file is refused as corrupt: the store holds a few hundred small integers at most.
    static constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;

    // Test seam: makes the next Save stop after writing the temporary file, as a crash would.
    static void FailNextSaveBeforeRename();
    // Test seam: the next save is the last to reach the disk, as if the process were killed just
    // after it; Open ends it.
    static void StopWritingAfterNextSave();

private:
    static void EnsureOpen();
};

}  // namespace Engine
