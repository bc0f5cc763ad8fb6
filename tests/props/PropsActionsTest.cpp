/*
 * Plays props on small boards written as rows of letters and checks the picture left behind, the
 * time taken, the gems reported and the stock consumed. Props are added first and Manager() is
 * called after them. Use starts a selected prop on a tapped cell and costs a unit, while GemUse
 * fires a prop gem already on the board for free. The last row is y = 0, so in AB over BA the cell
 * (1, 0) is the lower right A. Results pile up across uses, so a repeated use waits for a higher
 * done count.
 */
#include <gtest/gtest.h>

#include "platform/core/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/UI.h"
#include "props/ChangePropsAction.h"
#include "props/GemBombPropsAction.h"
#include "props/GemFlashPropsAction.h"
#include "props/GemFrozenPropsAction.h"
#include "props/GemReorderPropsAction.h"
#include "props/HammerPropsAction.h"
#include "props/PalleteSelectionUI.h"
#include "props/PropsFixture.h"

namespace {

using Corvane::GemGridVisual;
using Rows = std::vector<std::string>;

class PropsActionsTest : public Testing::PropsFixture {
protected:
    Corvane::GemBombPropsAction* AddBomb() {
        return AddProp<Corvane::GemBombPropsAction>(&bombSO, [&](auto& p) {
            p.gemSO = Kind('X');
            p.BombVisualTemplate = Engine::Prefab{[this] {
                // Counts the explosion visuals created, which is how the tests tell a bomb that
                // went off from one merely removed.
                ++explosions;
                return Engine::GameObject::Create("Explosion");
            }};
        });
    }
    Corvane::GemFlashPropsAction* AddFlash(const Corvane::FlashGroupSO* group) {
        return AddProp<Corvane::GemFlashPropsAction>(&flashSO, [&](auto& p) { p.flashGroupSO = group; });
    }
    // Cells of `rows` still holding a gem.
    static int Gems(const Rows& rows) {
        int n = 0;
        for (auto& r : rows)
            for (char c : r) n += c != '.';
        return n;
    }
    int explosions = 0;
    Corvane::FlashGroupSO abGroup{"ab", {}, {}};
    void SetUp() override {
        PropsFixture::SetUp();
        // The two arrays are matched by position: a is the flash gem of A, b that of B. They need
        // equal lengths and the same order.
        abGroup.flashGemSOArray = {Kind('a'), Kind('b')};
        abGroup.colorGemSOArray = {Kind('A'), Kind('B')};
    }
};

TEST_F(PropsActionsTest, HammerStrikesThenRemovesTheOneGemAndReportsIt) {
    Build({"ABA", "BXB", "ABA"});
    auto* visualObject = Engine::GameObject::Create("Hammer");
    auto* visual = visualObject->AddComponent<Corvane::HammerVisual>();
    auto* hammer = AddProp<Corvane::HammerPropsAction>(&hammerSO, [&](auto& p) { p.hammerVisualObject = visualObject; });
    auto* bomb = AddBomb();
    Manager();
    Step();
    EXPECT_FALSE(visualObject->activeSelf());  // hidden from its first frame

    Use(hammer, 1, 1);  // a prop gem is knocked out like any gem, without firing
    EXPECT_TRUE(visualObject->activeSelf());
    EXPECT_FLOAT_EQ(visual->transform().position().z, -0.03f);
    EXPECT_FLOAT_EQ(visual->transform().position().x, board->grid->GetWorldPosition(1, 1).x);
    // These two waits bracket the strike: at 0.45 s the gem is still there, at 0.55 s it is gone.
    // The use ends at 0.7 s, before the visual hides.
    StepSeconds(0.45f);
    EXPECT_EQ(Draw()[1], "BXB");
    StepSeconds(0.1f);
    EXPECT_EQ(Draw(), (Rows{"ABA", "B.B", "ABA"}));
    ASSERT_TRUE(RunUntilDone());
    EXPECT_NEAR(Elapsed(), 0.7, 0.03);
    EXPECT_EQ(reports, (std::vector<int>{1}));
    EXPECT_EQ(consumed, (std::vector<Corvane::BasePropsAction*>{hammer}));
    EXPECT_EQ(explosions, 0);
    EXPECT_TRUE(bomb->IsIdle());
    EXPECT_TRUE(visualObject->activeSelf());
    StepSeconds(0.35f);  // the visual hides 1 s after the strike
    EXPECT_FALSE(visualObject->activeSelf());
}

// Adds the camera, canvas and palette that the change prop needs. Palette entries come from a
// template whose first child holds the gem picture, and the tests look for it there.
class ChangePropsTest : public PropsActionsTest {
protected:
    void SetUp() override {
        PropsActionsTest::SetUp();
        auto* cameraObject = Engine::GameObject::Create("Main Camera");
        cameraObject->transform.localPosition = {0, -10, -10};
        cameraObject->AddComponent<Engine::Camera>()->orthographicSize = 40;
        auto* canvas = Engine::GameObject::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        auto* root = Engine::GameObject::Create("Pallete", &canvas->transform);
        root->AddComponent<Engine::RectTransform>()->Stretch();
        auto* backdrop = Engine::GameObject::Create("Backdrop", &root->transform);
        backdrop->AddComponent<Engine::RectTransform>()->Stretch();
        auto* backdropButton = backdrop->AddComponent<Engine::UI::Button>();
        auto* strip = Engine::GameObject::Create("Strip", &root->transform);
        auto* stripRect = strip->AddComponent<Engine::RectTransform>();
        stripRect->Place({0.5f, 0}, {17, 0}, {300, 60});
        palette = root->AddComponentWith<Corvane::PalleteSelectionUI>([&](Corvane::PalleteSelectionUI& u) {
            u.background = backdropButton;
            u.palleteSelectionButtonContaienr = strip;
            u.palleteRect = stripRect;
            u.palleteYOffset = 10;
            u.palleteSelectionButtonUITemplate = Engine::Prefab{[] {
                auto* entry = Engine::GameObject::Create("Entry");
                entry->AddComponent<Engine::RectTransform>();
                entry->AddComponent<Engine::UI::Button>();
                auto* gem = Engine::GameObject::Create("Gem", &entry->transform);
                gem->AddComponent<Engine::RectTransform>();
                gem->AddComponent<Engine::UI::Image>();
                return entry;
            }};
        });
        kinds['C'].sprite = std::make_shared<Engine::Sprite>();
        change = AddProp<Corvane::ChangePropsAction>(&changeSO, [&](auto& p) {
            p.palleteSelectionUI = palette;
            p.palleteGemSO = Kind('P');
            p.availableGemSOList = [this] { return std::vector<const GemSO*>{Kind('A'), Kind('B'), Kind('C'), Kind('D'), Kind('E')}; };
        });
        Manager();
        Step();
    }
    std::vector<Engine::UI::Button*> Entries() const {
        std::vector<Engine::UI::Button*> out;
        for (Engine::Transform* child : palette->palleteSelectionButtonContaienr->transform.children())
            if (child->gameObject()->activeSelf()) out.push_back(child->gameObject()->GetComponent<Engine::UI::Button>());
        return out;
    }
    Corvane::PalleteSelectionUI* palette = nullptr;
    Corvane::ChangePropsAction* change = nullptr;
};

// The use is split by the player's choice: the cell turns into the placeholder P and the unit is
// spent at once, then done stays at 0 while the palette is open. A pick finishes everything inside
// the press itself, with no step needed, and reports nothing since no gem was removed.
TEST_F(ChangePropsTest, PickingAKindRepaintsTheCell) {
    Build({"AB", "BA"});
    EXPECT_FALSE(palette->IsShown());
    Use(change, 1, 0);
    EXPECT_EQ(Draw(), (Rows{"AB", "BP"}));  // the placeholder while the palette is open
    EXPECT_TRUE(palette->IsShown());
    EXPECT_EQ(consumed.size(), 1u);  // consumed before the player chooses
    ASSERT_EQ(Entries().size(), 5u);
    EXPECT_EQ(Entries()[2]->gameObject()->transform.GetChild(0)->gameObject()->GetComponent<Engine::UI::Image>()->sprite,
              Kind('C')->sprite);
    StepSeconds(2);
    EXPECT_EQ(done, 0);  // waits for the player
    const int actionsBefore = uiActions;
    Entries()[2]->Press();
    EXPECT_EQ(Draw(), (Rows{"AB", "BC"}));
    EXPECT_FALSE(palette->IsShown());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(uiActions, actionsBefore + 1);
    EXPECT_TRUE(change->IsIdle());
    EXPECT_TRUE(reports.empty());
}

// Cancelling puts back the gem that was tapped and still ends the use, so play goes on; unlike a
// pick it adds no UI action, and the spent unit is not returned.
TEST_F(ChangePropsTest, TheBackdropCancelsAndGivesNothingBack) {
    Build({"AB", "BA"});
    Use(change, 0, 1);
    const int actionsBefore = uiActions;
    palette->background->Press();
    EXPECT_EQ(Draw(), (Rows{"AB", "BA"}));
    EXPECT_FALSE(palette->IsShown());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(uiActions, actionsBefore);
    EXPECT_EQ(consumed.size(), 1u);

    // Opened again: five new entries, not ten.
    Use(change, 0, 0);
    Step();
    EXPECT_EQ(palette->palleteSelectionButtonContaienr->transform.childCount(), 5);
}

// An abort is not a cancel: done is not called and the placeholder stays, so the lower left B is
// left as P.
TEST_F(ChangePropsTest, AnAbortedUseClosesThePaletteAndCallsNothing) {
    Build({"AB", "BA"});
    Use(change, 0, 0);
    auto entry = Entries()[1];
    change->AbortUse();
    EXPECT_FALSE(palette->IsShown());
    EXPECT_TRUE(change->IsIdle());
    entry->Press();  // a late press of an old entry changes nothing
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Draw(), (Rows{"AB", "PA"}));
}

