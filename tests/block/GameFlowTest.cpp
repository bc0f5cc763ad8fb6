/*
 * Plays the game frame by frame with simulated mouse input: press a tray piece, drag it, let go,
 * then check board, tray, score and effects. A drag updates the preview; a drop that fits fills
 * cells, clears full lines and scores them, and an emptied tray is refilled. After a clear the
 * piece stays held until the effects end, so a test must let time pass before the next drag. The
 * best score lives in a shared repository backed by the preference store and reaches its labels
 * through LiveData, which has its own test at the end.
 */
#include <gtest/gtest.h>

#include <map>

#include "BlockGameFixture.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/UI.h"

namespace {

using Corvane::Block;
using Engine::TouchPhase;

class GameFlowTest : public Testing::BlockGameFixture {};

std::string Hex(const Block* piece) { return Corvane::ColorToRGBAHex(piece->GetBlockColor()); }

TEST_F(GameFlowTest, StartFillsTheTrayWithTheFirstPaletteColoursInSlots) {
    // Builds the objects and runs one frame, in which the manager starts and fills the tray.
    Start();
    ASSERT_EQ(manager->CurrentBlocks().size(), 3u);
    const char* colours[] = {"E54E4EFF", "25AD49FF", "FFDC54FF"};
    for (int i = 0; i < 3; ++i) {
        Block* piece = manager->CurrentBlocks()[static_cast<size_t>(i)];
        EXPECT_EQ(piece->PlacementIndex, i);
        EXPECT_EQ(piece->gameObject()->name, "block_" + std::to_string(i));
        EXPECT_EQ(Hex(piece), colours[i]);
        EXPECT_EQ(piece->transform().parent(), &tray->transform);
        // Slots are 1.6 apart around the tray's centre: -1.6, 0 and 1.6.
        EXPECT_FLOAT_EQ(piece->transform().position().x, 1.6f * static_cast<float>(i) - 1.6f);
        EXPECT_FLOAT_EQ(piece->transform().position().y, -4.f);
        EXPECT_FLOAT_EQ(piece->transform().localScale.x, 0.4f);
        EXPECT_EQ(piece->CurrentState, Block::BlockState::Idle);
    }
    // Three colours are used up by now, so this call gives the fourth palette entry: colours are
    // handed out in order.
    EXPECT_EQ(manager->GetRandomMaterialDesignColor(), Engine::Color::Hex(0x00DBD2));
}

TEST_F(GameFlowTest, ShapeDrawFollowsTheTableWeights) {
    Corvane::DiffcultyController draw;
    std::map<int, int> seen;
    const int n = 65000;
    for (int i = 0; i < n; ++i) ++seen[draw.Roll(0, 0)];
    EXPECT_EQ(seen.count(4), 0u);
    // The weights of the three groups add up to 65. Five shapes share 50 of them, so each comes up
    // in about 15.4% of the draws. The tolerances are several standard deviations wide at 65000
    // draws, so chance alone hardly fails the test.
    for (int t : {2, 3, 7, 14, 15}) EXPECT_NEAR(seen[t] / double(n), 50.0 / 65 / 5, 0.01) << t;
    for (int t : {1, 6, 8, 11, 12, 13}) EXPECT_NEAR(seen[t] / double(n), 10.0 / 65 / 6, 0.005) << t;
    for (int t : {0, 9, 10, 16}) EXPECT_NEAR(seen[t] / double(n), 5.0 / 65 / 6, 0.004) << t;
    // Shape 5 comes up twice as often as each of the four above. They take four sixths of the
    // weight 5 and it takes the other two, which is 10 / 65 / 6, or about 2.6%.
    EXPECT_NEAR(seen[5] / double(n), 10.0 / 65 / 6, 0.004);

    // An entry of weight 0 must not be drawn, wherever it stands in the table.
    draw.TableArray = {{0, {1}}, {3, {2}}, {0, {3}}};
    for (int i = 0; i < 200; ++i) EXPECT_EQ(draw.Roll(0, 0), 2);
    // With no weight at all there is nothing to choose by, and the first entry is the answer. A
    // lookup beyond the total weight ends there too.
    draw.TableArray = {{0, {8}}, {0, {9}}};
    for (int i = 0; i < 50; ++i) EXPECT_EQ(draw.Roll(0, 0), 8);
    EXPECT_EQ(&draw.LookUpTableValue(1000), &draw.TableArray[0]);
}

TEST_F(GameFlowTest, GenerateBlockTurnsModuloFourAndRestsAtTheTrayScale) {
    Start();
    Block* piece = manager->GenerateBlock(2, 4, 5, Engine::Color::Hex(0x116DFF));
    EXPECT_EQ(piece->RotateCount, 1);
    // Shape 4 is a line of five, and 5 turns come to one, so it stands five rows high.
    EXPECT_EQ(piece->GetRowLength(), 5);
    EXPECT_EQ(piece->gameObject()->name, "block_2");
    EXPECT_EQ(piece->subBlocks.size(), 5u);
    EXPECT_EQ(piece->hitArea->size.x, 1.76f);
    EXPECT_EQ(piece->transform().localScale, (Engine::Vector3{0.4f, 0.4f, 1}));
}

TEST_F(GameFlowTest, DragShowsThePreviewWhereTheDropPlacesThePiece) {
    Start();
    // Replaces the randomly drawn pieces, so that the cells to expect are known.
    SetTray({{7, 0}, {0, 0}, {0, 0}});
    Block* square = manager->CurrentBlocks()[0];
    DragTo(square, 2, 3, false);
    EXPECT_EQ(input->DraggingBlock, square);
    EXPECT_EQ(square->CurrentState, Block::BlockState::Dragging);
    EXPECT_EQ(square->transform().localScale, (Engine::Vector3{1, 1, 1}));
    EXPECT_EQ(manager->LastSelectGridPos, (Corvane::GridIndex{2, 3}));
    // Copied before the drop, which empties the list on the board.
    auto preview = board->selectedGridIndices;
    EXPECT_EQ(preview, (std::vector<Corvane::GridIndex>{{2, 3}, {2, 4}, {3, 3}, {3, 4}}));
    EXPECT_FLOAT_EQ(board->GetGridBlock(2, 3)->ShownColor().a, 0.5f);

    // Read before the release, since the piece is destroyed once it is placed.
    Engine::Color colour = square->GetBlockColor();
    Touch(TouchPhase::Ended, {});
    Step();  // the placed piece is gone after this frame
    EXPECT_TRUE(board->selectedGridIndices.empty());
    EXPECT_EQ(manager->Step, 1);
    for (auto [r, c] : preview) EXPECT_EQ(board->GetGridValue(r, c), 1);
    EXPECT_EQ(board->FilledCount(), 4);
    EXPECT_EQ(board->GetColor(2, 3), colour);
    EXPECT_EQ(manager->CurrentBlocks().size(), 2u);
    EXPECT_EQ(input->DraggingBlock, nullptr);
    EXPECT_EQ(manager->Score(), 0);  // placing alone scores nothing
}

TEST_F(GameFlowTest, ADropThatDoesNotFitGoesBackToItsSlot) {
    Start();
    SetTray({{7, 0}, {0, 0}, {0, 0}});
    Fill(5, 5);
    Block* square = manager->CurrentBlocks()[0];
    Engine::Vector3 slot = square->transform().position();
    DragTo(square, 4, 4);  // would cover (5, 5)
    EXPECT_EQ(manager->Step, 0);
    EXPECT_EQ(board->FilledCount(), 1);
    EXPECT_EQ(square->CurrentState, Block::BlockState::Idle);
    // The piece is back in its slot within the frame of the release, with no time needed for a way
    // back.
    EXPECT_EQ(square->transform().position(), slot);
    EXPECT_FLOAT_EQ(square->transform().localScale.x, 0.4f);
    EXPECT_EQ(input->DraggingBlock, nullptr);
    DragTo(square, 0, 12);  // off the board to the right
    EXPECT_EQ(manager->Step, 0);
    EXPECT_EQ(square->transform().position(), slot);
}

TEST_F(GameFlowTest, AnchorOnTheLastPreviewCellShowsNothingUntilItMoves) {
    Start();
    SetTray({{0, 0}, {0, 0}, {0, 0}});
    Fill(0, 0);
    Block* first = manager->CurrentBlocks()[0];
    DragTo(first, 3, 3, false);
    Touch(TouchPhase::Ended, {});  // over (3, 3): placed
    Step();
    // The placed piece has left the list, so index 0 is now the next one.
    Block* second = manager->CurrentBlocks()[0];
    DragTo(second, 3, 3, false);  // same anchor again: the filled cell shows no preview
    EXPECT_TRUE(board->selectedGridIndices.empty());
    // This cell is free and the anchor has changed, so a preview appears again.
    DragTo(second, 4, 3, false);
    EXPECT_FALSE(board->selectedGridIndices.empty());
}

TEST_F(GameFlowTest, RowAndColumnClearedTogetherScoreFortyAndUseTwoPooledEffects) {
    Start();
    SetTray({{0, 0}, {0, 0}, {7, 0}});
    // Row 1 and column 6 will lack only their crossing at (1, 6), where the single goes. The extra
    // cell at (7, 0) lies in neither and must survive the clear.
    for (int c = 0; c < 8; ++c)
        if (c != 6) Fill(1, c);
    for (int r = 0; r < 8; ++r)
        if (r != 1) Fill(r, 6);
    Fill(7, 0);
    Block* single = manager->CurrentBlocks()[0];
    DragTo(single, 1, 6, false);
    EXPECT_EQ(board->selectedGridIndices.size(), 8u);  // the row only
    // The point given here is the world origin, not the cell, and the drop still counts at (1, 6):
    // placement follows the last dragged position.
    Touch(TouchPhase::Ended, {});
    Step();
    // Two lines at 20 each; the single row cleared later adds another 20.
    EXPECT_EQ(manager->Score(), 40);
    EXPECT_EQ(board->GetGridValue(1, 6), 0);
    EXPECT_EQ(board->FilledCount(), 1);
    EXPECT_FALSE(single->gameObject()->activeSelf());
    EXPECT_EQ(input->DraggingBlock, single);  // held until the effects end
    auto effects = world().FindObjectsOfType<Corvane::EffectController>();
    ASSERT_EQ(effects.size(), 2u);
    // There is one effect for each line, the row's first. A column uses the same effect turned by
    // 90 degrees.
    EXPECT_EQ(effects[0]->effect->transform.rotation(), 0.f);
    EXPECT_EQ(effects[1]->effect->transform.rotation(), 90.f);
    // The centre of row 1 is at 2.4 - 0.2 - 0.6 = 1.6 and its effect sits at 1.62. The centre of
    // column 6 is at 1.4 and its effect sits at 1.38.
    EXPECT_NEAR(effects[0]->transform().localPosition.y, 0.6f * 4 - 0.2f - 0.6f + 0.02f, 1e-5);
    EXPECT_NEAR(effects[1]->transform().localPosition.x, 0.2f - 2.4f + 0.6f * 6 - 0.02f, 1e-5);
    EXPECT_EQ(effects[0]->transform().parent(), &board->transform());
    // The piece is only switched off while the effects run, so its colour can still be read.
    EXPECT_EQ(effects[0]->Background ? effects[0]->Background->color : Engine::Color{}, single->GetBlockColor());

    // A press during the clear starts nothing.
    Block* other = manager->CurrentBlocks()[0];
    Touch(TouchPhase::Began, other->transform().position());
    Step();
    EXPECT_EQ(other->CurrentState, Block::BlockState::Idle);
    // Lets the button up again, so that the later drag begins with a new press.
    Touch(TouchPhase::Ended, other->transform().position());
    Step();

    // Long enough for both effects to end, which frees the input and returns them to the pool.
    StepSeconds(0.6f);
    EXPECT_EQ(input->DraggingBlock, nullptr);
    EXPECT_EQ(pool->PooledCount(Corvane::GameManager::KEY_EFFECT), 2u);
    EXPECT_EQ(manager->CurrentBlocks().size(), 2u);

    // The next clear reuses the pooled effects, oldest first.
    for (int c = 0; c < 8; ++c)
        if (c != 3) Fill(5, c);
    DragTo(manager->CurrentBlocks()[0], 5, 3);
    EXPECT_EQ(manager->Score(), 60);
    // Inactive objects are counted too, so a third effect made in place of a reused one would show
    // up here.
    EXPECT_EQ(world().FindObjectsOfType<Corvane::EffectController>(true).size(), 2u);
    EXPECT_EQ(pool->PooledCount(Corvane::GameManager::KEY_EFFECT), 1u);
    EXPECT_TRUE(effects[0]->gameObject()->activeSelf());
    EXPECT_EQ(effects[0]->effect->transform.rotation(), 0.f);
    StepSeconds(0.6f);
    EXPECT_EQ(pool->PooledCount(Corvane::GameManager::KEY_EFFECT), 2u);
}

TEST_F(GameFlowTest, TheLastTrayPieceRefillsBeforeTheGameOverTest) {
    Start();
    // With one piece in the tray, placing it empties the tray and brings on a draw of three.
    SetTray({{0, 0}});
    // Everything filled but a 3 × 3 hole at the top left and one spare cell.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            if (r > 2 || c > 2) Fill(r, c);
    board->SetGridValue(7, 7, 0);
    int colourBefore = manager->colorIndex;
    // Row 7 and column 7 lack only this cell, so the drop also completes both.
    DragTo(manager->CurrentBlocks()[0], 7, 7);
    EXPECT_EQ(manager->CurrentBlocks().size(), 3u);
    // Each drawn piece takes one colour, so a refill moves the index by 3.
    EXPECT_EQ(manager->colorIndex, colourBefore + 3);
    // The fresh pieces fit the hole (every drawn shape fits a 3 × 3 hole), so play goes on.
    EXPECT_FALSE(manager->IsGameOver);
}

TEST_F(GameFlowTest, GameOverKeepsTheBestScoreStopsInputAndRestartKeepsTheColourCycle) {
    Start();
    EXPECT_EQ(Corvane::Repository::Instance().BestScore(), 0);
    SetTray({{0, 0}, {14, 0}});
    // A checkerboard with (0, 0) left open for the single. Once that is placed, each line holds
    // four cells, so nothing is cleared, and any 3 × 3 area contains filled cells, so the
    // remaining piece fits nowhere.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            if ((r + c) % 2 == 0 && !(r == 0 && c == 0)) Fill(r, c);
    manager->SetScore(120);
    DragTo(manager->CurrentBlocks()[0], 0, 0);
    EXPECT_TRUE(manager->IsGameOver);
    EXPECT_EQ(Corvane::Repository::Instance().BestScore(), 120);
    EXPECT_EQ(Engine::PreferenceStore::GetInt("BestScore"), 120);
    // Gives the menu a frame to react to the end of the game.
    Step();
    EXPECT_TRUE(menu->menuPanel->activeSelf());

    Block* square = manager->CurrentBlocks()[0];
    Touch(TouchPhase::Began, square->transform().position());
    Step();
    // The piece is still in the tray, but a press on it no longer picks it up.
    EXPECT_EQ(input->DraggingBlock, nullptr);

    int colours = manager->colorIndex;
    menu->OnRestartGameClick();
    Step();
    EXPECT_FALSE(manager->IsGameOver);
    EXPECT_FALSE(menu->menuPanel->activeSelf());
    EXPECT_EQ(manager->Score(), 0);
    EXPECT_EQ(manager->Step, 0);
    EXPECT_EQ(board->FilledCount(), 0);
    EXPECT_EQ(board->GetColor(0, 1), kEmpty);
    EXPECT_EQ(manager->CurrentBlocks().size(), 3u);
    // A restart resets score, step count and board, but the colour index runs on by the three new
    // pieces.
    EXPECT_EQ(manager->colorIndex, colours + 3);
    EXPECT_EQ(Corvane::Repository::Instance().BestScore(), 120);

    // An equal score later does not count as a new best.
    manager->SetScore(120);
    int notified = 0;
    auto watcher = Qor::LiveData<int>::MakeObserver("watcher", [&](const int&) { ++notified; });
    Corvane::Repository::Instance().BestScoreLiveData.Observe(watcher);
    manager->OnGameOver();
    EXPECT_EQ(notified, 1);  // only the call made on subscribing
    // The repository is shared and outlives this test, while the observer refers to a local
    // variable, so it has to be removed before the test returns.
    Corvane::Repository::Instance().BestScoreLiveData.Remove(watcher);
}

TEST_F(GameFlowTest, ANewBestScoreReachesEveryBestScoreLabelAtOnce) {
    Engine::PreferenceStore::SetInt("BestScore", 60);
    // The repository takes the stored value when it is created. The old instance must therefore go
    // after the preference is written and before the game starts.
    Corvane::Repository::ResetInstance();
    Start();
    std::vector<Engine::UI::Text*> labels;
    for (const char* name : {"HudBest", "PanelBest"}) {
        auto* o = Engine::GameObject::Create(name);
        auto* text = o->AddComponent<Engine::UI::Text>();
        o->AddComponent<Corvane::BestScore>()->text = text;
        labels.push_back(text);
    }
    // The labels subscribe as they start, and subscribing already delivers the current 60.
    Step();
    for (auto* label : labels) EXPECT_EQ(label->text, "60");
    manager->SetScore(80);
    manager->OnGameOver();
    // There is no frame in between: setting the new value calls the labels directly.
    for (auto* label : labels) EXPECT_EQ(label->text, "80");
    Engine::Destroy(labels[0]->gameObject());
    // The destruction is carried out in this frame and must also take the label's observer off the
    // list, or the next best score would be sent to a label that is gone.
    Step();
    EXPECT_EQ(Corvane::Repository::Instance().BestScoreLiveData.ObserverCount(), 1u);
}

TEST_F(GameFlowTest, MissingReferencesAreReported) {
    Engine::Log::Capture log;
    auto* object = Engine::GameObject::Create("GameManager");
    object->AddComponent<Corvane::DiffcultyController>();
    // No backgroundManager is assigned, which the manager reports when it starts in the next
    // frame.
    object->AddComponent<Corvane::GameManager>();
    auto* menuManager = Engine::GameObject::Create("Menu")->AddComponent<Corvane::MenuManager>();
    Step();
    EXPECT_TRUE(log.Contains("BackgroundManager reference is missing!"));
    auto* lonely = Engine::GameObject::Create("Lonely")->AddComponent<Corvane::MenuManager>();
    // A GameManager does exist in this world, so the link is cut by hand.
    lonely->gameManager = nullptr;
    lonely->OnRestartGameClick();
    EXPECT_TRUE(log.Contains("GameManager reference is missing!"));
    (void)menuManager;
}

// LiveData needs no world or frames. Observe delivers the current value, 7, at once, and SetValue
// calls the observers in the order they subscribed.
TEST(LiveDataTest, ObserveTellsAtOnceRejectsDuplicatesAndNotifiesInOrder) {
    Qor::LiveData<int> live(7);
    std::vector<std::pair<char, int>> calls;
    auto a = Qor::LiveData<int>::MakeObserver("A", [&](const int& v) { calls.emplace_back('A', v); });
    auto b = Qor::LiveData<int>::MakeObserver("B", [&](const int& v) { calls.emplace_back('B', v); });
    live.Observe(a);
    live.Observe(b);
    try {
        live.Observe(a);
        FAIL() << "a second Observe of the same callback must fail";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "A 重复添加观察");
    }
    // The refused second Observe must leave the first one in place and add nothing, so 9 reaches A
    // exactly once.
    live.SetValue(9);
    live.Remove(a);
    // Removing an observer that is already gone does nothing, and B still gets the 11.
    live.Remove(a);
    live.SetValue(11);
    EXPECT_EQ(calls, (std::vector<std::pair<char, int>>{{'A', 7}, {'B', 7}, {'A', 9}, {'B', 9}, {'B', 11}}));
    EXPECT_EQ(live.GetValue(), 11);
}

}  // namespace
