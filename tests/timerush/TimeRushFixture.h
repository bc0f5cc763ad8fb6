/*
 * Builds a playable time-rush scene in code and gives tests the means to draw it, read it and
 * drive it. SetUp prepares the random stage and the event logs; Create, called by the test or a
 * derived SetUp, makes the objects, and the next Step starts the game. From then on Draw and
 * FillGrowth set up a position, TapCell and StepUntil play it, and Rows, Growth and MarkedRows
 * turn the result into text or numbers. Text has its top row first while the grid counts y from
 * the bottom, so the helpers flip between the two.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "gem/AIEventManager.h"
#include "gem/BaseGameManager.h"
#include "platform/core/Camera.h"
#include "platform/core/Input.h"
#include "platform/core/Renderer.h"
#include "platform/core/Screen.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UI.h"
#include "services/UserInput.h"
#include "support/BoardBuilder.h"
#include "timerush/GrowupAI.h"
#include "timerush/TimeRushActionAI.h"
#include "timerush/TimeRushGridVisual.h"
#include "timerush/TimeRushLevelGrid.h"
#include "timerush/TimeRushManager.h"
#include "timerush/TimeRushMission.h"
#include "visual/GemGridVisual.h"
#include "visual/GlimmerVisual.h"

namespace Testing {

// The time-rush mode without its pictures: hub, rising board, growth timer, turn cycle, mission
// and manager, wired as the scene wires them. Stages are drawn as text (top row first); beyond
// them an 8 x 10 random stage of kinds A to F. The manager starts the game on the first frame.
class TimeRushFixture : public BoardFixture {
protected:
    using AI = Corvane::TimeRushActionAI;
    using State = Corvane::TimeRushActionAI::State;

    // These events are class-wide and need no object, so they can be logged before Create and
    // catch what the very first frame raises.
    void SetUp() override {
        BoardFixture::SetUp();
        RoutePointerInput();
        randomStage.width = 8;
        randomStage.height = 10;
        randomStage.gemList = {Kind('A'), Kind('B'), Kind('C'), Kind('D'), Kind('E'), Kind('F')};
        overSub = Corvane::BaseGameManager::OnGameOver.Subscribe([this](const auto& e) {
            overs.push_back(e);
            overFrames.push_back(Engine::Time::frameCount);
        });
        levelUpSub = Corvane::AIEventManager::OnLevelUp.Subscribe([this](const auto& e) { levelUps.push_back(e); });
        overflowSub = Corvane::AIEventManager::OnOverflowChange.Subscribe([this](int n) { overflowCounts.push_back(n); });
    }

    // The callbacks write into this fixture's vectors, so they are dropped before the base class
    // tears the rest down.
    void TearDown() override {
        overSub.Reset();
        levelUpSub.Reset();
        overflowSub.Reset();
        BoardFixture::TearDown();
    }

    // Creates the components in the scene's order. `stages[k]` is stage k + 1 (target from
    // `targets`); `withVisuals` adds the board's visual layer and the growth-row pictures.
    void Create(const std::vector<std::vector<std::string>>& stages = {}, const std::vector<int>& targets = {},
                bool withVisuals = false) {
        // A stage without an entry in `targets` gets 100 points. Drawn stages take the gem list of
        // the random stage, so new gems are of kinds A to F there too.
        for (size_t i = 0; i < stages.size(); ++i) {
            stageLevels.push_back(MakeLevel(stages[i]));
            stageLevels.back().gemList = randomStage.gemList;
            stageLevels.back().targetScore = i < targets.size() ? targets[i] : 100;
        }
        hub = world().CreateObject("AIEventManager")->AddComponent<Corvane::AIEventManager>();
        auto* cameraObject = world().CreateObject("Main Camera");
        cameraObject->transform.localPosition = {0, -10, -10};
        camera = cameraObject->AddComponent<Engine::Camera>();
        camera->orthographicSize = 40;
        userInput = world().CreateObject("UserInput")->AddComponent<Corvane::UserInput>();
        auto* boardObject = world().CreateObject("TimeRushBoard");
        // Without visuals both pointers stay null, and the board further down is handed null for
        // its pictures.
        if (withVisuals) {
            glimmerVisual = boardObject->AddComponent<Corvane::GlimmerVisual>();
            glimmerVisual->gemTemplate = [](Engine::Transform* parent) {
                auto* o = Engine::GameObject::Create("Gem", parent);
                o->AddComponentWith<Corvane::GemGridVisual>(
                    [&](Corvane::GemGridVisual& v) { v.spriteRenderer = o->AddComponent<Engine::SpriteRenderer>(); });
                return o;
            };
            growVisual = boardObject->AddComponentWith<Corvane::TimeRushGridVisual>([this](Corvane::TimeRushGridVisual& v) {
                v.glimmerVisual = glimmerVisual;
                v.growupGemTemplate = Engine::Prefab{[] {
                    auto* o = Engine::GameObject::Create("GrowupGem");
                    o->AddComponentWith<Corvane::GrowupGemGridVisual>(
                        [&](Corvane::GrowupGemGridVisual& v) { v.spriteRenderer = o->AddComponent<Engine::SpriteRenderer>(); });
                    return o;
                }};
            });
        }
        // Creation follows need: the growth timer takes the board, the turn cycle takes board,
        // growth timer and input, and the manager takes the mission. Moving one up would pass on a
        // pointer that is still null.
        rush = boardObject->AddComponentWith<Corvane::TimeRushLevelGrid>([this](Corvane::TimeRushLevelGrid& g) {
            g.glimmerVisual = glimmerVisual;
            g.timeRushGridVisual = growVisual;
        });
        growup = world().CreateObject("GrowupAI")->AddComponentWith<Corvane::GrowupAI>(
            [this](Corvane::GrowupAI& g) { g.levelGrid = rush; });
        ai = world().CreateObject("TimeRushActionAI")->AddComponentWith<AI>([this](AI& a) {
            a.levelGrid = rush;
            a.growupAI = growup;
            a.userInput = userInput;
        });
        mission = world().CreateObject("TimeRushMission")->AddComponent<Corvane::TimeRushMission>();
        // Addresses are taken only now that stageLevels has its final size; adding a level later
        // could move the elements and leave the mission with dangling pointers.
        for (auto& l : stageLevels) mission->levelSOArray.push_back(&l);
        mission->randomLevelSO = &randomStage;
        volume = world().CreateObject("Volume");
        saturation = volume->AddComponent<Engine::ColorAdjustments>();
        volume->SetActive(false);
        manager = world().CreateObject("TimeRushManager")->AddComponentWith<Corvane::TimeRushManager>(
            [this](Corvane::TimeRushManager& m) { m.mission = mission; });
    }

    // Draws `rows` (top row first) onto the running board, replacing every gem.
    void Draw(const std::vector<std::string>& rows) {
        // Text row h - 1 - y is grid row y, so with ten rows the last string is y = 0. The width
        // comes from the first string, so all must be equally long. Only cells the text covers are
        // touched; a full replacement needs a drawing as large as the board. A letter without a
        // kind, such as '.', clears its cell.
        const int h = static_cast<int>(rows.size());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < static_cast<int>(rows[0].size()); ++x) {
                auto* cell = rush->GetGemGridPosition(x, y);
                const GemSO* kind = Kind(rows[static_cast<size_t>(h - 1 - y)][static_cast<size_t>(x)]);
                if (kind)
                    cell->SetGemGrid(std::make_shared<Corvane::GemGrid>(*rush->grid, kind, x, y));
                else
                    cell->ClearGemGrid();
            }
    }

    // The main grid as text, top row first.
    std::vector<std::string> Rows() const {
        // Ordinary gems show the last letter of their name. Every prop gem shows as P, so the text
        // cannot tell one prop from another.
        std::vector<std::string> rows;
        for (int y = rush->gridHeight - 1; y >= 0; --y) {
            std::string row;
            for (int x = 0; x < rush->gridWidth; ++x) {
                const GemSO* kind = rush->GetGemSO(x, y);
                row += kind ? (kind->isProps ? 'P' : kind->name.back()) : '.';
            }
            rows.push_back(row);
        }
        return rows;
    }

    // The growth row as text, left to right.
    std::string Growth() const {
        // Prop gems are not singled out here as they are in Rows; the last letter of the name
        // stands for any gem.
        std::string row;
        for (int x = 0; x < rush->growupGrid->GetWidth(); ++x) {
            auto* cell = rush->growupGrid->GetGridObject(x, 0);
            row += cell->IsEmpty() ? '.' : cell->GetGemGrid()->GetGem()->name.back();
        }
        return row;
    }

    // Every gem record of the main grid sits in the cell its coordinates name.
    void ExpectConsistentRush() const {
        for (int x = 0; x < rush->gridWidth; ++x)
            for (int y = 0; y < rush->gridHeight; ++y) {
                auto* cell = rush->GetGemGridPosition(x, y);
                if (cell->IsEmpty()) continue;
                // A mismatch does not stop the loop, so one run reports all the misplaced gems.
                EXPECT_EQ(cell->GetGemGrid()->x, x);
                EXPECT_EQ(cell->GetGemGrid()->y, y);
            }
    }

    // Fills the growth row with `kinds` (one letter per cell).
    void FillGrowth(const std::string& kinds) {
        // The board picks the cell for each gem, so the letters match the cells from left to right
        // only if the row was empty before.
        for (char c : kinds) rush->GrowupGemGrid(Kind(c));
    }

    // Rows from the top that carry the overflow mark (all cells of a row agree, else -1).
    int MarkedRows() const {
        // Marked rows are counted wherever they lie, so the number alone does not prove that they
        // are the topmost ones.
        int marked = 0;
        for (int y = 0; y < rush->gridHeight; ++y) {
            int inRow = 0;
            for (int x = 0; x < rush->gridWidth; ++x) inRow += rush->GetGemGridPosition(x, y)->IsOverflow() ? 1 : 0;
            // A row must be marked in full or not at all. Three marked cells out of eight, for
            // example, give -1 for the whole board, which no expected count equals.
            if (inRow != 0 && inRow != rush->gridWidth) return -1;
            if (inRow) ++marked;
        }
        return marked;
    }

    // The cell is turned into screen pixels through the camera, so the tap takes the same way as a
    // real pointer. Cells outside the board are allowed and give a tap beside it.
    void TapCell(int x, int y) {
        Engine::Vector3 screen = camera->WorldToScreenPoint(rush->grid->GetWorldPosition(x, y));
        TapScreen({screen.x, screen.y});
    }

    // Steps until `done` holds (at most `seconds`); the frames it took.
    int StepUntil(const std::function<bool()>& done, float seconds = 30) {
        // The condition is tested before the first step, so the result is 0 if it already holds.
        // Running out of time is no failure: with `seconds` 1 the call returns 60 and the caller
        // has to check the state itself.
        int frames = 0;
        while (!done() && frames < static_cast<int>(seconds * 60)) {
            Step();
            ++frames;
        }
        return frames;
    }

    // The mission keeps pointers to these levels and to randomStage, so neither may be replaced or
    // resized while the game runs.
    std::vector<Corvane::LevelSO> stageLevels;
    Corvane::LevelSO randomStage;
    Engine::Camera* camera = nullptr;
    Corvane::UserInput* userInput = nullptr;
    Corvane::AIEventManager* hub = nullptr;
    // This and growVisual are set only when Create is asked for visuals.
    Corvane::GlimmerVisual* glimmerVisual = nullptr;
    Corvane::TimeRushGridVisual* growVisual = nullptr;
    Corvane::TimeRushLevelGrid* rush = nullptr;
    Corvane::GrowupAI* growup = nullptr;
    AI* ai = nullptr;
    Corvane::TimeRushMission* mission = nullptr;
    Engine::GameObject* volume = nullptr;
    Engine::ColorAdjustments* saturation = nullptr;
    Corvane::TimeRushManager* manager = nullptr;
    // overs and overFrames gain an entry together, so the same index gives an ending and the frame
    // it came in.
    std::vector<Corvane::BaseGameManager::OnGameOverEventArgs> overs;
    std::vector<int64_t> overFrames;
    std::vector<Corvane::AIEventManager::OnLevelUpEventArgs> levelUps;
    // Each announced count in order, repeats included. A count that changes without an event does
    // not appear here.
    std::vector<int> overflowCounts;
    Engine::Subscription overSub, levelUpSub, overflowSub;
};

}  // namespace Testing