TEST_F(ChangePropsTest, ThePaletteFollowsTheCellHeightOnly) {
    Build({"A", "A", "A", "A", "A", "A"});
    Use(change, 0, 0);
    const Engine::Vector2 low = palette->palleteRect->anchoredPosition;
    palette->background->Press();
    Use(change, 0, 5);
    const Engine::Vector2 high = palette->palleteRect->anchoredPosition;
    EXPECT_GT(high.y, low.y + 5);
    EXPECT_FLOAT_EQ(high.x, 17);
    EXPECT_FLOAT_EQ(low.x, 17);
    // Anchored y is the offset plus the canvas height times the cell's screen height fraction.
    Engine::Vector3 screen = Engine::Camera::main()->WorldToScreenPoint(board->grid->GetWorldPosition(0, 5) + Engine::Vector3(0, 1.6f, 0));
    // With the point a quarter of the way up the screen, this gives 10 + 812 * 0.25 = 213.
    EXPECT_NEAR(high.y, 10 + 812 * screen.y / static_cast<float>(Engine::Screen::height), 1e-3);
}

// A prop wired where the scene has no hub says so once, where it is wired, and still does its work.
TEST_F(PropsActionsTest, APropWiredWithoutAHubSaysSoOnceAndStillStrikes) {
    // The hub has to be gone, and the capture running, before the prop is added, because the error
    // is logged at wiring. A single entry after two uses shows that the uses themselves stay
    // silent.
    Engine::Destroy(hub->gameObject());
    Step();
    ASSERT_EQ(Corvane::AIEventManager::Instance, nullptr);
    Engine::Log::Capture log;
    Build({"ABA", "BAB", "ABA"});
    auto* hammer = AddProp<Corvane::HammerPropsAction>(&hammerSO, [](auto&) {});
    Manager();
    Step();
    Use(hammer, 0, 0);
    ASSERT_TRUE(RunUntilDone(1));
    Use(hammer, 2, 2);
    ASSERT_TRUE(RunUntilDone(2));
    EXPECT_EQ(Draw(), (Rows{"AB.", "BAB", ".BA"}));
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Props (BasePropsAction): no AIEventManager in the scene"}));
}

