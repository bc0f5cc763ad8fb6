#pragma once
#include <optional>
#include <string>

namespace Engine {

// Writing save files so that a kill at any moment leaves the old file or the new one, never a
// torn or empty one. Each write goes to a temporary file with a unique name beside the target
// ("NAME.tmp-XXXXXX"), is flushed to the disk and renamed into place; the rename replaces a
// link at the target instead of writing through it.
//
// Usage:  std::string error;
//         if (!SafeFile::Write(path, text, error)) Log::Error(error);
namespace SafeFile {

// Writes `bytes` to a fresh temporary file beside `path` (creating the folder) and flushes it.
// Returns its path, or nullopt with `error` naming `path`.
std::optional<std::string> WriteTemporary(const std::string& path, const std::string& bytes, std::string& error);
// Renames `temporary` over `path` and flushes the folder entry; removes `temporary` on failure.
// A commit asks for a storage flush (Application::RequestStorageFlush), which the browser acts on.
bool Commit(const std::string& temporary, const std::string& path, std::string& error);
// WriteTemporary, then Commit.
bool Write(const std::string& path, const std::string& bytes, std::string& error);

// True for a name made by WriteTemporary for `name` ("blocks.csv.tmp-a1B2c3" for "blocks.csv").
bool IsTemporaryOf(const std::string& fileName, const std::string& name);
// Removes every temporary file left in `folder` by a run that was killed while writing.
void RemoveTemporaries(const std::string& folder);

// Opens a file of the data folder that is written in place (the lock, the analytics log) with
// `flags` (O_RDWR | O_CREAT, ...): a link at `path` is not followed (and a dangling one creates
// nothing), and anything but a regular file is refused without blocking (a FIFO, a device, a
// folder). Returns the descriptor, or -1 with `error` saying why in a few words.
int OpenInPlace(const std::string& path, int flags, std::string& error);

// The whole file, or nullopt when it does not exist. Fails (false, `error`) when it is not a
// regular file, cannot be read or is larger than `maxBytes`.
bool ReadAll(const std::string& path, size_t maxBytes, std::optional<std::string>& bytes, std::string& error);

}  // namespace SafeFile
}  // namespace Engine
