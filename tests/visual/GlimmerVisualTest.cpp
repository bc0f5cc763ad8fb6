/*
 * Checks the layer that gives the board's gems their visuals: rows flying in, glides after a fall,
 * removals with a burst, changes of level, and gems that sleep at rest. A test draws a board, lets
 * it call the layer, then steps frames and reads positions, flags and the gem-to-visual map. A
 * removed gem leaves that map at once while its visual plays the removal out, so the map and
 * LiveVisuals can differ. Frame counts rest on the curve lengths set below and on steps of 1/60 s.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Camera.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Screen.h"
#include "platform/core/UI.h"
#include "support/BoardBuilder.h"
#include "visual/ExplotionVisual.h"
#include "visual/GemGridVisual.h"
#include "visual/GemVisualTemplates.h"
#include "visual/GlimmerVisual.h"

using Corvane::ExplotionVisual;
using Corvane::GemGrid;
using Corvane::GemGridVisual;
using Corvane::GlimmerVisual;
using Engine::Vector3;

namespace {

class VisualLayer : public Testing::BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // A static flag outlives a test, so it is cleared on both sides: here against an earlier
        // test, in TearDown for later ones.
        GemGridVisual::frozen = false;
        move.animationTime = 0.2f;
        // The curve falls in a straight line from 1 to 0, so half the time means half the way, and
        // the two lengths of 12 and 30 frames tell which animation ran.
        move.animationCurve = Engine::AnimationCurve::Linear(0, 1, 1, 0);
        exchange.animationTime = 0.5f;
        exchange.animationCurve = Engine::AnimationCurve::Linear(0, 1, 1, 0);
        layer = Engine::GameObject::Create("Visual")->AddComponent<GlimmerVisual>();
        // A bare gem without sprite or animator is enough for the tests of movement and removal;
        // UseGameTemplate replaces it where the animator matters.
        layer->gemTemplate = [this](Engine::Transform* parent) {
            auto* object = Engine::GameObject::Create("Gem", parent);
            auto* visual = object->AddComponent<GemGridVisual>();
            visual->moveVisualAnimSO = &move;
            visual->exchangeVisualAnimSO = &exchange;
            visual->explotionTemplate = [](Engine::Transform* p) {
                auto* burst = Engine::GameObject::Create("Burst", p);
                burst->AddComponent<ExplotionVisual>();
                return burst;
            };
            return object;
        };
        board->glimmerVisual = layer;
        // With cells of one unit, distances in world units are counts of rows and columns.
        board->cellSize = 1;
        board->yOffset = 0;
    }
    void TearDown() override {
        GemGridVisual::frozen = false;
        BoardFixture::TearDown();
    }

    // Builds `rows` and lets the fly-in finish.
    void BuildShown(const std::vector<std::string>& rows) {
        Build(rows);
        board->CreateGemGridVisualAsync();
        // A tenth of a second per row, then half a second in which the last row's 0.2 s glide
        // ends.
        StepSeconds(0.1f * static_cast<float>(rows.size()) + 0.5f);
    }

    // Goes through the gem now in the cell, so a test that follows a falling gem has to fetch the
    // visual before the board changes; null when that gem has no visual.
    GemGridVisual* VisualAt(int x, int y) {
        return layer->GetGemGridVisual(board->GetGemGridPosition(x, y)->GetGemGrid().get());
    }
    size_t LiveVisuals() { return world().FindObjectsOfType<GemGridVisual>().size(); }
    size_t Bursts() { return world().FindObjectsOfType<ExplotionVisual>().size(); }

    // Frames until the visual stops moving (it must have started).
    int FramesToSettle(GemGridVisual* visual, int limit = 600) {
        int frames = 0;
        // The first frame only starts the move, so it counts but cannot end the loop: a 12-frame
        // curve gives 13. The limit ends the loop for a visual that never settles.
        do {
            Step();
            ++frames;
        } while ((visual->isMoving || frames == 1) && frames < limit);
        return frames;
    }

    // The game's own gem template (sprite and animator), with or without the overflow band.
    void UseGameTemplate(bool checkOverflow) {
        Corvane::GemVisualStyle style;
        style.cellSize = 1;
        style.moveVisualAnimSO = &move;
        style.exchangeVisualAnimSO = &exchange;
        style.checkOverflow = checkOverflow;
        // Affects only visuals made from now on, so call this before the board's visuals are
        // created.
        layer->gemTemplate = Corvane::MakeGemVisualTemplate(style);
    }

    Corvane::VisualAnimSO move, exchange;
    GlimmerVisual* layer = nullptr;
};

TEST_F(VisualLayer, BuildUpAddsOneRowPerTenthOfASecondFromTheBottom) {
    layer->gemStartXOffset = 0.5f;
    layer->gemGridStartYOffset = 6;
    // Four gems in the bottom row, none in the middle and two on top give map sizes of 4, 4 and 6.
    Build({"AB..", "....", "ABAB"});
    board->CreateGemGridVisualAsync();
    EXPECT_EQ(layer->gemGridVisualMap.size(), 4u);  // row 0 at once
    GemGridVisual* corner = VisualAt(0, 0);
    ASSERT_NE(corner, nullptr);
    // Width 4: column 0 starts two columns' spread to the left, 6 units up.
    EXPECT_EQ(corner->transform().position(), Vector3(-1.5f - 1.0f, -1 + 6, 0));
    StepSeconds(0.1f);
    EXPECT_EQ(layer->gemGridVisualMap.size(), 4u);  // the empty row still takes its interval
    EXPECT_TRUE(layer->IsBuilding());
    StepSeconds(0.1f);
    EXPECT_EQ(layer->gemGridVisualMap.size(), 6u);
    // The last row takes its interval too, so three rows are done after 0.3 s.
    StepSeconds(0.1f);
    EXPECT_FALSE(layer->IsBuilding());
    StepSeconds(0.5f);
    for (auto* cell : board->GetNonEmptyGemGridPositionList())
        EXPECT_EQ(layer->GetGemGridVisual(cell->GetGemGrid().get())->transform().position(), cell->GetWorldPosition());
    EXPECT_EQ(corner->gameObject()->transform.parent(), &layer->transform());
}

TEST_F(VisualLayer, ReducedMotionFliesInFromCloseByAndGlidesInHalfTheTime) {
    Engine::PreferenceStore::SetInt("setting_motion", 0);
    layer->gemStartXOffset = 0.5f;
    layer->gemGridStartYOffset = 6;
    Build({"A", ".", ".", "B"});
    board->CreateGemGridVisualAsync();
    GemGridVisual* low = VisualAt(0, 0);
    ASSERT_NE(low, nullptr);
    // A tenth of the full fly-in: 0.6 up and a twentieth of a column's spread aside.
    const Vector3 cell = board->GetGemGridPosition(0, 0)->GetWorldPosition();
    EXPECT_NEAR(low->transform().position().y - cell.y, 0.6f, 1e-4);
    // The middle of a board one column wide is 0.5, so the offset is (0 - 0.5) * 0.5 * 0.1 =
    // -0.025.
    EXPECT_NEAR(low->transform().position().x - cell.x, -0.5f * 0.5f * 0.1f, 1e-4);
    EXPECT_EQ(FramesToSettle(low), 7);  // 0.1 s of a 0.2 s curve, plus the frame that starts it
    StepSeconds(0.5f);
    EXPECT_FALSE(layer->IsBuilding());  // the rows still come a tenth of a second apart

    // Fetched before the fall: A starts in row 3, and its three-row fall takes as long as the
    // fly-in, since the time does not depend on the distance.
    GemGridVisual* top = VisualAt(0, 3);
    board->DestoryGemGridPosition(board->GetGemGridPosition(0, 0));
    board->FallGemsDownToEmptyPositions();
    EXPECT_EQ(FramesToSettle(top), 7);
    EXPECT_EQ(top->transform().position(), board->grid->GetWorldPosition(0, 0));

    // Back to full motion: the next glide takes its whole curve again.
    Engine::PreferenceStore::SetInt("setting_motion", 1);
    Build({"A", "B"});
    board->CreateGemGridVisualAsync();
    EXPECT_EQ(FramesToSettle(VisualAt(0, 0)), 13);
}

TEST_F(VisualLayer, VisualWithinATenthOfItsCellNeverMoves) {
    layer->gemStartXOffset = 0.02f;
    layer->gemGridStartYOffset = 0.09f;
    Build({"AB"});
    board->CreateGemGridVisualAsync();
    // Column 1 of 2 gets no sideways offset, being (1 - 1) * 0.02, and its 0.09 units of height
    // are under the 0.1 that would start a move.
    GemGridVisual* visual = VisualAt(1, 0);
    const Vector3 start = visual->transform().position();
    Step(30);
    EXPECT_FALSE(visual->isMoving);
    EXPECT_EQ(visual->transform().position(), start);
}

TEST_F(VisualLayer, AFallIsFollowedAlongTheCurveInItsAnimationTime) {
    BuildShown({"A", ".", ".", "B"});
    GemGridVisual* visual = VisualAt(0, 3);
    board->DestoryGemGridPosition(board->GetGemGridPosition(0, 0));
    board->FallGemsDownToEmptyPositions();  // A falls three rows
    Step();                                   // the move begins; nothing moves yet
    EXPECT_TRUE(visual->isMoving);
    const float row = board->grid->GetOrigin().y;  // world y of row 0; a row is 1 unit
    EXPECT_EQ(visual->transform().position().y, row + 3);
    Step(6);  // 0.1 s: half way on a linear curve
    EXPECT_NEAR(visual->transform().position().y, row + 1.5f, 0.01f);
    // 11 frames in, one short of the curve's 12, the gem still moves; two more leave room for
    // rounding.
    Step(5);
    EXPECT_TRUE(visual->isMoving);
    Step(2);
    EXPECT_FALSE(visual->isMoving);
    EXPECT_EQ(visual->transform().position(), board->grid->GetWorldPosition(0, 0));
}

TEST_F(VisualLayer, SecondMoveTurnsFromTheCurrentPositionAndEndsOnTheFirstMovesClock) {
    // From the top: A in row 3, then D, B, and C in row 0. Removing D lets A fall one row, and
    // removing C halfway through lets it fall another.
    BuildShown({"A", "D", "B", "C"});
    GemGridVisual* visual = VisualAt(0, 3);
    board->DestoryGemGridPosition(board->GetGemGridPosition(0, 2));
    board->FallGemsDownToEmptyPositions();  // A: 3 -> 2
    Step();
    Step(6);
    const float row = board->grid->GetOrigin().y;
    const float midway = visual->transform().position().y;
    EXPECT_NEAR(midway, row + 2.5f, 0.01f);
    board->DestoryGemGridPosition(board->GetGemGridPosition(0, 0));
    board->FallGemsDownToEmptyPositions();  // A: 2 -> 1
    Step();
    // The second move starts from where the gem is, not from row 2, so it does not jump.
    EXPECT_NEAR(visual->moveStartPosition.y, midway, 0.01f);
    EXPECT_EQ(visual->moveTargetPosition.y, row + 1);
    // 0.2 s in all from the first frame of the first move: 12 frames, give or take rounding.
    int frames = 0;
    while (visual->isMoving && frames < 100) {
        Step();
        ++frames;
    }
    // Six frames and the one of the turn are spent of the 12, so about five remain; a fresh clock
    // would need about twelve.
    EXPECT_NEAR(frames, 12 - 7, 1);
    EXPECT_EQ(visual->transform().position(), board->GetGemGridPosition(0, 1)->GetWorldPosition());
}

TEST_F(VisualLayer, FrozenTimeTriplesAMoveButNotTheRemovalDelay) {
    struct Case {
        bool frozen;
        int frames;
    };
    for (const Case& c : {Case{false, 12}, Case{true, 36}}) {
        BuildShown({"A", "B"});
        GemGridVisual::frozen = c.frozen;
        GemGridVisual* visual = VisualAt(0, 1);
        board->DestoryGemGridPosition(board->GetGemGridPosition(0, 0));
        board->FallGemsDownToEmptyPositions();
        Step();  // the move begins
        int frames = 0;
        while (visual->isMoving && frames < 200) {
            Step();
            ++frames;
        }
        EXPECT_NEAR(frames, c.frames, 1) << (c.frozen ? "frozen" : "normal");
        EXPECT_FLOAT_EQ(visual->GetFrozenMultiplier(), c.frozen ? 1.f / 3 : 1.f);

        board->DestoryGemGridPosition(board->GetGemGridPosition(0, 0));
        // The removal lasts between 0.38 and 0.43 s in both cases. B, removed before the fall, is
        // long gone by then, so the one visual left is A's.
        StepSeconds(0.38f);
        EXPECT_EQ(LiveVisuals(), 1u) << "still playing its removal";
        StepSeconds(0.05f);
        EXPECT_EQ(LiveVisuals(), 0u);
        GemGridVisual::frozen = false;
        layer->Clear();
        Step();
    }
}

TEST_F(VisualLayer, RemovalWithAnimationBurstsInTheKindsColour) {
    kinds['A'].explotionColor = {0.25f, 0.5f, 0.75f, 1};
    BuildShown({"AA", "BB"});
    board->DestoryGemGridPosition(board->GetAllMatchGemGridPositions(0, 1));
    // The two A gems leave the map at once, and their bursts exist without a step.
    EXPECT_EQ(layer->gemGridVisualMap.size(), 2u);
    auto bursts = world().FindObjectsOfType<ExplotionVisual>();
    ASSERT_EQ(bursts.size(), 2u);
    EXPECT_EQ(bursts[0]->color(), kinds['A'].explotionColor);
    EXPECT_EQ(bursts[0]->transform().position(), Vector3(-0.5f, 0.5f, 0));
    // Without a parent the burst does not vanish together with the gem's visual.
    EXPECT_EQ(bursts[0]->transform().parent(), nullptr);

    // A gem without a visual: nothing happens.
    auto stray = std::make_shared<GemGrid>(*board->grid, Kind('A'), 0, 0);
    layer->RemoveGemGrid(stray, true);
    EXPECT_EQ(Bursts(), 2u);
    EXPECT_EQ(layer->gemGridVisualMap.size(), 2u);
}

TEST_F(VisualLayer, KindChangeSwapsTheVisualInPlaceWithoutABurst) {
    // A visual that flew in would start 5 units up, so finding it on its cell at once proves the
    // swap in place.
    layer->gemGridStartYOffset = 5;
    BuildShown({"AB"});
    auto old = board->GetGemGridPosition(0, 0)->GetGemGrid();
    GemGridVisual* oldVisual = layer->GetGemGridVisual(old.get());
    board->ChangeGemSO(0, 0, Kind('C'));
    auto replacement = board->GetGemGridPosition(0, 0)->GetGemGrid();
    GemGridVisual* visual = layer->GetGemGridVisual(replacement.get());
    ASSERT_NE(visual, nullptr);
    EXPECT_NE(visual, oldVisual);
    EXPECT_EQ(layer->GetGemGridVisual(old.get()), nullptr);
    EXPECT_EQ(visual->transform().position(), board->GetGemGridPosition(0, 0)->GetWorldPosition());
    Step(3);
    EXPECT_FALSE(visual->isMoving);
    EXPECT_EQ(Bursts(), 0u);
    EXPECT_TRUE(oldVisual->IsDestroying());
}

TEST_F(VisualLayer, InsertUsesTheKindsOwnTemplateWhenItHasOne) {
    BuildShown({"AB"});
    int ownBuilt = 0;
    // Counts its calls and hands on to the layer's own template, so the result is still a working
    // gem visual.
    kinds['C'].visualTemplate = std::make_shared<Engine::Prefab>([&](Engine::Transform* parent) {
        ++ownBuilt;
        return layer->gemTemplate.Instantiate(parent);
    });
    auto gem = std::make_shared<GemGrid>(*board->grid, Kind('C'), 1, 0);
    // The second argument is an offset from the gem's cell, not a world position.
    GemGridVisual* visual = layer->InsertGemGrid(gem, {0, 2, 0});
    EXPECT_EQ(ownBuilt, 1);
    EXPECT_EQ(layer->GetGemGridVisual(gem.get()), visual);
    EXPECT_EQ(visual->transform().position(), gem->GetWorldPosition() + Vector3(0, 2, 0));
    // Compares addresses: kind A has no template of its own and gets the layer's template itself.
    EXPECT_EQ(&layer->GetGemVisualTemplate(Kind('A')), &layer->gemTemplate);
}

TEST_F(VisualLayer, NewLevelLetsOldVisualsPlayOutOnTheirOldGrid) {
    BuildShown({"AB", "BA"});
    // A weak pointer shows when the last owner lets the old grid go, without being an owner
    // itself.
    std::weak_ptr<Corvane::GemGridSystem> oldGrid = board->grid;
    // Remove two gems with a burst, then build the next level in the same frame.
    board->DestoryGemGridPosition(board->GetAllMatchGemGridPositions(0, 0));
    Build({"CC", "CC"});
    EXPECT_TRUE(layer->gemGridVisualMap.empty());
    EXPECT_FALSE(oldGrid.expired()) << "visuals still playing keep their grid";
    Step(5);  // old visuals keep reading their removed gems' positions
    // All four old visuals are still there though the map was emptied: some were removed by the
    // match, the others by the new level.
    EXPECT_EQ(LiveVisuals(), 4u);
    StepSeconds(0.4f);
    EXPECT_EQ(LiveVisuals(), 0u);
    EXPECT_TRUE(oldGrid.expired());

    board->CreateGemGridVisualAsync();
    EXPECT_EQ(layer->gemGridVisualMap.size(), 2u);
}

TEST_F(VisualLayer, NewBuildUpClearsWhatIsLeftAtOnce) {
    BuildShown({"AB", "BA"});
    board->DestoryGemGridPosition(board->GetGemGridPosition(0, 0));
    Build({"CC"});          // old visuals start their removal
    board->CreateGemGridVisualAsync();  // ...and are cleared before the first new row
    Step();
    // Only the two C visuals remain; without the clearing, the old ones would still be playing
    // their removal of about 0.4 s.
    EXPECT_EQ(LiveVisuals(), 2u);
    EXPECT_EQ(layer->gemGridVisualMap.size(), 2u);
}

TEST_F(VisualLayer, VisualWithoutAGemReportsAndStaysPut) {
    Engine::Log::Capture log;
    auto* object = Engine::GameObject::Create("Loose");
    auto* visual = object->AddComponent<GemGridVisual>();
    // With no gem to follow there is no goal, so the position set here must hold after a frame.
    object->transform.SetPosition({3, 3, 0});
    Step();
    EXPECT_THAT(log.Errors(), ::testing::Contains("Loose not set up gem grid"));
    EXPECT_EQ(visual->transform().position(), Vector3(3, 3, 0));
}

TEST_F(VisualLayer, ExchangeFlagPicksTheExchangeCurve) {
    BuildShown({"AB"});
    GemGridVisual* visual = VisualAt(0, 0);
    EXPECT_EQ(visual->GetVisualAnimSO(), &move);
    visual->gemGrid->SetExchange(true);
    EXPECT_EQ(visual->GetVisualAnimSO(), &exchange);
    board->SwapGemGridPositionGemGrid(board->GetGemGridPosition(0, 0), board->GetGemGridPosition(1, 0));
    Step();
    // The 0.5 s exchange curve is 30 frames; the move curve would end after 12.
    EXPECT_NEAR(FramesToSettle(visual), 30, 1);
}

TEST_F(VisualLayer, AnimatorFollowsRemovalFrozenTimeAndTheOverflowBand) {
    UseGameTemplate(true);
    BuildShown({"AB"});
    GemGridVisual* left = VisualAt(0, 0);
    GemGridVisual* right = VisualAt(1, 0);
    ASSERT_NE(left->animator, nullptr);
    EXPECT_EQ(left->spriteRenderer->size, Engine::Vector2(0.92f, 0.92f));

    // The mark belongs to the cell, and the animator of the gem in it picks the change up within
    // two frames, both when set and when cleared.
    board->GetGemGridPosition(1, 0)->SetOverflow(true);
    Step(2);
    EXPECT_TRUE(right->animator->GetBool("overflow"));
    EXPECT_TRUE(right->animator->IsInState("overflow"));
    EXPECT_FALSE(left->animator->GetBool("overflow"));
    board->GetGemGridPosition(1, 0)->SetOverflow(false);
    Step(2);
    EXPECT_TRUE(right->animator->IsInState("idle"));

    GemGridVisual::frozen = true;
    Step();
    EXPECT_FLOAT_EQ(left->animator->speed, 1.f / 3);
    GemGridVisual::frozen = false;
    Step();
    EXPECT_FLOAT_EQ(left->animator->speed, 1.f);

    board->DestoryGemGridPosition(board->GetGemGridPosition(0, 0));
    Step(2);
    EXPECT_TRUE(left->animator->IsInState("destory"));
    EXPECT_EQ(Bursts(), 1u);
}

TEST_F(VisualLayer, GemsAtRestSleepUntilTheBoardOrFrozenTimeChanges) {
    UseGameTemplate(false);
    BuildShown({"A", "C", "B"});
    GemGridVisual* top = VisualAt(0, 2);
    GemGridVisual* middle = VisualAt(0, 1);
    for (GemGridVisual* v : {top, middle}) {
        EXPECT_TRUE(v->IsResting());
        EXPECT_TRUE(v->animator->HoldsStill());
    }
    // The change of the static flag must reach resting gems as well, or their animators would keep
    // the old speed.
    GemGridVisual::frozen = true;
    Step();
    EXPECT_FLOAT_EQ(middle->animator->speed, 1.f / 3);
    GemGridVisual::frozen = false;
    board->DestoryGemGridPosition(board->GetGemGridPosition(0, 2));
    board->FallGemsDownToEmptyPositions();  // nothing above the hole: nobody moves
    Step(2);
    EXPECT_TRUE(middle->IsResting());
    // Removing B opens a gap below C, which has to wake and fall one row.
    board->DestoryGemGridPosition(board->GetGemGridPosition(0, 0));
    board->FallGemsDownToEmptyPositions();
    Step();
    EXPECT_TRUE(middle->isMoving);
    EXPECT_FALSE(middle->IsResting());
    FramesToSettle(middle);
    Step(2);
    EXPECT_TRUE(middle->IsResting());
    EXPECT_EQ(middle->transform().position(), board->grid->GetWorldPosition(0, 0));
    // A wobble has to wake a resting gem without any change on the board.
    middle->Wobble();
    Step();
    EXPECT_TRUE(middle->animator->IsInState("wobble"));
}

TEST_F(VisualLayer, GemAnimatorsSleepUnderADialogsOpaquePartAndCatchUpWhenItCloses) {
    // The board seen by a camera, and a canvas for the dialogs: one cell is 100 px.
    Engine::Screen::width = 400;
    Engine::Screen::height = 400;
    auto* camera = Engine::GameObject::Create("Camera")->AddComponent<Engine::Camera>();
    // Orthographic size 2 means 4 units over 400 px, hence 100 px a unit: the right gem at x = 0.5
    // appears at 200 + 50 = 250 px.
    camera->orthographicSize = 2;
    auto* canvas = Engine::GameObject::Create("Canvas");
    canvas->AddComponent<Engine::Canvas>()->referenceResolution = {400, 400};
    UseGameTemplate(true);
    BuildShown({"AB"});
    GemGridVisual* left = VisualAt(0, 0);
    GemGridVisual* right = VisualAt(1, 0);
    board->GetGemGridPosition(0, 0)->SetOverflow(true);
    board->GetGemGridPosition(1, 0)->SetOverflow(true);
    Step(5);
    ASSERT_TRUE(right->animator->IsInState("overflow"));
    EXPECT_FALSE(right->animator->IsResting());

    // A dialog that hides nothing (the replay's input shield) changes nothing.
    Engine::GameObject::Create("Shield", &canvas->transform)->AddComponent<Engine::UI::ModalPanel>();
    Step();
    EXPECT_FALSE(right->animator->IsHidden());

    // A panel from x = 165 px hides the right gem only; the left one, partly under it, still
    // shows and keeps pulsing.
    ASSERT_EQ(camera->WorldToScreenPoint(right->transform().position()).x, 250);  // 172 to 328 px at its largest
    auto* dialog = Engine::GameObject::Create("Dialog", &canvas->transform);
    auto* panel = Engine::GameObject::Create("Panel", &dialog->transform)->AddComponent<Engine::RectTransform>();
    // The panel covers 165 to 400 px: all of the right gem, which begins at 172 px, but the left
    // gem around 150 px only in part.
    panel->Stretch(165, 0, 0, 0);
    dialog->AddComponentWith<Engine::UI::ModalPanel>([&](Engine::UI::ModalPanel& m) { m.hides = panel; });
    // No step since the dialog appeared: the answer follows the panel at once.
    EXPECT_TRUE(right->animator->IsHidden());
    EXPECT_TRUE(right->animator->IsResting());
    EXPECT_FALSE(left->animator->IsHidden());
    const float time = right->animator->normalizedTime();
    const Vector3 pose = right->transform().localScale;
    Step(40);
    EXPECT_EQ(right->animator->normalizedTime(), time);  // no work while hidden
    EXPECT_EQ(right->transform().localScale, pose);
    EXPECT_FALSE(left->animator->IsResting());

    // A panel that pops in hides a gem only once it has grown over it.
    panel->transform().localScale = {0.2f, 1, 1};
    Step();
    EXPECT_FALSE(right->animator->IsHidden());
    panel->transform().localScale = {1, 1, 1};
    Step();
    EXPECT_TRUE(right->animator->IsHidden());
    Step(39);

    dialog->SetActive(false);
    EXPECT_FALSE(right->animator->IsHidden());
    EXPECT_FALSE(right->animator->IsResting());
    // Hidden time is made up in one go: 40 + 1 + 1 + 39 = 81 frames have passed, 2.25 rounds of
    // the 0.6 s pulse, so the pose differs as well.
    EXPECT_NEAR(right->animator->normalizedTime(), time + 81 * kStep / 0.6f, 1e-4f);
    EXPECT_NE(right->transform().localScale, pose);
    // One more frame adds exactly one step, so the time made up is not counted twice.
    Step();
    EXPECT_NEAR(right->animator->normalizedTime(), time + 82 * kStep / 0.6f, 1e-4f);
}

}  // namespace