// The blast covers the tapped cell and its eight neighbours, clipped at the board's edge, and is
// reported as one sum. In the corner and edge rows 2 by 2 cells remain, so 4; the square with
// three empty cells gives 9 - 3 = 6; a second bomb in the square counts as one of the 9 and adds
// no explosion.
TEST_F(PropsActionsTest, BombClearsItsSquareColumnByColumn) {
    struct Case {
        const char* what;
        Rows rows;
        int x, y;
        Rows after;
        int reported;
    };
    const Case cases[] = {
        {"corner", {"AAA", "AAA", "AAA"}, 0, 0, {"AAA", "..A", "..A"}, 4},
        {"empty cells in the square", {"A.A", ".AA", "AA."}, 1, 1, {"...", "...", "..."}, 6},
        {"another bomb is removed without going off", {"XAB", "AAB", "BBB"}, 1, 1, {"...", "...", "..."}, 9},
        {"edge of a wider board", {"ABCDE", "ABCDE"}, 4, 1, {"ABC..", "ABC.."}, 4},
    };
    auto* bomb = AddBomb();
    Manager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(c.rows);
        reports.clear();
        explosions = 0;
        const int before = done;
        Use(bomb, c.x, c.y);
        ASSERT_TRUE(RunUntilDone(before + 1));
        EXPECT_EQ(Draw(), c.after);
        EXPECT_EQ(reports, (std::vector<int>{c.reported}));
        EXPECT_EQ(explosions, 1);
    }
}

