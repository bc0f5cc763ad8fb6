/*
 * Checks how a paused game is written to disk and read back, from the exact bytes of the CSV files
 * to saves that are damaged or cut off halfway. A test either pauses a running game or plants
 * files and preference keys by hand, then starts a scene in the same data folder and compares the
 * board, tray, score and step. The board file doubles as the marker that a save exists, and a
 * start that reads it also removes it. Where a manifest is present, its seals decide whether the
 * files belong together; without one the files and keys are taken as they are. Planted data must
 * be in place before Start or Relaunch, because loading happens there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "BlockGameFixture.h"
#include "block/SaveManifest.h"
#include "block/SceneUtil.h"
#include "platform/core/PreferenceStore.h"

namespace {

using Corvane::SceneUtil;
namespace fs = std::filesystem;

// Binary mode keeps the byte order mark and line ends as they are on disk. A file that cannot be
// opened gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
// Creates the parent folders first, so a save can be planted before any game has made them. An
// existing file is replaced.
void WriteAll(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}
// A final newline adds no extra entry, so a header with three records gives 4 lines; a blank line
// in between does count.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);) lines.push_back(line);
    return lines;
}

class SceneUtilTest : public Testing::BlockGameFixture {
protected:
    // A running game, paused: the two files and the two keys are written.
    void Pause() { world().SendApplicationPause(true); }
    // Throws the current scene away and starts a fresh one in the same data folder.
    void Relaunch() {
        // The repository singleton goes along with the world, so the new game has to take its
        // state from the files and keys, as after a process restart. The preference store is left
        // alone.
        Engine::World::Reset();
        Corvane::Repository::ResetInstance();
        Start();
    }
};

TEST_F(SceneUtilTest, PausingAFreshGameWritesBothFilesInTheExactFormat) {
    Start();
    EXPECT_EQ(SceneUtil::DragBlockSavePath(), (dataDir / "normal" / "dragblocks.csv").string());
    EXPECT_EQ(SceneUtil::BackgroundBloksSavePath(), (dataDir / "normal" / "blocks.csv").string());
    EXPECT_FALSE(SceneUtil::isPauseDataExist());
    manager->SetScore(60);
    manager->Step = 4;
    Pause();
    ASSERT_TRUE(SceneUtil::isPauseDataExist());
    EXPECT_EQ(Engine::PreferenceStore::GetInt("pauseScore", -1), 60);
    EXPECT_EQ(Engine::PreferenceStore::GetInt("pauseStep", -1), 4);

    std::string tray = ReadAll(SceneUtil::DragBlockSavePath());
    // The three bytes are the UTF-8 byte order mark. They are cut off before splitting, or the
    // first column name would not match.
    ASSERT_EQ(tray.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(tray.back(), '\n');
    auto trayLines = Lines(tray.substr(3));
    ASSERT_EQ(trayLines.size(), 4u);
    EXPECT_EQ(trayLines[0], "placeIndex,type,rotation,color");
    const auto& first = manager->CurrentBlocks()[0];
    EXPECT_EQ(trayLines[1], "0," + std::to_string(first->TypeIndex) + "," + std::to_string(first->RotateCount) +
                                ",E54E4EFF");

    std::string cells = ReadAll(SceneUtil::BackgroundBloksSavePath());
    ASSERT_EQ(cells.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(cells.back(), '\n');
    auto cellLines = Lines(cells.substr(3));
    // One header and 8 × 8 cells make 65 lines. Cells run row by row, so cell (r, c) is at index 1
    // + 8r + c: (7,7) is at 1 + 56 + 7 = 64.
    ASSERT_EQ(cellLines.size(), 65u);
    EXPECT_EQ(cellLines[0], "type,row,column,value,color");
    EXPECT_EQ(cellLines[1], "block,0,0,0," + Corvane::ColorToRGBAHex(kEmpty));
    EXPECT_EQ(cellLines[64], "block,7,7,0," + Corvane::ColorToRGBAHex(kEmpty));
}

TEST_F(SceneUtilTest, AFreshRunRestoresTheGameAndThenRemovesTheMarker) {
    Start();
    SetTray({{14, 2}, {6, 1}, {12, 3}});
    DragTo(manager->CurrentBlocks()[1], 6, 0);  // slot 1 placed; slots 0 and 2 stay
    Fill(0, 7);
    // A colour set by hand shows that each cell's own colour is saved.
    board->SetBlockColor(0, 7, Engine::Color::Hex(0x25AD49));
    manager->SetScore(80);
    Pause();
    // The header and the two pieces still in the tray; the placed one has no record.
    ASSERT_EQ(Lines(ReadAll(SceneUtil::DragBlockSavePath())).size(), 3u);
    // Plain copies, because Relaunch destroys the scene and with it the Block objects the pointers
    // refer to.
    struct Saved {
        int slot, type, rotation;
        std::string colour;
        Engine::Vector3 position;
    };
    std::vector<Saved> saved;
    for (auto* piece : manager->CurrentBlocks())
        saved.push_back({piece->PlacementIndex, piece->TypeIndex, piece->RotateCount, Corvane::ColorToRGBAHex(piece->GetBlockColor()),
                         piece->transform().position()});
    std::vector<std::vector<int>> values(8, std::vector<int>(8));
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) values[static_cast<size_t>(r)][static_cast<size_t>(c)] = board->GetGridValue(r, c);
    Engine::Color filledColour = board->GetColor(6, 0);

    Relaunch();
    EXPECT_EQ(manager->Score(), 80);
    // The single drag above counted as one step; the test never sets it.
    EXPECT_EQ(manager->Step, 1);
    ASSERT_EQ(manager->CurrentBlocks().size(), saved.size());
    for (size_t i = 0; i < saved.size(); ++i) {
        auto* piece = manager->CurrentBlocks()[i];
        // The list closes up but the slots do not: entry 1 still belongs to slot 2.
        EXPECT_EQ(piece->PlacementIndex, saved[i].slot);
        EXPECT_EQ(piece->TypeIndex, saved[i].type);
        EXPECT_EQ(piece->RotateCount, saved[i].rotation);
        EXPECT_EQ(Corvane::ColorToRGBAHex(piece->GetBlockColor()), saved[i].colour);
        EXPECT_EQ(piece->transform().position(), saved[i].position);
        EXPECT_FLOAT_EQ(piece->transform().localScale.x, 0.4f);
    }
    // Counts pieces in the whole scene, so a leftover from a fresh tray would show up here even if
    // the manager no longer listed it.
    EXPECT_EQ(world().FindObjectsOfType<Corvane::Block>().size(), saved.size());
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) EXPECT_EQ(board->GetGridValue(r, c), values[static_cast<size_t>(r)][static_cast<size_t>(c)]);
    EXPECT_EQ(board->GetColor(6, 0), filledColour);
    EXPECT_EQ(board->GetColor(0, 7), Engine::Color::Hex(0x25AD49));
    // The files hold no line counts, so the load has to rebuild them from the cells. Wrong counts
    // would upset line clearing later, even with a correct grid.
    for (int i = 0; i < 8; ++i) {
        int inRow = 0, inColumn = 0;
        for (int j = 0; j < 8; ++j) {
            inRow += board->GetGridValue(i, j) != 0;
            inColumn += board->GetGridValue(j, i) != 0;
        }
        EXPECT_EQ(board->RowSetCount[static_cast<size_t>(i)], inRow);
        EXPECT_EQ(board->ColumnSetCount[static_cast<size_t>(i)], inColumn);
    }
    // Only the board file and the score key are used up. The tray file and the step key stay
    // behind, and do not count as a save by themselves.
    EXPECT_FALSE(SceneUtil::isPauseDataExist());
    EXPECT_FALSE(Engine::PreferenceStore::HasKey("pauseScore"));
    EXPECT_TRUE(fs::exists(SceneUtil::DragBlockSavePath()));
    EXPECT_TRUE(Engine::PreferenceStore::HasKey("pauseStep"));

    // The second start finds no board file: a fresh game.
    Relaunch();
    EXPECT_EQ(manager->Score(), 0);
    EXPECT_EQ(board->FilledCount(), 0);
    EXPECT_EQ(Corvane::ColorToRGBAHex(manager->CurrentBlocks()[0]->GetBlockColor()), "E54E4EFF");
}

TEST_F(SceneUtilTest, AShortBoardLineStopsTheRestoreAndTheMarkerIsRemovedAnyway) {
    // No manifest is planted, so the files are read without any seal to compare.
    Engine::PreferenceStore::SetInt("pauseScore", 100);
    WriteAll(SceneUtil::DragBlockSavePath(), "\xEF\xBB\xBFplaceIndex,type,rotation,color\n1,7,0,725BFFFF\n");
    WriteAll(SceneUtil::BackgroundBloksSavePath(),
             "\xEF\xBB\xBFtype,row,column,value,color\nblock,0,0,1,E54E4EFF\nblock,0,1,1\nblock,0,2,1,E54E4EFF\n");
    Engine::Log::Capture log;
    Start();
    ASSERT_FALSE(log.Errors().empty());
    EXPECT_NE(log.Errors()[0].find("blocks.csv: line 3"), std::string::npos) << log.Errors()[0];
    // The score and the tray are restored even though the board is not.
    EXPECT_EQ(manager->Score(), 100);
    EXPECT_EQ(board->FilledCount(), 0);  // the file is read whole before any cell is applied
    ASSERT_EQ(manager->CurrentBlocks().size(), 1u);
    EXPECT_EQ(manager->CurrentBlocks()[0]->TypeIndex, 7);
    EXPECT_FALSE(SceneUtil::isPauseDataExist());
    EXPECT_FALSE(Engine::PreferenceStore::HasKey("pauseScore"));
}

struct BadTray {
    const char* name;
    std::string tray;
    // Counts the pieces after the load, in the manager's list as well as in the scene.
    size_t expectedPieces;  // 3: the fresh tray was kept
    // Also the value expected in cell (1,1), as that is the one valid record in the planted board
    // file.
    int expectedFilled;     // 0: the board step was skipped
};

TEST_F(SceneUtilTest, TrayRecordsOutsideTheTableOrTheSlotsAreSkippedSafely) {
    const std::string header = "\xEF\xBB\xBFplaceIndex,type,rotation,color\n";
    // A number out of range drops just its own record, and the fresh tray stays if no record is
    // left. Text that is not a number stops the load, so the board is not read either. Two records
    // for one slot leave one piece.
    const std::vector<BadTray> cases{
        {"type past the table", header + "0,17,0,E54E4EFF\n1,2,1,25AD49FF\n", 1, 1},
        {"negative type", header + "0,-1,0,E54E4EFF\n", 3, 1},
        {"slot past the tray", header + "3,2,0,E54E4EFF\n2,0,0,25AD49FF\n", 1, 1},
        {"two pieces in one slot", header + "1,2,0,E54E4EFF\n1,0,0,25AD49FF\n", 1, 1},
        {"not an integer", header + "0,x,0,E54E4EFF\n", 3, 0},
        {"bad colour is black", header + "0,2,9,nothex\n", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(SceneUtil::DragBlockSavePath(), c.tray);
        // This header has no byte order mark, which the reader accepts as well. Rows 8 and -1 lie
        // just outside the board on either side.
        WriteAll(SceneUtil::BackgroundBloksSavePath(),
                 "type,row,column,value,color\nblock,8,0,1,E54E4EFF\nblock,-1,-1,1,E54E4EFF\nblock,1,1,1,E54E4EFF\n");
        Engine::Log::Capture log;
        // Also serves the first case, where no game is running yet.
        Relaunch();
        EXPECT_EQ(manager->CurrentBlocks().size(), c.expectedPieces);
        for (auto* piece : manager->CurrentBlocks()) {
            EXPECT_GE(piece->PlacementIndex, 0);
            EXPECT_LE(piece->PlacementIndex, 2);
            EXPECT_FALSE(piece->subBlocks.empty());
        }
        EXPECT_EQ(world().FindObjectsOfType<Corvane::Block>().size(), c.expectedPieces);
        EXPECT_EQ(board->FilledCount(), c.expectedFilled);  // the cells outside the board wrote nothing
        EXPECT_EQ(board->GetGridValue(1, 1), c.expectedFilled);
        EXPECT_FALSE(SceneUtil::isPauseDataExist());
    }
    // The scene of the last case is still up: the unreadable colour became opaque black, and
    // rotation 9 came back as 1, the remainder after two full rounds of four.
    EXPECT_EQ(Corvane::ColorToRGBAHex(manager->CurrentBlocks()[0]->GetBlockColor()), "000000FF");
    EXPECT_EQ(manager->CurrentBlocks()[0]->RotateCount, 1);
}

TEST_F(SceneUtilTest, PausingWhileTheGameIsOverSavesNothing) {
    Start();
    manager->OnGameOver();
    Pause();
    EXPECT_FALSE(SceneUtil::isPauseDataExist());
    EXPECT_FALSE(fs::exists(SceneUtil::DragBlockSavePath()));
    EXPECT_FALSE(Engine::PreferenceStore::HasKey("pauseScore"));
}

TEST_F(SceneUtilTest, AFailedSaveLeavesNoMarkerBehind) {
    Start();
    manager->SetScore(20);
    // A folder where the tray file should be makes writing it fail.
    fs::create_directories(SceneUtil::DragBlockSavePath());
    // An old board file would pass for a valid save, so a failed save has to remove it too.
    WriteAll(SceneUtil::BackgroundBloksSavePath(), "stale");
    Engine::Log::Capture log;
    Pause();
    EXPECT_FALSE(log.Errors().empty());
    EXPECT_FALSE(SceneUtil::isPauseDataExist());
    EXPECT_FALSE(Engine::PreferenceStore::HasKey("pauseScore"));
    // The default of -1 tells a stored 0 from a missing key: the step was written and stays, while
    // the score key is gone.
    EXPECT_EQ(Engine::PreferenceStore::GetInt("pauseStep", -1), 0);
}

TEST_F(SceneUtilTest, ReadCSVSplitsByPositionAndToleratesExtraFields) {
    // A missing file gives an empty optional; a malformed one throws, as the end of the test
    // shows.
    EXPECT_FALSE(SceneUtil::ReadCSV((dataDir / "missing.csv").string()).has_value());
    std::string path = (dataDir / "t.csv").string();
    // The header sets the width at three columns: the fourth field is dropped, and two commas
    // alone make three empty fields. An empty column name is kept.
    WriteAll(path, "a,,c\n1,2,3,4\n,,\n");
    auto table = SceneUtil::ReadCSV(path);
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->columns, (std::vector<std::string>{"a", "", "c"}));
    ASSERT_EQ(table->rows.size(), 2u);
    EXPECT_EQ(table->rows[0], (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(table->rows[1], (std::vector<std::string>{"", "", ""}));
    // One field under two columns is too few. Unlike extra fields, a missing one cannot be
    // ignored.
    WriteAll(path, "a,b\n1\n");
    EXPECT_THROW(SceneUtil::ReadCSV(path), std::runtime_error);
}

}  // namespace

namespace {

using Corvane::SceneUtil;
namespace fs = std::filesystem;

const std::string kTrayHeader = "\xEF\xBB\xBFplaceIndex,type,rotation,color\n";
const std::string kBoardHeader = "\xEF\xBB\xBFtype,row,column,value,color\n";

class SaveEdgeTest : public SceneUtilTest {
protected:
    // A board file with every cell empty except the listed records, in file order.
    static std::string Board(const std::vector<std::string>& extra = {}) {
        std::string text = kBoardHeader;
        // Cells that are not listed get no record at all. An empty string in the list becomes a
        // blank line.
        for (auto& record : extra) text += record + "\n";
        return text;
    }
};

TEST_F(SaveEdgeTest, ABlankLineInTheTrayFileLosesNeitherTheTrayNorTheBoard) {
    WriteAll(SceneUtil::DragBlockSavePath(), kTrayHeader + "1,7,0,725BFFFF\n\n");
    WriteAll(SceneUtil::BackgroundBloksSavePath(), Board({"block,2,3,1,E54E4EFF", "", "block,4,4,1,E54E4EFF"}));
    Engine::Log::Capture log;
    Start();
    // The message is evaluated only when the check fails, so the empty list is not indexed on
    // success.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
    ASSERT_EQ(manager->CurrentBlocks().size(), 1u);
    EXPECT_EQ(manager->CurrentBlocks()[0]->TypeIndex, 7);
    EXPECT_EQ(board->GetGridValue(2, 3), 1);
    EXPECT_EQ(board->GetGridValue(4, 4), 1);
}

TEST_F(SaveEdgeTest, BoardRecordsOutsideTheBoardOrWithAnOddValueAreReportedByLine) {
    WriteAll(SceneUtil::DragBlockSavePath(), kTrayHeader + "1,7,0,725BFFFF\n");
    WriteAll(SceneUtil::BackgroundBloksSavePath(),
             Board({"block,8,0,1,E54E4EFF", "block,1,1,1,E54E4EFF", "block,-1,2,0,E54E4EFF", "block,2,2,2,E54E4EFF",
                    "block,3,3,-1,E54E4EFF"}));
    Engine::Log::Capture log;
    Start();
    for (const char* line : {"blocks.csv: line 2", "blocks.csv: line 4", "blocks.csv: line 5", "blocks.csv: line 6"}) {
        bool named = false;
        for (auto& e : log.Errors()) named = named || e.find(line) != std::string::npos;
        EXPECT_TRUE(named) << line;
    }
    // Exactly four: each bad record is reported once and the good one not at all.
    EXPECT_EQ(log.Errors().size(), 4u);
    EXPECT_EQ(board->FilledCount(), 1);  // only the good record is applied
    EXPECT_EQ(board->GetGridValue(1, 1), 1);
    EXPECT_EQ(board->GetGridValue(2, 2), 0);
}

TEST_F(SaveEdgeTest, StoredScoresNearTheTopSaturateInsteadOfWrapping) {
    // 7 below the largest int, so a gain above 7 would overflow. The step starts at the limit
    // itself.
    Engine::PreferenceStore::SetInt("pauseScore", 2147483640);
    Engine::PreferenceStore::SetInt("pauseStep", 2147483647);
    std::vector<std::string> row;
    // Columns 0 to 6 are filled, so a single cell dropped at column 7 completes row 0 and scores.
    for (int c = 0; c < 7; ++c) row.push_back("block,0," + std::to_string(c) + ",1,E54E4EFF");
    WriteAll(SceneUtil::DragBlockSavePath(), kTrayHeader + "0,0,0,725BFFFF\n");  // type 0: a single cell
    WriteAll(SceneUtil::BackgroundBloksSavePath(), Board(row));
    Start();
    ASSERT_EQ(manager->Score(), 2147483640);
    DragTo(manager->CurrentBlocks()[0], 0, 7);
    EXPECT_EQ(board->GetGridValue(0, 0), 0);  // the row was cleared
    EXPECT_EQ(manager->Score(), 2147483647);
    // One more step would wrap to a negative number; the count stays at its limit.
    EXPECT_EQ(manager->Step, 2147483647);
}

TEST_F(SaveEdgeTest, ARestoredGameWithNoPieceThatFitsEndsAtOnce) {
    std::vector<std::string> cells;
    // Leaves 63 filled cells and one hole at (0,0). Rows 1 to 7 are full, but loading does not
    // clear them, or the piece would fit.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            if (!(r == 0 && c == 0)) cells.push_back("block," + std::to_string(r) + "," + std::to_string(c) + ",1,E54E4EFF");
    WriteAll(SceneUtil::DragBlockSavePath(), kTrayHeader + "0,14,0,725BFFFF\n");  // a 3 x 3 square
    WriteAll(SceneUtil::BackgroundBloksSavePath(), Board(cells));
    Engine::PreferenceStore::SetInt("pauseScore", 340);
    Start();
    EXPECT_TRUE(manager->IsGameOver);
    Step();
    EXPECT_TRUE(menu->menuPanel->activeSelf());
    // The restored score reaches the best score without another move being made.
    EXPECT_EQ(Corvane::Repository::Instance().BestScore(), 340);
    world().SendApplicationPause(true);
    EXPECT_FALSE(SceneUtil::isPauseDataExist());  // the finished game is not saved again
}

TEST_F(SaveEdgeTest, APauseBeforeTheGameHasStartedKeepsTheSave) {
    WriteAll(SceneUtil::DragBlockSavePath(), kTrayHeader + "1,7,0,725BFFFF\n");
    WriteAll(SceneUtil::BackgroundBloksSavePath(), Board({"block,5,5,1,E54E4EFF"}));
    Engine::PreferenceStore::SetInt("pauseScore", 100);
    // Build alone leaves the game unstarted and the save unread. Writing at this point would
    // replace the saved game with an empty one; the Step below then starts the scene and loads it.
    Build();
    world().SendApplicationPause(true);  // the window lost focus while the scene was starting
    Step();
    EXPECT_EQ(manager->Score(), 100);
    EXPECT_EQ(board->GetGridValue(5, 5), 1);
    ASSERT_EQ(manager->CurrentBlocks().size(), 1u);
    EXPECT_EQ(manager->CurrentBlocks()[0]->TypeIndex, 7);
}

TEST_F(SaveEdgeTest, AnUnwritableDataFolderIsReportedOnceNotOnEveryPause) {
    fs::create_directories(dataDir);
    // A regular file stands where the data folder should be, so no folder or file can be created
    // below it. The preference store is pointed there too.
    fs::path blocker = dataDir / "blocker";
    std::ofstream(blocker) << "x";
    Engine::Application::SetPersistentDataPath(blocker.string());
    Engine::PreferenceStore::Open(blocker.string());
    Engine::Log::Capture log;
    Start();
    world().SendApplicationPause(true);
    // The first failure may log several errors, so the later rounds are compared with this count
    // and not with 1.
    size_t first = log.Errors().size();
    EXPECT_GE(first, 1u);
    for (int i = 0; i < 5; ++i) {
        // Each round resumes first, so that the next call is a new pause and tries to save again.
        world().SendApplicationPause(false);
        Step();
        world().SendApplicationPause(true);
    }
    EXPECT_EQ(log.Errors().size(), first);
}

TEST_F(SaveEdgeTest, SavesReplaceALinkInTheDataFolderInsteadOfWritingThroughIt) {
    fs::path outside = dataDir / "outside.txt";
    WriteAll(outside.string(), "keep me");
    // A link can only be created in a folder that exists, and no game has made it yet.
    fs::create_directories(fs::path(SceneUtil::DragBlockSavePath()).parent_path());
    fs::create_symlink(outside, SceneUtil::DragBlockSavePath());
    fs::create_symlink(outside, SceneUtil::BackgroundBloksSavePath());
    Start();
    world().SendApplicationPause(true);
    // Opening the save path for writing would follow the link and overwrite this text. Renaming a
    // finished temporary file over the path replaces the link itself.
    EXPECT_EQ(ReadAll(outside.string()), "keep me");
    EXPECT_FALSE(fs::is_symlink(SceneUtil::DragBlockSavePath()));
    EXPECT_FALSE(fs::is_symlink(SceneUtil::BackgroundBloksSavePath()));
    // The header and 64 cells show that a real save took the link's place.
    EXPECT_EQ(Lines(ReadAll(SceneUtil::BackgroundBloksSavePath())).size(), 65u);
}

}  // namespace

namespace {

using Corvane::SceneUtil;
namespace fs = std::filesystem;

// What a kill leaves at each moment of a save, and what the next start makes of it.
class SaveAtomicityTest : public SceneUtilTest {
protected:
    std::string Normal(const std::string& name) { return (dataDir / "normal" / name).string(); }
    // Game A: score 40 and one filled cell, saved by a pause.
    void SaveGameA() {
        // Start comes first because the board and the manager exist only after it. The values
        // differ from those of the later saves, so a test can tell which one was restored.
        Start();
        Fill(3, 3);
        manager->SetScore(40);
        manager->Step = 2;
        world().SendApplicationPause(true);
    }
};

TEST_F(SaveAtomicityTest, APauseSealsBothFilesAndTheKeysInAManifest) {
    SaveGameA();
    auto text = ReadAll(SceneUtil::ManifestSavePath());
    std::string error;
    auto manifest = Corvane::SaveManifest::Parse(text, error);
    ASSERT_TRUE(manifest) << error;
    EXPECT_EQ(manifest->pauseScore, 40);
    EXPECT_EQ(manifest->pauseStep, 2);
    // A seal covers the whole file as it lies on disk, including the byte order mark.
    EXPECT_EQ(manifest->tray, Corvane::FileSeal::Of(ReadAll(SceneUtil::DragBlockSavePath())));
    EXPECT_EQ(manifest->board, Corvane::FileSeal::Of(ReadAll(SceneUtil::BackgroundBloksSavePath())));
    // A completed save leaves no temporary file under its working name.
    for (auto& entry : fs::directory_iterator(dataDir / "normal"))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    Relaunch();
    EXPECT_EQ(manager->Score(), 40);
    EXPECT_FALSE(fs::exists(SceneUtil::ManifestSavePath()));  // restored once, like the board file
}

TEST_F(SaveAtomicityTest, AKillAfterTheManifestIsFinishedByTheNextStart) {
    SaveGameA();
    // Game B is sealed, but the kill came before its two renames.
    Fill(5, 5);
    manager->SetScore(80);
    manager->Step = 3;
    // The same functions as in a real save produce the text, so the seals below match its bytes.
    // The board still holds cell (3,3) from game A, so game B has both cells.
    std::string tray = SceneUtil::ToCSV(SceneUtil::toDataTable(*manager));
    std::string cells = SceneUtil::ToCSV(SceneUtil::toDataTable(*board));
    WriteAll(Normal("dragblocks.csv.tmp-AbC123"), tray);
    WriteAll(Normal("blocks.csv.tmp-dEf456"), cells);
    // A second candidate for the same target. The suffixes say nothing about which is right, so
    // the start has to compare contents with the seal.
    WriteAll(Normal("blocks.csv.tmp-zzzzzz"), "an older leftover");
    // From here the manifest describes game B while the two files under their final names are
    // still those of game A.
    WriteAll(SceneUtil::ManifestSavePath(),
             Corvane::SaveManifest{80, 3, Corvane::FileSeal::Of(tray), Corvane::FileSeal::Of(cells)}.ToJSON());
    Relaunch();
    EXPECT_EQ(manager->Score(), 80);
    EXPECT_EQ(manager->Step, 3);
    EXPECT_EQ(board->GetGridValue(5, 5), 1);
    EXPECT_EQ(board->GetGridValue(3, 3), 1);
    // The leftover that matched no seal is gone as well.
    for (auto& entry : fs::directory_iterator(dataDir / "normal"))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST_F(SaveAtomicityTest, AKillBeforeTheManifestRestoresThePreviousSaveWhole) {
    SaveGameA();
    // The next save had written its keys and a temporary file when the kill came.
    Engine::PreferenceStore::SetInt("pauseScore", 999);
    // Game A's manifest still holds 40 and 2 and still matches both files. It takes precedence
    // over the keys, so 999 and 9 are ignored.
    Engine::PreferenceStore::SetInt("pauseStep", 9);
    Engine::PreferenceStore::Save();
    WriteAll(Normal("dragblocks.csv.tmp-AbC123"), "half a fi");
    Relaunch();
    EXPECT_EQ(manager->Score(), 40);
    EXPECT_EQ(manager->Step, 2);
    EXPECT_EQ(board->GetGridValue(3, 3), 1);
    // The half-written file fits no seal, so it is deleted and not renamed into place.
    EXPECT_FALSE(fs::exists(Normal("dragblocks.csv.tmp-AbC123")));
}

TEST_F(SaveAtomicityTest, PartsThatDoNotBelongTogetherStartAFreshGameAndKeepTheBest) {
    // Each entry spoils one part of a complete save. The first puts in a well-formed board file,
    // so only the seal can show that it belongs to another save.
    const std::vector<std::pair<const char*, std::function<void()>>> damages{
        {"board from another save", [&] { WriteAll(SceneUtil::BackgroundBloksSavePath(), kBoardHeader + "block,0,0,1,E54E4EFF\n"); }},
        {"empty tray file", [&] { WriteAll(SceneUtil::DragBlockSavePath(), ""); }},
        {"missing tray file", [&] { fs::remove(SceneUtil::DragBlockSavePath()); }},
        {"manifest cut short", [&] { WriteAll(SceneUtil::ManifestSavePath(), "{\"pauseScore\": 4"); }},
    };
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        // SaveGameA starts a scene itself, so the one from the previous case has to go first.
        Engine::World::Reset();
        Corvane::Repository::ResetInstance();
        // Set after the repository is dropped, so the next instance reads 500. Game A's 40 is
        // lower and cannot replace it.
        Engine::PreferenceStore::SetInt("BestScore", 500);
        SaveGameA();
        damage();
        Engine::Log::Capture log;
        Relaunch();
        // One message for the save as a whole, whichever part was damaged.
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("damaged"), std::string::npos) << log.Errors()[0];
        EXPECT_EQ(manager->Score(), 0);
        EXPECT_EQ(manager->Step, 0);
        EXPECT_EQ(board->FilledCount(), 0);
        EXPECT_EQ(Corvane::Repository::Instance().BestScore(), 500);
        // The damaged save is removed, so the next start does not stumble over it again.
        EXPECT_FALSE(SceneUtil::isPauseDataExist());
        EXPECT_FALSE(fs::exists(SceneUtil::ManifestSavePath()));
    }
}

TEST_F(SaveAtomicityTest, AnEmptyBoardFileWithoutAManifestIsDamageNotAnEmptyGame) {
    Engine::PreferenceStore::SetInt("pauseScore", 300);
    WriteAll(SceneUtil::DragBlockSavePath(), kTrayHeader + "1,7,0,725BFFFF\n");
    // Without a manifest there is no seal to compare, but a saved board has at least its header,
    // so a file of zero bytes counts as damage.
    WriteAll(SceneUtil::BackgroundBloksSavePath(), "");
    Engine::Log::Capture log;
    Start();
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("blocks.csv is empty"), std::string::npos);
    // Unlike a board with one short line, this drops the stored score and the readable tray too:
    // the game starts at 0 with three fresh pieces.
    EXPECT_EQ(manager->Score(), 0);
    EXPECT_EQ(manager->CurrentBlocks().size(), 3u);
}

}  // namespace
