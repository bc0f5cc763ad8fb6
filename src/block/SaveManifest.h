#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace Corvane {

// Size and checksum (64-bit FNV-1a) of one file's bytes.
struct FileSeal {
    uint64_t size = 0;
    uint64_t hash = 0;
    static FileSeal Of(const std::string& bytes);
    bool operator==(const FileSeal&) const = default;
};

// What ties one block-puzzle save together: the two pause keys and the seals of both CSV files.
// It is written after the CSVs' temporary files and before they are renamed into place, so a
// restore can tell a whole save from one a kill interrupted, and finish an interrupted rename.
struct SaveManifest {
    int pauseScore = 0;
    int pauseStep = 0;
    FileSeal tray;   // "dragblocks.csv"
    FileSeal board;  // "blocks.csv"

    static constexpr const char* kFileName = "manifest.json";

    std::string ToJSON() const;
    // Nullopt with `error` saying what is wrong when `text` is not a manifest.
    static std::optional<SaveManifest> Parse(const std::string& text, std::string& error);
};

}  // namespace Corvane