TEST_F(PropsActionsTest, BombTimingSelectedAndTapped) {
    auto* bomb = AddBomb();
    Manager();
    Build({"ABA", "BAB", "ABA"});
    Use(bomb, 1, 1);
    Step();
    EXPECT_EQ(Draw()[1], "BXB");  // the tapped gem became the bomb
    EXPECT_EQ(explosions, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(explosions, 1);
    ASSERT_TRUE(RunUntilDone());
    // The selected use takes 1.3 s against 1.1 s for a bomb gem already on the board; the extra
    // 0.2 s is the tapped gem's change into a bomb.
    EXPECT_NEAR(Elapsed(0), 1.3, 0.04);

    Build({"ABA", "BXB", "ABA"});
    GemUse(bomb, 1, 1);
    ASSERT_TRUE(RunUntilDone(2));
    EXPECT_NEAR(Elapsed(1), 1.1, 0.04);
    EXPECT_EQ(consumed.size(), 1u);
}

// A flash use clears a colour together with its flash gems, wherever they are. The selected use
// here counts 12 + 2 = 14 gems and takes 0.2 + 0.2 + 14 * 0.05 = 1.1 s, so its length grows with
// the gems found.
TEST_F(PropsActionsTest, FlashClearsAColourAndItsFlashGemsEverywhere) {
    auto* flash = AddFlash(&abGroup);
    Manager();
    // 12 A, 2 a (A's flash gems), one b that must stay.
    Build({"AAAAB", "BAaAB", "AABbA", "AaBAA"});
    EXPECT_TRUE(flash->IsInteractable(board, 0, 0));
    EXPECT_FALSE(flash->IsInteractable(board, 2, 2));  // a prop gem
    Use(flash, 0, 0);
    ASSERT_TRUE(RunUntilDone());
    EXPECT_EQ(Draw(), (Rows{"....B", "B...B", "..Bb.", "..B.."}));
    EXPECT_EQ(reports, (std::vector<int>{14}));
    EXPECT_NEAR(Elapsed(), 0.2 + 0.2 + 14 * 0.05, 0.04);

    // A flash gem of a colour with no normal gem left clears itself and its twins.
    Build({"bAb", "AAA"});
    reports.clear();
    // The prop answers for flash gems and not for the colours they belong to.
    EXPECT_TRUE(flash->HasMatchGemSO(Kind('b')));
    EXPECT_FALSE(flash->HasMatchGemSO(Kind('B')));
    GemUse(flash, 0, 1);
    ASSERT_TRUE(RunUntilDone(2));
    EXPECT_EQ(Draw(), (Rows{".A.", "AAA"}));
    EXPECT_EQ(reports, (std::vector<int>{2}));
}

TEST_F(PropsActionsTest, FlashGroupReportsItsFaults) {
    Engine::Log::Capture log;
    Corvane::FlashGroupSO uneven{"uneven", {Kind('a'), Kind('b'), Kind('a'), Kind('b'), Kind('a')},
                                 {Kind('A'), Kind('B'), Kind('A'), Kind('B')}};
    AddFlash(&uneven);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Flash GemSO Array count (5) not Same With Color GemSO Array count (4)"}));
    log.Clear();
    // A failed search returns null and logs one line; the two that succeed add none, as the exact
    // list below shows. The search for a flash gem looks through the colour array, the other
    // through the flash array.
    EXPECT_EQ(abGroup.FindMatchFlashGem(Kind('C')), nullptr);
    EXPECT_EQ(abGroup.FindMatchColorGem(Kind('X')), nullptr);
    EXPECT_EQ(abGroup.FindMatchFlashGem(Kind('B')), Kind('b'));
    EXPECT_EQ(abGroup.FindMatchColorGem(Kind('a')), Kind('A'));
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"gem_C not find in Color GemSO Array", "prop_X not find in Flash GemSO Array"}));
}

