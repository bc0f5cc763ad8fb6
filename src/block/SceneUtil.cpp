/*
 * Stores a paused block game as two CSV files, a manifest and two preference keys, and loads it
 * back once. Saving turns the manager's pieces and the board's cells into DataTables, then into
 * CSV bytes, seals those bytes in the manifest and renames the files into place. Restoring goes
 * the other way: RecoverInterruptedSave comes first, then CheckSave compares the files with their
 * seals, and only a save that passes is parsed into the game. The board file marks that a save
 * exists, so clean-up deletes it before the manifest.
 */
#include "block/SceneUtil.h"

#include <charconv>
#include <filesystem>
#include <stdexcept>

#include "block/GameManager.h"
#include "block/SaveManifest.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/SafeFile.h"

namespace Corvane {

namespace fs = std::filesystem;

namespace {

// Splits at each comma and knows no quoting. The result has at least one field: an empty line
// gives one empty string, and "a," gives "a" and an empty string.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t comma = line.find(',', start);
        parts.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

// The counterpart of Split. Nothing is quoted or escaped, so a value must not contain a comma or a
// line break.
std::string Join(const std::vector<std::string>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        out += values[i];
    }
    return out;
}

std::string Where(const DataTable& table, const std::string& path, size_t recordIndex) {
    size_t line = recordIndex < table.lines.size() ? table.lines[recordIndex] : recordIndex + 2;
    return path + ": line " + std::to_string(line);
}

// The field of `record` in column `name`; throws when the table has no such column.
const std::string& Field(const DataTable& table, const std::vector<std::string>& record, const std::string& name,
                         const std::string& path, size_t recordIndex) {
    int column = table.ColumnIndex(name);
    if (column < 0 || static_cast<size_t>(column) >= record.size())
        throw std::runtime_error(Where(table, path, recordIndex) + ": no column \"" + name + "\"");
    // A reference into `record`, valid only as long as the table that owns the record.
    return record[static_cast<size_t>(column)];
}

// The whole field must be a decimal int: "-3" passes, while " 3", "+3", "3x", an empty field and a
// number too large for int throw an error that names the file, line and column.
int ParseInt(const DataTable& table, const std::vector<std::string>& record, const std::string& name,
             const std::string& path, size_t recordIndex) {
    const std::string& text = Field(table, record, name, path, recordIndex);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        throw std::runtime_error(Where(table, path, recordIndex) + ", field \"" + name + "\": \"" + text +
                                 "\" is not an integer");
    return value;
}

// One line per data folder for a save that keeps failing, not one per pause.
void ReportSaveFailure(const std::string& line) {
    // Remembers only the latest folder that reported, so changing to another folder that fails and
    // back again allows a second report for the first.
    static std::string reportedFolder;
    const std::string& folder = Engine::Application::persistentDataPath();
    if (reportedFolder == folder) return;
    reportedFolder = folder;
    Engine::Log::Error(line);
}

// The field is expected without its "#". The parse result is ignored, so a damaged colour does not
// stop a restore, while a damaged number throws from ParseInt.
Engine::Color ParseColour(const std::string& text) {
    Engine::Color colour;
    TryParseHtmlString("#" + text, colour);  // a bad text leaves opaque black
    return colour;
}

}  // namespace

// Columns are found by exact name, so their order in a file is free; of two equal names the first
// one counts.
int DataTable::ColumnIndex(const std::string& name) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i] == name) return static_cast<int>(i);
    return -1;
}

// Built anew on each call, so a changed data folder takes effect at once. RecoverInterruptedSave
// repeats the names of the two CSV files and must stay in step with these paths.
std::string SceneUtil::DragBlockSavePath() {
    return (fs::path(Engine::Application::persistentDataPath()) / "normal" / "dragblocks.csv").string();
}

std::string SceneUtil::BackgroundBloksSavePath() {
    return (fs::path(Engine::Application::persistentDataPath()) / "normal" / "blocks.csv").string();
}

std::string SceneUtil::ManifestSavePath() {
    return (fs::path(Engine::Application::persistentDataPath()) / "normal" / SaveManifest::kFileName).string();
}

// With the error_code overload, a folder that cannot be examined reads as "no save" instead of
// throwing.
bool SceneUtil::isPauseDataExist() {
    std::error_code ec;
    return fs::exists(BackgroundBloksSavePath(), ec);
}

