/*
 * Loads the real block puzzle scene and checks it as a player meets it: layout, dragging, sounds,
 * the pause and game over dialogs and keyboard play. Layout tests measure objects in world or
 * screen space, while play tests read positions from the state dump, turn them into mouse input
 * and step frames so that the scene reacts. The keyboard fixture builds on the same loaded scene
 * and compares its results with a pointer drag. Input is queued first and takes effect in the next
 * step, so presses, moves and releases need a step between them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "block/BlockKeyboard.h"
#include "block/GameManager.h"
#include "block/InputController.h"
#include "block/MenuManager.h"
#include "block/PauseMenu.h"
#include "block/Repository.h"
#include "content/AssetDatabase.h"
#include "platform/core/Audio.h"
#include "platform/core/Camera.h"
#include "platform/core/Haptics.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/StateDump.h"
#include "scenes/Scenes.h"
#include "services/SettingRepository.h"
#include "support/PresentationFixture.h"

namespace {

using Corvane::Block;

// Gives each test a loaded scene with its manager and camera. The scenes are registered before the
// load because it looks one up by name. A failed ASSERT in SetUp() keeps the test body from
// running with null pointers.
class BlockPuzzleSceneTest : public Testing::PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        Corvane::RegisterAllScenes();
        world().LoadSceneImmediate("BlockPuzzleScene");
        Step();
        manager = world().FindObjectOfType<Corvane::GameManager>();
        camera = Engine::Camera::main();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(camera, nullptr);
    }
    // The world box covered by the piece's sub-blocks.
    static Engine::Rect Bounds(const Block& piece) {
        // A sub-block's local position is its centre, so half a size either way gives its corners.
        // TransformPoint then applies the piece's current position and scale, which makes the box
        // right both for a small piece in the tray and for a full-size one being dragged.
        float half = piece.SubBlockSize / 2;
        // Starts inside out so that the first sub-block replaces every edge. The right and top
        // edges are gathered in x1 and y1, and the width and height are derived from them at the
        // end; a piece without sub-blocks would keep a negative size.
        Engine::Rect r{1e9f, 1e9f, -2e9f, -2e9f};
        float x1 = -1e9f, y1 = -1e9f;
        for (auto* sub : piece.subBlocks) {
            Engine::Vector3 lo = piece.transform().TransformPoint(sub->transform.localPosition - Engine::Vector3{half, half, 0});
            Engine::Vector3 hi = piece.transform().TransformPoint(sub->transform.localPosition + Engine::Vector3{half, half, 0});
            r.x = std::min(r.x, lo.x);
            r.y = std::min(r.y, lo.y);
            x1 = std::max(x1, hi.x);
            y1 = std::max(y1, hi.y);
        }
        r.width = x1 - r.x;
        r.height = y1 - r.y;
        return r;
    }
    Corvane::GameManager* manager = nullptr;
    Engine::Camera* camera = nullptr;
};

TEST_F(BlockPuzzleSceneTest, EveryPieceRestsInsideItsSlotAndRidesAboveTheFingerWhenDragged) {
    Engine::Rect view = camera->ViewRect();
    auto* board = manager->backgroundManager;
    // Takes the board's position as the middle of the grid: four pitches down is half of its eight
    // rows.
    float boardBottom = board->transform().position().y - board->Pitch() * 4;
    for (int type = 0; type < Corvane::BlockConstants::BlockTypeCount(); ++type)
        for (int turns = 0; turns < 4; ++turns)
            for (int slot = 0; slot < 3; ++slot) {
                SCOPED_TRACE("type " + std::to_string(type) + " turned " + std::to_string(turns) + " in slot " +
                             std::to_string(slot));
                Block* piece = manager->GenerateBlock(slot, type, turns, Engine::Color::White());
                manager->PositionSingleBlock(piece, slot);
                Engine::Rect rest = Bounds(*piece);
                // Three slots side by side, centred on x = 0: they begin at -1.5, -0.5 and 0.5
                // spacings, so the middle one runs from -0.5 to 0.5.
                float slotLeft = manager->horizontalSpacing * (static_cast<float>(slot) - 1.5f);
                // An outer slot may reach past the edge of the screen, so the tighter of slot and
                // view counts on each side.
                EXPECT_GE(rest.x, std::max(slotLeft, view.x));
                EXPECT_LE(rest.x + rest.width, std::min(slotLeft + manager->horizontalSpacing, view.x + view.width));
                EXPECT_LT(rest.y + rest.height, boardBottom);
                EXPECT_GT(rest.y, view.y);
                // Dragged: full size, centred touchOffsetY above the finger at the origin.
                piece->transform().localScale = {1, 1, 1};
                piece->transform().SetPosition({0, manager->touchOffsetY, 0});
                // The finger is at y = 0, so the lowest edge of even the tallest piece has to stay
                // more than 0.3 above it to remain visible.
                EXPECT_GT(Bounds(*piece).y, 0.3f);
                // No frame is stepped inside these loops, so the piece is switched off at once
                // before the next one takes its place.
                piece->gameObject()->SetActive(false);
                Engine::Destroy(piece->gameObject());
            }
}

TEST_F(BlockPuzzleSceneTest, TheBoardAndItsFrameFitTheScreenUnderTheScore) {
    Engine::Rect view = camera->ViewRect();
    auto* board = manager->backgroundManager;
    ASSERT_NE(board->backgroundObj, nullptr);
    auto* frame = board->backgroundObj->GetComponent<Engine::SpriteRenderer>();
    Engine::Rect box = frame->bounds();
    EXPECT_GE(box.x, view.x);
    EXPECT_LE(box.x + box.width, view.x + view.width);
    // Cell (0, 0) is the top-left one. Its centre is converted to world space, and half a cell to
    // the left of it is the outer edge of the grid.
    Engine::Vector3 topLeft = board->transform().TransformPoint({board->CellLocalCentre(0, 0).x, board->CellLocalCentre(0, 0).y, 0});
    EXPECT_GT(topLeft.x - board->gridBlockSize / 2, box.x);
    auto* score = world().Find("ScoreText")->GetComponent<Engine::RectTransform>();
    Engine::Rect scoreBox = score->ScreenRect();
    // The score is laid out in screen space and the frame in world space, so the frame's top is
    // converted first. The score's lower edge may dip up to 8 screen units below that top.
    EXPECT_GT(scoreBox.y, camera->WorldToScreenPoint({0, box.y + box.height, 0}).y - 8);
}

TEST_F(BlockPuzzleSceneTest, StateSectionDescribesTheTrayAndTheBoard) {
    nlohmann::json state = Engine::CollectState();
    ASSERT_TRUE(state.contains("block"));
    const auto& block = state["block"];
    EXPECT_EQ(block["score"], 0);
    EXPECT_EQ(block["isGameOver"], false);
    EXPECT_EQ(block["board"]["rows"], 8);
    EXPECT_EQ(block["board"]["values"][7][7], 0);
    ASSERT_EQ(block["tray"].size(), 3u);
    EXPECT_EQ(block["tray"][0]["color"], "E54E4EFF");
    // Pressing at "screen" and moving to cellScreen − dragAnchorOffset puts the top-left cell there.
    const auto& piece = block["tray"][1];
    auto cell = block["board"]["cellScreen"][3][2];
    Engine::Vector2 press{piece["screen"][0].get<float>(), piece["screen"][1].get<float>()};
    // The offset leads from the finger to the centre of the piece's top-left cell, so it is
    // subtracted from the target: for a cell at x = 100 and an offset of -20, the finger goes to
    // 120.
    Engine::Vector2 finger{cell[0].get<float>() - piece["dragAnchorOffset"][0].get<float>(),
                           cell[1].get<float>() - piece["dragAnchorOffset"][1].get<float>()};
    // The dump counts y downwards and the mouse counts it upwards: a dumped y of 0 becomes 812,
    // and 800 becomes 12.
    auto toScreen = [](Engine::Vector2 window) { return Engine::Vector2{window.x, 812 - window.y}; };
    MouseDown(toScreen(press));
    Step();
    Queue([&] { Engine::Input::SetMousePosition(toScreen(finger)); });
    Step();
    // Row first, then column, as in cellScreen[3][2].
    EXPECT_EQ(manager->LastSelectGridPos, (Corvane::GridIndex{3, 2}));
    EXPECT_FALSE(manager->backgroundManager->selectedGridIndices.empty());
}

TEST_F(BlockPuzzleSceneTest, PickUpDropClearAndGameOverAreHeardThroughTheSwitches) {
    auto recording = std::make_unique<Engine::RecordingAudio>();
    // Set() takes over the recorder, so a plain pointer is kept for reading it afterwards.
    Engine::RecordingAudio* audio = recording.get();
    Engine::Audio::Set(std::move(recording));
    auto haptics = std::make_unique<Engine::RecordingHaptics>();
    Engine::RecordingHaptics* vibrations = haptics.get();
    Engine::Haptics::Set(std::move(haptics));

    nlohmann::json block = Engine::CollectState()["block"];
    const auto& piece = block["tray"][1];
    auto cell = block["board"]["cellScreen"][3][2];
    auto toScreen = [](float x, float y) { return Engine::Vector2{x, 812 - y}; };
    Engine::Vector2 finger = toScreen(cell[0].get<float>() - piece["dragAnchorOffset"][0].get<float>(),
                                      cell[1].get<float>() - piece["dragAnchorOffset"][1].get<float>());
    MouseDown(toScreen(piece["screen"][0].get<float>(), piece["screen"][1].get<float>()));
    Step();
    Queue([&] { Engine::Input::SetMousePosition(finger); });
    Step();
    MouseUp(finger);
    Step();
    // This member counts placed pieces and is not the fixture's Step(). Had the drop been refused,
    // it would still be 0 and the clip list below would mean nothing.
    ASSERT_EQ(manager->Step, 1);
    EXPECT_EQ(audio->ClipNames(), (std::vector<std::string>{"pop_soft", "block_place"}));

    // Raised directly, so the reaction is tested without filling a row first.
    Corvane::GameManager::OnLinesClear.Raise(2);
    EXPECT_EQ(audio->ClipNames().back(), "line_clear");
    // The whole list is compared, so this also shows that picking up and dropping caused no
    // vibration.
    EXPECT_EQ(vibrations->vibrations, std::vector<int>{30});
    const Corvane::SettingSO* sound = Corvane::AssetDatabase::Instance().FindSetting("sound");
    Corvane::SettingRepository::Instance().SetSettingEnable(sound, false);
    Corvane::GameManager::OnBlockGameOver.Raise();
    EXPECT_EQ(audio->ClipNames().back(), "game_over");
    // With sound switched off the clip is still played, but muted; that is why it shows up in the
    // recording at all.
    EXPECT_TRUE(audio->plays().back().mute);
    // The recorders are installed globally. They are removed after the last check that reads them,
    // so that the next test does not inherit them.
    Engine::Audio::ResetForTests();
    Engine::Haptics::ResetForTests();
}

TEST_F(BlockPuzzleSceneTest, PauseButtonOpensTheDialogWhichSavesAndResumesOrRestarts) {
    // Counts an object as hidden when it does not exist or when one of its parents is inactive.
    auto shown = [&](const char* name) {
        auto* o = world().Find(name);
        return o && o->activeInHierarchy();
    };
    EXPECT_FALSE(shown("PauseDialog"));
    // A score other than zero tells resuming, which keeps it, from restarting, which clears it.
    manager->SetScore(40);
    ClickObject("PauseButton");
    ASSERT_TRUE(shown("PauseDialog"));
    StepSeconds(0.3f);  // the panel pops in
    // Opening the dialog is what saves; no button in it has been pressed yet.
    EXPECT_TRUE(std::filesystem::exists(dataDir / "normal" / "blocks.csv"));
    EXPECT_EQ(Engine::PreferenceStore::GetInt("pauseScore"), 40);
    ClickObject("PauseResumeButton");
    EXPECT_FALSE(shown("PauseDialog"));
    EXPECT_EQ(manager->Score(), 40);

    ClickObject("PauseButton");
    StepSeconds(0.3f);
    ClickObject("PauseRestartButton");
    StepSeconds(0.3f);  // the question pops in
    ClickObject("PauseConfirmButton");
    EXPECT_FALSE(shown("PauseDialog"));
    EXPECT_EQ(manager->Score(), 0);
    EXPECT_FALSE(shown("GameOverPanel"));

    // Game over: the end panel waits a moment, and the pause no longer opens.
    manager->OnGameOver();
    Step();
    EXPECT_FALSE(shown("GameOverPanel"));
    // The end panel is not up yet, so it is the finished game itself, and not a panel in the way,
    // that keeps the dialog closed.
    ClickObject("PauseButton");
    EXPECT_FALSE(shown("PauseDialog"));
    StepSeconds(1);
    EXPECT_TRUE(shown("GameOverPanel"));
    EXPECT_EQ(Engine::CollectState()["gameOverReason"], "No piece fits");
    auto* menu = world().FindObjectOfType<Corvane::MenuManager>();
    EXPECT_EQ(menu->reason->text, "No piece fits");
    EXPECT_FALSE(menu->reason->wrap);
    ClickObject("RestartButton");
    EXPECT_FALSE(shown("GameOverPanel"));
    // The reason is part of the dump only while the game is over, so a restart has to remove the
    // key and not just empty it.
    EXPECT_FALSE(Engine::CollectState().contains("gameOverReason"));
}

TEST_F(BlockPuzzleSceneTest, TheFrameIsCentredOnTheGridAndItsCornerCellsSitInTheWell) {
    auto* board = manager->backgroundManager;
    auto* frame = board->backgroundObj->GetComponent<Engine::SpriteRenderer>();
    const Engine::Rect box = frame->bounds();
    const Engine::Vector3 first = board->transform().TransformPoint({board->CellLocalCentre(0, 0).x, board->CellLocalCentre(0, 0).y, 0});
    const Engine::Vector3 last = board->transform().TransformPoint({board->CellLocalCentre(7, 7).x, board->CellLocalCentre(7, 7).y, 0});
    // The midpoint between two opposite corner cells is the centre of the grid, whatever the cell
    // size or gap.
    EXPECT_NEAR(box.x + box.width / 2, (first.x + last.x) / 2, 1e-4f);
    EXPECT_NEAR(box.y + box.height / 2, (first.y + last.y) / 2, 1e-4f);
    // The frame's well starts 22 of its border's 40 picture pixels in; the corner cells start
    // further in than that.
    const auto& sprite = *frame->sprite;
    // Converts the border from picture pixels to world units: world width over picture width gives
    // the size of one pixel, then the object's scale and the border's own scale apply. At 0.01
    // units a pixel and both scales 1, a border of 40 is 0.4 wide and the well starts 0.22 in.
    const float border = sprite.border[0] * sprite.worldSize.x / static_cast<float>(sprite.image->width) *
                         board->backgroundObj->transform.lossyScale().x * frame->borderScale;
    const float wellStart = box.x + border * 22 / 40;
    EXPECT_GT(first.x - board->gridBlockSize / 2, wellStart);
}

}  // namespace

// Keyboard play rides the drag's own steps: the same preview as a drag to the same cell, the same
// fit test and refusal on Return, and Escape puts the piece back before it means the pause.
class BlockKeyboardTest : public BlockPuzzleSceneTest {
protected:
    void SetUp() override {
        BlockPuzzleSceneTest::SetUp();
        keys = world().FindObjectOfType<Corvane::BlockKeyboard>();
        pause = world().FindObjectOfType<Corvane::PauseMenu>();
        ASSERT_NE(keys, nullptr);
        ASSERT_NE(pause, nullptr);
    }
    // The release is only queued and takes effect with the next step. A repeated key therefore
    // goes up before it goes down again, and each call counts as a fresh press.
    void Key(Engine::KeyCode key) {
        Queue([key] { Engine::Input::PressKey(key); });
        Step();
        Queue([key] { Engine::Input::ReleaseKey(key); });
    }
    void Keys(Engine::KeyCode key, int times) {
        for (int i = 0; i < times; ++i) Key(key);
    }
    // A set, so two previews compare equal whatever order their cells were added in.
    std::set<Corvane::GridIndex> Preview() const {
        const auto& cells = manager->backgroundManager->selectedGridIndices;
        return {cells.begin(), cells.end()};
    }
    Corvane::BlockKeyboard* keys = nullptr;
    Corvane::PauseMenu* pause = nullptr;
};

TEST_F(BlockKeyboardTest, KeysShowTheDragsPreviewAndDropThroughItsRules) {
    using Engine::KeyCode;
    auto* board = manager->backgroundManager;
    Block* piece = manager->CurrentBlocks()[1];
    const Engine::Vector3 slot = piece->transform().position();
    // The piece's top-left cell goes here. The loop below leaves a gap under each filled cell of
    // the piece's top row: a top row of 1 0 1 leaves columns 2 and 4 empty and fills column 3.
    // Columns left of the piece are tested first, so CellValue is never asked for a negative
    // column.
    const int row = 3, column = 2;
    // Row 3 filled except under the piece's top matrix row: dropping there completes it.
    for (int c = 0; c < board->gridColumnSize; ++c)
        if (c < column || c >= column + piece->GetColumnLength() || piece->CellValue(0, c - column) != 1)
            board->SetGridValue(row, c, 1);

    // A pointer drag to (3, 2), released off the board: the preview it showed, and back to the tray.
    nlohmann::json block = Engine::CollectState()["block"];
    auto toScreen = [](float x, float y) { return Engine::Vector2{x, 812 - y}; };
    auto cell = block["board"]["cellScreen"][row][column];
    const auto& tray = block["tray"][1];
    MouseDown(toScreen(tray["screen"][0].get<float>(), tray["screen"][1].get<float>()));
    Step();
    Queue([&] {
        Engine::Input::SetMousePosition(toScreen(cell[0].get<float>() - tray["dragAnchorOffset"][0].get<float>(),
                                                 cell[1].get<float>() - tray["dragAnchorOffset"][1].get<float>()));
    });
    Step();
    // Copied now, because the preview is gone once the pointer leaves the board.
    const std::set<Corvane::GridIndex> dragged = Preview();
    ASSERT_EQ(dragged.count({row, 7}), 1u);  // the completed row is tinted whole
    // The move off the board gets a frame of its own, so the release finds no target cell and the
    // filled row stays as it is for the keyboard part.
    Queue([] { Engine::Input::SetMousePosition({5, 5}); });
    Step();
    MouseUp({5, 5});
    Step();
    ASSERT_EQ(manager->Step, 0);
    ASSERT_EQ(piece->CurrentState, Block::BlockState::Idle);

    Key(KeyCode::Alpha2);
    ASSERT_EQ(keys->Picked(), piece);
    EXPECT_EQ(manager->inputController->DraggingBlock, piece);
    // The first pick of a game starts in the top-left corner, so the moves below are plain row and
    // column counts.
    EXPECT_EQ(keys->Cell(), (Corvane::GridIndex{0, 0}));
    Keys(KeyCode::Left, 2);  // kept on the board
    EXPECT_EQ(keys->Cell(), (Corvane::GridIndex{0, 0}));
    Keys(KeyCode::Down, row);
    Keys(KeyCode::Right, column);
    ASSERT_EQ(keys->Cell(), (Corvane::GridIndex{row, column}));
    EXPECT_TRUE(keys->Fits());
    // Same target cell, so the keyboard has to tint the completed row just as the drag did.
    EXPECT_EQ(Preview(), dragged);

    // Escape: back in the slot, preview gone, no pause; then Escape means the pause again.
    Key(KeyCode::Escape);
    EXPECT_EQ(keys->Picked(), nullptr);
    EXPECT_EQ(manager->inputController->DraggingBlock, nullptr);
    EXPECT_EQ(piece->CurrentState, Block::BlockState::Idle);
    EXPECT_EQ(piece->transform().position(), slot);
    EXPECT_TRUE(Preview().empty());
    EXPECT_FALSE(pause->IsShown());

    // Return where the piece overlaps a filled cell: refused, back to the tray, nothing placed.
    Key(KeyCode::Alpha2);
    // A new pick starts from the cell where the last one was left, not from the corner.
    ASSERT_EQ(keys->Cell(), (Corvane::GridIndex{row, column}));
    Keys(KeyCode::Up, 1);
    // Finds the first filled cell of the piece's top row, so that the cell blocked below is one
    // the piece really needs. With a top row of 0 1 and the piece moved up to (2, 2), that is (2,
    // 3).
    int first = 0;
    while (piece->CellValue(0, first) != 1) ++first;
    board->SetGridValue(row - 1, column + first, 1);
    EXPECT_FALSE(keys->Fits());
    Key(KeyCode::Return);
    EXPECT_EQ(manager->Step, 0);
    EXPECT_EQ(keys->Picked(), nullptr);
    EXPECT_EQ(piece->CurrentState, Block::BlockState::Idle);
    EXPECT_EQ(piece->transform().position(), slot);
    // The obstacle is removed again so that it does not affect the drop that follows.
    board->SetGridValue(row - 1, column + first, 0);
    Key(KeyCode::Alpha2);
    // The refused drop left the cursor at (2, 2), so one step down returns to the gap in row 3.
    Keys(KeyCode::Down, 1);

    // Return where it fits: placed through the drop, the row cleared and paid.
    ASSERT_EQ(keys->Cell(), (Corvane::GridIndex{row, column}));
    Key(KeyCode::Return);
    EXPECT_EQ(keys->Picked(), nullptr);
    EXPECT_EQ(manager->Step, 1);
    // Leaves time for the clearing to finish before the score and the rows are read.
    StepSeconds(1.5f);
    EXPECT_EQ(manager->Score(), 20);
    EXPECT_EQ(board->GetFilledRows(), std::vector<int>{});

    Key(KeyCode::Escape);
    EXPECT_TRUE(pause->IsShown());
    Key(KeyCode::Alpha1);  // the paused board takes no piece
    // The same kind of key picked up a piece before, so only the open pause can be what stops it.
    EXPECT_EQ(keys->Picked(), nullptr);
}