class FrozenPropsTest : public PropsActionsTest {
protected:
    void SetUp() override {
        PropsActionsTest::SetUp();
        snow = Engine::GameObject::Create("Snow");
        snow->SetActive(false);
        frozen = AddProp<Corvane::GemFrozenPropsAction>(&frozenSO, [&](auto& p) {
            p.gemSO = Kind('Z');
            p.snowParticleObject = snow;
        });
        Manager();
        startSub = hub->OnFrozenStart.Subscribe([this](Corvane::AIEventManager*, float t) {
            starts.push_back(t);
            startTimes.push_back(Engine::Time::time);
        });
        endSub = hub->OnFrozenEnd.Subscribe([this](Corvane::AIEventManager*) { endTimes.push_back(Engine::Time::time); });
    }
    Engine::GameObject* snow = nullptr;
    Corvane::GemFrozenPropsAction* frozen = nullptr;
    std::vector<float> starts;
    std::vector<double> startTimes, endTimes;
    Engine::Subscription startSub, endSub;
};

// Play and freeze part ways here: the use is done once the gem is removed at about 0.2 s, while
// the freeze runs on for 5 s by itself.
TEST_F(FrozenPropsTest, RemovesItsGemThenFreezesWhilePlayGoesOn) {
    Build({"AZA", "BAB"});
    GemUse(frozen, 1, 1);
    StepSeconds(0.15f);
    EXPECT_EQ(Draw()[0], "AZA");
    StepSeconds(0.1f);
    EXPECT_EQ(Draw()[0], "A.A");
    ASSERT_EQ(done, 1);  // play resumes while the freeze runs
    EXPECT_NEAR(Elapsed(), 0.2, 0.03);
    EXPECT_EQ(reports, (std::vector<int>{1}));
    EXPECT_EQ(starts, (std::vector<float>{5}));
    EXPECT_TRUE(GemGridVisual::frozen);
    EXPECT_TRUE(snow->activeSelf());
    // The freeze is due to end at about 5.2 s. This wait reaches about 5.15 s and the next about
    // 5.35 s, one on each side.
    StepSeconds(4.9f);
    EXPECT_TRUE(endTimes.empty());
    StepSeconds(0.2f);
    ASSERT_EQ(endTimes.size(), 1u);
    EXPECT_NEAR(endTimes[0] - startTimes[0], 5, 0.03);
    EXPECT_FALSE(GemGridVisual::frozen);
    EXPECT_TRUE(consumed.empty());

    // Selected: the tapped gem first becomes the frozen gem, 0.4 s in all.
    Use(frozen, 0, 0);
    Step();
    EXPECT_EQ(Draw()[1], "ZAB");
    ASSERT_TRUE(RunUntilDone(2));
    EXPECT_NEAR(Elapsed(1), 0.4, 0.03);
    EXPECT_EQ(consumed.size(), 1u);
}