void SceneUtil::SaveBlocks(GameManager& manager) {
    std::vector<std::string> temporaries;
    try {
        SaveGameInfo(manager);
        if (!manager.backgroundManager) throw std::runtime_error("BackgroundManager reference is missing!");
        // Both texts are kept until the manifest is made, because the bytes that are written and
        // the bytes that are sealed must be the same.
        const std::string tray = ToCSV(toDataTable(manager)), cells = ToCSV(toDataTable(*manager.backgroundManager));
        std::string error;
        // The tray goes first, so temporaries[0] is the tray and temporaries[1] the board; the two
        // Commit calls below rely on that order.
        for (const auto* bytes : {&tray, &cells}) {
            auto temporary = Engine::SafeFile::WriteTemporary(bytes == &tray ? DragBlockSavePath() : BackgroundBloksSavePath(),
                                                              *bytes, error);
            if (!temporary) throw std::runtime_error(error);
            // Recorded as soon as it exists, so the handler can delete the first temporary when
            // writing the second one fails.
            temporaries.push_back(*temporary);
        }
        // The manifest is the commit: once it is in place, the new save is whole even if a kill
        // stops the two renames below (the next start finishes them).
        SaveManifest manifest{manager.Score(), manager.Step, FileSeal::Of(tray), FileSeal::Of(cells)};
        if (!Engine::SafeFile::Write(ManifestSavePath(), manifest.ToJSON(), error)) throw std::runtime_error(error);
        if (!Engine::SafeFile::Commit(temporaries[0], DragBlockSavePath(), error) ||
            !Engine::SafeFile::Commit(temporaries[1], BackgroundBloksSavePath(), error))
            throw std::runtime_error(error);
    } catch (const std::exception& e) {
        ReportSaveFailure(std::string("Saving the block game failed: ") + e.what());
        // A temporary that was already renamed is gone from its old path, and DeleteFile passes
        // over it.
        for (const auto& t : temporaries) DeleteFile(t);
        // A failed save is dropped as a whole, together with any earlier one. The step key and the
        // tray file may stay behind: without a board file CheckSave refuses the save, so neither
        // is loaded.
        Engine::PreferenceStore::DeleteKey(KEY_PAUSE_SCORE);
        Engine::PreferenceStore::Save();
        DeleteFile(BackgroundBloksSavePath());
        DeleteFile(ManifestSavePath());
    }
}

// Both keys are set before the one Save call, so score and step are written out together.
void SceneUtil::SaveGameInfo(GameManager& manager) {
    Engine::PreferenceStore::SetInt(KEY_PAUSE_SCORE, manager.Score());
    Engine::PreferenceStore::SetInt(KEY_PAUSE_STEP, manager.Step);
    Engine::PreferenceStore::Save();
}

// This and SaveBackGroundBlocks write a single CSV and leave the manifest alone. Written over a
// sealed file, different bytes no longer match the seal, and CheckSave refuses the whole save.
void SceneUtil::SaveDragBlocks(GameManager& manager, const std::string& path) { SaveCSV(path, toDataTable(manager)); }

void SceneUtil::SaveBackGroundBlocks(BackgroundManager& board, const std::string& path) {
    SaveCSV(path, toDataTable(board));
}

// The slot is stored with each piece, so a partly used tray comes back with its pieces in their
// old places. RestoreDragBlocks looks the columns up by these names; renaming one makes existing
// saves unreadable.
DataTable SceneUtil::toDataTable(const GameManager& manager) {
    DataTable table;
    table.columns = {"placeIndex", "type", "rotation", "color"};
    for (const Block* piece : manager.CurrentBlocks())
        table.rows.push_back({std::to_string(piece->PlacementIndex), std::to_string(piece->TypeIndex),
                              std::to_string(piece->RotateCount), ColorToRGBAHex(piece->GetBlockColor())});
    return table;
}

// Writes empty cells too, so a grid of 2 rows and 3 columns gives 6 records. Each grid entry is
// dereferenced, so the board must be fully built. The "type" column is a constant that
// RestoreBackgroundBlocks does not read.
DataTable SceneUtil::toDataTable(const BackgroundManager& board) {
    DataTable table;
    table.columns = {"type", "row", "column", "value", "color"};
    for (size_t r = 0; r < board.Grid.size(); ++r)
        for (size_t c = 0; c < board.Grid[r].size(); ++c) {
            const BackgroundBlock& cell = *board.Grid[r][c];
            table.rows.push_back({"block", std::to_string(r), std::to_string(c), std::to_string(cell.Value),
                                  ColorToRGBAHex(cell.GetColor())});
        }
    return table;
}

