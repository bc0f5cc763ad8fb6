#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Corvane {

class GameManager;
class BackgroundManager;

// A CSV table in memory: column names and records of text values.
struct DataTable {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    std::vector<size_t> lines;  // the file line of each record, for error messages
    // Index of a column, or -1.
    int ColumnIndex(const std::string& name) const;
};

// Saves an interrupted block-puzzle game to two CSV files and the store, and restores it.
class SceneUtil {
public:
    static constexpr const char* KEY_PAUSE_SCORE = "pauseScore";
    static constexpr const char* KEY_PAUSE_STEP = "pauseStep";
    // A save file is a few kilobytes; a larger one is refused as damaged.
    static constexpr size_t kMaxCSVBytes = 1024 * 1024;

    static std::string DragBlockSavePath();
    static std::string BackgroundBloksSavePath();
    // "manifest.json" beside the two CSVs: what ties one save together (block/SaveManifest.h).
    static std::string ManifestSavePath();
    // A saved game exists exactly when the board file does.
    static bool isPauseDataExist();
    // Finishes a save that a kill stopped after its manifest, drops a manifest left without its
    // board file, and removes temporary files left by killed saves. Run before the restore.
    static void RecoverInterruptedSave();

    // The two CSVs and the manifest, each through a temporary file: a kill at any moment leaves
    // the previous save or this one.
    static void SaveBlocks(GameManager& manager);
    static void SaveGameInfo(GameManager& manager);
    static void SaveDragBlocks(GameManager& manager, const std::string& path);
    static void SaveBackGroundBlocks(BackgroundManager& board, const std::string& path);
    static DataTable toDataTable(const GameManager& manager);
    static DataTable toDataTable(const BackgroundManager& board);
    // Replaces the file atomically (temporary file, flush, rename); throws std::runtime_error
    // naming the file when it cannot be written.
    static void SaveCSV(const std::string& filePath, const DataTable& table);
    // The file's bytes for `table`: byte-order mark, header, one line per record.
    static std::string ToCSV(const DataTable& table);
    // None when the file does not exist; throws std::runtime_error (file and line) on a short
    // line. Blank lines hold no record and are skipped.
    static std::optional<DataTable> ReadCSV(const std::string& filepath);
    static DataTable ParseCSV(const std::string& text, const std::string& filepath);

    // Restores the save when its parts belong together; otherwise reports the damage and leaves
    // the fresh game. Either way the save is then removed.
    static void RestoreBlocks(GameManager& manager);
    static void RestoreGameInfo(GameManager& manager);
    static void RestoreDragBlocks(GameManager& manager, const std::string& path);
    static void RestoreBackgroundBlocks(BackgroundManager& board, const std::string& path);
    static void ClearPauseData();
    static void DeleteFile(const std::string& filePath);
};

}  // namespace Corvane