// The first freeze alone would end at about 5.2 s, and the second, begun at about 3.2 s, ends at
// about 8.2 s. The checks at 7 s and 9 s show that the earlier wait was replaced: no end at first,
// then exactly one.
TEST_F(FrozenPropsTest, ASecondFreezeRestartsTheWaitAndEndsOnce) {
    Build({"ZAZ", "BAB"});
    GemUse(frozen, 0, 1);
    StepSeconds(3);
    GemUse(frozen, 2, 1);
    StepSeconds(4);
    EXPECT_TRUE(endTimes.empty());
    EXPECT_TRUE(GemGridVisual::frozen);
    StepSeconds(2);
    ASSERT_EQ(endTimes.size(), 1u);
    EXPECT_EQ(starts.size(), 2u);
    EXPECT_NEAR(endTimes[0] - startTimes[1], 5, 0.03);
}

TEST_F(FrozenPropsTest, AbortingANewFreezeEndsTheOneItStopped) {
    Build({"ZAZ", "BAB"});
    GemUse(frozen, 0, 1);
    StepSeconds(1);
    frozen->AbortUse();  // idle during the wait: the freeze goes on
    EXPECT_TRUE(frozen->IsFreezing());
    // The new use has already stopped the running wait, so nothing later would lift the freeze;
    // the abort has to thaw the board and raise the end itself.
    GemUse(frozen, 2, 1);
    frozen->AbortUse();
    EXPECT_FALSE(frozen->IsFreezing());
    EXPECT_FALSE(GemGridVisual::frozen);
    EXPECT_EQ(endTimes.size(), 1u);
    // Long enough to pass the end of the stopped wait at about 5.2 s, which must not raise a
    // second end.
    StepSeconds(6);
    EXPECT_EQ(endTimes.size(), 1u);
    EXPECT_EQ(done, 1);
}

// The game start clears the frozen flag but not the wait, so listeners still get their end at
// about 5.2 s, inside the 5.5 s covered here.
TEST_F(FrozenPropsTest, AGameStartThawsAtOnceButTheEndStillComes) {
    Build({"ZA", "BA"});
    GemUse(frozen, 0, 1);
    StepSeconds(1);
    ASSERT_TRUE(GemGridVisual::frozen);
    hub->OnGameStart.Raise(hub, {});
    EXPECT_FALSE(GemGridVisual::frozen);
    StepSeconds(4.5f);
    EXPECT_EQ(endTimes.size(), 1u);
}

class ReorderPropsTest : public PropsActionsTest {
protected:
    void SetUp() override {
        PropsActionsTest::SetUp();
        reorder = AddProp<Corvane::GemReorderPropsAction>(&reorderSO, [&](auto& p) { p.gemSO = Kind('R'); });
        Manager();
    }
    Corvane::GemReorderPropsAction* reorder = nullptr;
};