// The header's line break is written even for a table without rows. CheckSave depends on it when
// there is no manifest: a board file with no line break counts as empty.
std::string SceneUtil::ToCSV(const DataTable& table) {
    std::string out = "\xEF\xBB\xBF" + Join(table.columns) + '\n';
    for (const auto& record : table.rows) out += Join(record) + '\n';
    return out;
}

void SceneUtil::SaveCSV(const std::string& filePath, const DataTable& table) {
    std::string error;
    if (!Engine::SafeFile::Write(filePath, ToCSV(table), error)) throw std::runtime_error(error);
}

std::optional<DataTable> SceneUtil::ReadCSV(const std::string& filepath) {
    std::optional<std::string> text;
    std::string error;
    // ReadAll can succeed and leave `text` unset, which means there is no such file. That case
    // returns none below, while a failed or refused read throws here.
    if (!Engine::SafeFile::ReadAll(filepath, kMaxCSVBytes, text, error)) throw std::runtime_error(filepath + ": " + error);
    if (!text) return std::nullopt;
    return ParseCSV(*text, filepath);
}

// Reads what ToCSV writes and also tolerates hand-edited files. The first line is the header;
// `rows` and `lines` grow together, so lines[i] is the file line of rows[i], counted from 1 with
// blank lines included.
DataTable SceneUtil::ParseCSV(const std::string& text, const std::string& filepath) {
    DataTable table;
    bool header = true;
    size_t lineNumber = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        // A last line without a line break is still read. For "a\nb" the second pass has start 2
        // and end 3, then start becomes 4 and the loop stops.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Lines may end in CR LF. A CR left in place would stick to the last field, and a header
        // ending in "color\r" would no longer match "color".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (header) {
            // Left in, the byte-order mark would become part of the first column's name, and a
            // lookup of that column would fail.
            if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
            table.columns = Split(line);
            header = false;
            continue;
        }
        if (line.empty()) continue;
        std::vector<std::string> parts = Split(line);
        if (parts.size() < table.columns.size())
            throw std::runtime_error(filepath + ": line " + std::to_string(lineNumber) + " has " +
                                     std::to_string(parts.size()) + " fields, " +
                                     std::to_string(table.columns.size()) + " expected");
        // Surplus fields are cut off: with 5 columns, a line of 7 fields keeps its first 5. From
        // here on each row is exactly as wide as the header.
        parts.resize(table.columns.size());
        table.rows.push_back(std::move(parts));
        table.lines.push_back(lineNumber);
    }
    return table;
}

void SceneUtil::RecoverInterruptedSave() {
    std::string normal = fs::path(ManifestSavePath()).parent_path().string();
    std::optional<std::string> text;
    std::string error;
    std::optional<SaveManifest> manifest;
    // A manifest that is absent, unreadable or malformed leaves `manifest` empty. The file itself
    // stays, so that CheckSave can report what is wrong with it.
    if (Engine::SafeFile::ReadAll(ManifestSavePath(), kMaxCSVBytes, text, error) && text)
        manifest = SaveManifest::Parse(*text, error);
    if (manifest) {
        // A kill between the manifest and the renames leaves a sealed temporary: finish its rename.
        std::error_code ec;
        // Each file is settled on its own, since a kill may fall between the two renames: the tray
        // then already matches its seal and only the board's temporary has to be found.
        for (auto [name, seal] : {std::pair{"dragblocks.csv", manifest->tray}, std::pair{"blocks.csv", manifest->board}}) {
            std::string path = (fs::path(normal) / name).string();
            std::optional<std::string> bytes;
            if (Engine::SafeFile::ReadAll(path, kMaxCSVBytes, bytes, error) && bytes && FileSeal::Of(*bytes) == seal)
                continue;
            // The error_code forms end the scan quietly when the folder cannot be listed. If no
            // temporary matches, the file stays as it is and CheckSave reports the mismatch.
            for (fs::directory_iterator it(normal, ec), end; !ec && it != end; it.increment(ec)) {
                if (!Engine::SafeFile::IsTemporaryOf(it->path().filename().string(), name)) continue;
                // The name alone is not enough, because an earlier killed save may have left a
                // temporary for the same file. The seal picks the one that belongs to this
                // manifest.
                if (Engine::SafeFile::ReadAll(it->path().string(), kMaxCSVBytes, bytes, error) && bytes &&
                    FileSeal::Of(*bytes) == seal) {
                    Engine::SafeFile::Commit(it->path().string(), path, error);
                    // One match is enough, and the rename has just changed the folder being
                    // listed.
                    break;
                }
            }
        }
        // A manifest without its board file is what a kill during a restore's clean-up leaves.
        if (!isPauseDataExist()) DeleteFile(ManifestSavePath());
    }
    // Has to come last, since the loop above may still need one of these temporaries.
    Engine::SafeFile::RemoveTemporaries(normal);
}

