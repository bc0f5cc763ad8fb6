#pragma once
#include <string>
#include <vector>

#include "board/ScoreMission.h"
#include "gem/AIEventManager.h"
#include "classic/GlimmerActionAI.h"
#include "classic/GlimmerManager.h"
#include "platform/core/Camera.h"
#include "platform/core/Input.h"
#include "platform/core/Screen.h"
#include "platform/core/UI.h"
#include "services/UserInput.h"
#include "support/BoardBuilder.h"

namespace Testing {

// The classic mode without its pictures: hub, board, turn cycle, mission and manager, wired as
// the scene wires them. Levels are drawn as text (top row first); level n is levels[n - 1],
// beyond them an 8 x 8 random level of kinds A and B.
class ClassicFixture : public BoardFixture {
protected:
    using AI = Corvane::GlimmerActionAI;
    using State = Corvane::GlimmerActionAI::State;

    void SetUp() override {
        BoardFixture::SetUp();
        RoutePointerInput();
        randomLevel.width = 8;
        randomLevel.height = 8;
        randomLevel.gemList = {Kind('A'), Kind('B')};
    }

    // Creates the components in the scene's order; the manager starts on the next frame.
    void Start(const std::vector<std::vector<std::string>>& layouts, const std::vector<int>& targets) {
        levels.clear();
        levels.reserve(layouts.size());
        for (size_t i = 0; i < layouts.size(); ++i) {
            levels.push_back(MakeLevel(layouts[i]));
            levels.back().targetScore = targets[i];
        }
        hub = world().CreateObject("AIEventManager")->AddComponent<Corvane::AIEventManager>();
        auto* cameraObject = world().CreateObject("Main Camera");
        cameraObject->transform.localPosition = {0, -10, -10};
        camera = cameraObject->AddComponent<Engine::Camera>();
        camera->orthographicSize = 40;
        userInput = world().CreateObject("UserInput")->AddComponent<Corvane::UserInput>();
        ai = world().CreateObject("GlimmerActionAI")->AddComponent<AI>();
        ai->levelGrid = board;
        ai->userInput = userInput;
        mission = world().CreateObject("Mission")->AddComponent<Corvane::ScoreMission>();
        for (auto& l : levels) mission->levelSOArray.push_back(&l);
        mission->randomLevelSO = &randomLevel;
        manager = world().CreateObject("GlimmerManager")->AddComponent<Corvane::GlimmerManager>();
        manager->mission = mission;
        startSub = manager->OnGameStart.Subscribe([this](const auto& e) { starts.push_back(e); });
        overSub = Corvane::BaseGameManager::OnGameOver.Subscribe([this](const auto& e) { overs.push_back(e); });
        levelUpSub = Corvane::AIEventManager::OnLevelUp.Subscribe([this](const auto& e) {
            levelUps.push_back(e);
            levelUpTimes.push_back(Engine::Time::time);
        });
        Step();
    }

    // Runs until the turn cycle waits for a tap (at most `seconds`).
    bool RunUntilWaiting(float seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && ai->state != State::WaitingForUser; ++i) Step();
        return ai->state == State::WaitingForUser;
    }

    // A press and release of the mouse at the centre of cell (x, y), over two frames.
    void TapCell(int x, int y) {
        Engine::Vector3 screen = camera->WorldToScreenPoint(board->grid->GetWorldPosition(x, y));
        TapScreen({screen.x, screen.y});
    }

    // A tap that the turn cycle accepted at cell (x, y), without going through the pointer.
    void Pop(int x, int y) {
        ASSERT_EQ(ai->state, State::WaitingForUser);
        ASSERT_TRUE(board->HasMatchableGems(x, y, 2)) << x << "," << y;
        ai->touchX = x;
        ai->touchY = y;
        ai->state = State::Matching;
        ai->isBusy = false;
    }

    std::vector<Corvane::LevelSO> levels;
    Corvane::LevelSO randomLevel;
    Engine::Camera* camera = nullptr;
    Corvane::UserInput* userInput = nullptr;
    Corvane::AIEventManager* hub = nullptr;
    AI* ai = nullptr;
    Corvane::ScoreMission* mission = nullptr;
    Corvane::GlimmerManager* manager = nullptr;
    std::vector<Corvane::BaseGameManager::OnGameStartEventArgs> starts;
    std::vector<Corvane::BaseGameManager::OnGameOverEventArgs> overs;
    std::vector<Corvane::AIEventManager::OnLevelUpEventArgs> levelUps;
    std::vector<double> levelUpTimes;
    Engine::Subscription startSub, overSub, levelUpSub;
};

}  // namespace Testing