// The window is 7 by 7 and leaves out the tapped cell, hence 48 cells. Its lower left corner is
// the tapped cell minus 3, held between 0 and 10 - 7 = 3: from (8, 1) that is 5 and -2, which
// become 3 and 0.
TEST_F(ReorderPropsTest, TheWindowIsPushedInsideTheBoard) {
    Build(Rows(10, "ABABABABAB"));
    reorder->levelGrid = board;
    struct Case {
        int x, y, left, bottom;
    };
    for (const Case& c : {Case{0, 0, 0, 0}, Case{9, 9, 3, 3}, Case{5, 4, 2, 1}, Case{8, 1, 3, 0}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        auto list = reorder->GetPropsAreaGridPositionList(c.x, c.y);
        ASSERT_EQ(list.size(), 48u);
        // Cells are listed row by row from the bottom, so the first is the lower left corner
        // unless that one was tapped; then it is the next to the right, x = 1 for a tap at (0, 0).
        // The last cell mirrors this at the upper right.
        EXPECT_EQ(list.front()->x, c.left == c.x && c.bottom == c.y ? c.left + 1 : c.left);
        EXPECT_EQ(list.front()->y, c.bottom);
        EXPECT_EQ(list.back()->x, c.left + 6 == c.x && c.bottom + 6 == c.y ? c.left + 5 : c.left + 6);
        EXPECT_EQ(list.back()->y, c.bottom + 6);
        for (auto* cell : list) {
            EXPECT_FALSE(cell->x == c.x && cell->y == c.y);
            EXPECT_GE(cell->x, c.left);
            EXPECT_LE(cell->x, c.left + 6);
        }
    }
    reorder->levelGrid = nullptr;
}

TEST_F(ReorderPropsTest, SortsTheWindowByNameAndCopiesTheFirstNormalKind) {
    Build({"BAB", "ARB", "ABA"});
    std::vector<const Corvane::GemGrid*> gems;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            if (x != 1 || y != 1) gems.push_back(board->GetGemGridPosition(x, y)->GetGemGrid().get());
    GemUse(reorder, 1, 1);
    // Around the tapped cell lie four A and four B, and a copied A makes nine gems. In name order
    // they fill the window from the bottom row up, skipping the tapped cell: five A, then three B.
    // The tapped cell takes the ninth, a B. The board already shows this before the first step.
    EXPECT_EQ(Draw(), (Rows{"BBB", "ABA", "AAA"}));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            auto& gem = board->GetGemGridPosition(x, y)->GetGemGrid();
            EXPECT_TRUE(gem->IsExchange());
            EXPECT_EQ(gem->x, x);  // each gem knows its new cell, so its visual glides there
            EXPECT_EQ(gem->y, y);
        }
    // The same records traded places: only the tapped cell has a new one.
    int kept = 0;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            kept += std::count(gems.begin(), gems.end(), board->GetGemGridPosition(x, y)->GetGemGrid().get());
    EXPECT_EQ(kept, 8);
    // The exchange mark is gone by 0.55 s, ahead of the end of the use at 0.7 s. Nothing is
    // removed, so nothing is reported.
    StepSeconds(0.55f);
    EXPECT_FALSE(board->GetGemGridPosition(0, 0)->GetGemGrid()->IsExchange());
    ASSERT_TRUE(RunUntilDone());
    EXPECT_NEAR(Elapsed(), 0.7, 0.03);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(consumed.empty());
}

TEST_F(ReorderPropsTest, EdgeWindows) {
    struct Case {
        const char* what;
        Rows rows;
        int x, y;
        Rows after;
    };
    // The tapped gem drops out of the sort. In the second row no normal kind is left to copy, so
    // three gems fill the three other cells in name order and the tapped one stays empty. In the
    // third row the X comes last by name and so lands on the tapped cell.
    const Case cases[] = {
        {"one kind only", {"AAA", "AAA"}, 1, 0, {"AAA", "AAA"}},
        {"only prop gems: the reorder gem goes", {"aZ", "XA"}, 1, 0, {"XZ", "a."}},
        {"prop gems sort by name with the rest", {"XAB", "BAA"}, 0, 0, {"AAB", "XAA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(c.rows);
        const int before = done;
        Use(reorder, c.x, c.y);
        ASSERT_TRUE(RunUntilDone(before + 1));
        EXPECT_EQ(Draw(), c.after);
    }
}

// Names compare without regard to case, and a difference in case breaks a tie with the small
// letter first, where a plain byte comparison would put gem_Red ahead of both gem_red and
// gem_blue. A name that is the beginning of another comes first. For unequal names only the sign
// of the result is relied on.
TEST(AssetNameOrder, CaseDecidesOnlyBetweenOtherwiseEqualNames) {
    using R = Corvane::GemReorderPropsAction;
    EXPECT_LT(R::CompareAssetNames("gem_blue", "gem_red"), 0);
    EXPECT_LT(R::CompareAssetNames("Gem_blue", "gem_red"), 0);
    EXPECT_GT(R::CompareAssetNames("gem_Red", "gem_blue"), 0);
    EXPECT_LT(R::CompareAssetNames("gem_red", "gem_Red"), 0);
    EXPECT_LT(R::CompareAssetNames("gem", "gem_red"), 0);
    EXPECT_EQ(R::CompareAssetNames("gem_red", "gem_red"), 0);
    EXPECT_LT(R::CompareAssetNames("gem_flash_red", "gem_frozen"), 0);
}

}  // namespace