namespace {

// Why the save on disk cannot be used as a whole, or empty when it can. With a manifest, both
// files and the pause keys must be the ones it sealed (the keys are then taken from it); a save
// from before manifests is used when its board file holds a board.
std::string CheckSave() {
    std::string error;
    std::optional<std::string> text, tray, cells;
    if (!Engine::SafeFile::ReadAll(SceneUtil::ManifestSavePath(), SceneUtil::kMaxCSVBytes, text, error))
        return SaveManifest::kFileName + std::string(": ") + error;
    if (!Engine::SafeFile::ReadAll(SceneUtil::BackgroundBloksSavePath(), SceneUtil::kMaxCSVBytes, cells, error))
        return "blocks.csv: " + error;
    if (!text) {
        // Without a manifest there are no seals to compare, so only the presence of a complete
        // first line is tested; bad fields show up later, when the file is parsed.
        if (!cells || cells->find('\n') == std::string::npos) return "blocks.csv is empty";
        return "";
    }
    auto manifest = SaveManifest::Parse(*text, error);
    if (!manifest) return SaveManifest::kFileName + std::string(": ") + error;
    if (!Engine::SafeFile::ReadAll(SceneUtil::DragBlockSavePath(), SceneUtil::kMaxCSVBytes, tray, error))
        return "dragblocks.csv: " + error;
    // Under a manifest a missing tray file is damage, while RestoreDragBlocks by itself treats it
    // as nothing to restore.
    if (!tray || FileSeal::Of(*tray) != manifest->tray) return "dragblocks.csv does not belong to this save";
    if (!cells || FileSeal::Of(*cells) != manifest->board) return "blocks.csv does not belong to this save";
    // The keys are written first, so after a kill they may be a newer save's: the sealed ones count.
    Engine::PreferenceStore::SetInt(SceneUtil::KEY_PAUSE_SCORE, manifest->pauseScore);
    Engine::PreferenceStore::SetInt(SceneUtil::KEY_PAUSE_STEP, manifest->pauseStep);
    return "";
}

}  // namespace

void SceneUtil::RestoreBlocks(GameManager& manager) {
    if (std::string damage = CheckSave(); !damage.empty()) {
        Engine::Log::Error("The saved block game in " + fs::path(ManifestSavePath()).parent_path().string() +
                           " is damaged (" + damage + "); a new game starts, the best score is kept");
    } else {
        try {
            // Reads the pause keys that CheckSave has just set from the manifest, so it must not
            // run before that check.
            RestoreGameInfo(manager);
            RestoreDragBlocks(manager, DragBlockSavePath());
            if (!manager.backgroundManager) throw std::runtime_error("BackgroundManager reference is missing!");
            RestoreBackgroundBlocks(*manager.backgroundManager, BackgroundBloksSavePath());
        } catch (const std::exception& e) {
            // The exception ends here so that the clean-up below runs after a failed restore too;
            // otherwise the next start would meet the same save again.
            Engine::Log::Error(std::string("Restoring the block game failed: ") + e.what());
        }
    }
    // The board file first: without it no later start restores this save again.
    DeleteFile(BackgroundBloksSavePath());
    Engine::PreferenceStore::DeleteKey(KEY_PAUSE_SCORE);
    Engine::PreferenceStore::Save();
    // Last, so a kill before this line leaves at most a manifest without a board file, which
    // RecoverInterruptedSave removes.
    DeleteFile(ManifestSavePath());
}

// A key that is not in the store reads as 0.
void SceneUtil::RestoreGameInfo(GameManager& manager) {
    manager.SetScore(Engine::PreferenceStore::GetInt(KEY_PAUSE_SCORE, 0));
    manager.Step = Engine::PreferenceStore::GetInt(KEY_PAUSE_STEP, 0);
}

void SceneUtil::RestoreDragBlocks(GameManager& manager, const std::string& path) {
    auto table = ReadCSV(path);
    if (!table) return;
    // Parse everything first, so a bad field leaves the fresh tray alone.
    struct Saved {
        int placeIndex, type, rotation;
        Engine::Color colour;
    };
    std::vector<Saved> saved;
    // One flag for each of the slots 0 to 2.
    std::vector<bool> slotTaken(3, false);
    for (size_t i = 0; i < table->rows.size(); ++i) {
        const auto& record = table->rows[i];
        Saved s{ParseInt(*table, record, "placeIndex", path, i), ParseInt(*table, record, "type", path, i),
                ParseInt(*table, record, "rotation", path, i), ParseColour(Field(*table, record, "color", path, i))};
        // A piece outside the shape table or the three slots cannot be built or shown: skip it.
        if (s.type < 0 || s.type >= BlockConstants::BlockTypeCount() || s.placeIndex < 0 || s.placeIndex > 2 ||
            slotTaken[static_cast<size_t>(s.placeIndex)]) {
            Engine::Log::Error(Where(*table, path, i) + " (placeIndex " +
                               std::to_string(s.placeIndex) + ", type " + std::to_string(s.type) +
                               ") is outside the tray or the shape table; skipped");
            continue;
        }
        // The first record for a slot wins: a second one with placeIndex 1 is logged and skipped.
        slotTaken[static_cast<size_t>(s.placeIndex)] = true;
        saved.push_back(s);
    }
    if (saved.empty()) return;  // an empty tray would never refill: keep the fresh pieces
    std::vector<Block*> rebuilt;
    for (const auto& s : saved) rebuilt.push_back(manager.GenerateBlock(s.placeIndex, s.type, s.rotation, s.colour));
    manager.ClearCurrentBlocks();
    // Assigned only after the fresh pieces are cleared; the other way round, the clear would work
    // on the rebuilt ones.
    manager.mCurrentBlocks = rebuilt;
    manager.PositionBlocksHorizontally();
}

void SceneUtil::RestoreBackgroundBlocks(BackgroundManager& board, const std::string& path) {
    auto table = ReadCSV(path);
    if (!table) return;
    // Each record names its own cell, so the order of the records is free; if a cell appears
    // twice, the later value stands.
    for (size_t i = 0; i < table->rows.size(); ++i) {
        const auto& record = table->rows[i];
        int row = ParseInt(*table, record, "row", path, i);
        int column = ParseInt(*table, record, "column", path, i);
        int value = ParseInt(*table, record, "value", path, i);
        // Checked before the board is touched. Indices run from 0, so on a board with 8 rows, row
        // 8 is already outside.
        if (row < 0 || row >= board.gridRowSize || column < 0 || column >= board.gridColumnSize) {
            Engine::Log::Error(Where(*table, path, i) + ": cell (" + std::to_string(row) + ", " + std::to_string(column) +
                               ") is outside the " + std::to_string(board.gridRowSize) + " x " +
                               std::to_string(board.gridColumnSize) + " board; skipped");
            continue;
        }
        if (value != 0 && value != 1) {
            Engine::Log::Error(Where(*table, path, i) + ": value " + std::to_string(value) + " is not 0 or 1; skipped");
            continue;
        }
        board.SetGridValue(row, column, value);
        // The colour is read only for a filled cell; what the file holds for an empty one is
        // ignored.
        if (value != 0) board.SetBlockColor(row, column, ParseColour(Field(*table, record, "color", path, i)));
    }
}

void SceneUtil::ClearPauseData() {
    Engine::PreferenceStore::DeleteKey(KEY_PAUSE_SCORE);
    Engine::PreferenceStore::Save();
    // The board file goes before the manifest. In the reverse order, a kill in between would leave
    // a board without a manifest, which CheckSave accepts as a save from before manifests.
    DeleteFile(BackgroundBloksSavePath());
    DeleteFile(ManifestSavePath());
}

// Best effort: a missing file is fine and a failed removal is not reported, so handlers and
// clean-up code can call it without a further error check.
void SceneUtil::DeleteFile(const std::string& filePath) {
    std::error_code ec;
    if (fs::exists(filePath, ec)) fs::remove(filePath, ec);
}

}  // namespace Corvane
