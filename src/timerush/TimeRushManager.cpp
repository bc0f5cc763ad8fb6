/*
 * Turns removed gems into points, points into stage advances, and the end of a level into game
 * over. Counts arrive from the AIEventManager hub for matches and for props, and both go through
 * AddRemovedGems, which updates the score and then checks the stage target. OnLevelEnd from the
 * action AI starts the fade, whose callback settles the best score and raises OnGameOver.
 * StartGame resets all of this and may be called at any moment, even during the fade.
 */
#include "timerush/TimeRushManager.h"

#include <algorithm>

#include "gem/AIEventManager.h"
#include "platform/core/Log.h"
#include "platform/core/Renderer.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "timerush/TimeRushActionAI.h"
#include "timerush/TimeRushMission.h"
#include "timerush/TimeRushRepository.h"

namespace Corvane {

void TimeRushManager::Awake() {
    if (!mission) Engine::Log::Error(gameObject()->name + " (TimeRushManager): mission is not set");
    timeRushActionAI = Engine::World::Instance().FindObjectOfType<TimeRushActionAI>(true);
    if (auto* volume = Engine::World::Instance().FindObjectOfType<Engine::ColorAdjustments>(true))
        postProcessingVolume = volume->gameObject();
    if (timeRushActionAI)
        levelEndSub_ = timeRushActionAI->OnLevelEnd.Subscribe([this](TimeRushActionAI*, const auto&) {
            // Set before the fade, so IsGameOver is already true while the screen turns grey.
            over_ = true;
            fadeRoutine_ = StartGameOverRoutine([this] { SetGameOver(); });
        });
    else
        Engine::Log::Error(gameObject()->name + " (TimeRushManager): no TimeRushActionAI in the scene");
    hub_ = AIEventManager::Wire(*this, "TimeRushManager");
    if (hub_) {
        matchingSub_ = hub_->OnMatchingComplete.Subscribe(
            [this](AIEventManager*, const AIEventManager::OnMatchingEventArgs& e) { AddRemovedGems(e.matchingCount); });
        propsSub_ = hub_->OnPropsDestoryComplete.Subscribe(
            [this](AIEventManager*, const AIEventManager::OnPropsDestoryCompleteEventArgs& e) {
                AddRemovedGems(e.matchingCount);
            });
    }
}

void TimeRushManager::Start() { NewGame(); }

void TimeRushManager::StartGame() {
    // A restart during the fade: the finished game's fade must not announce game over later.
    if (fadeRoutine_) StopRoutine(fadeRoutine_);
    fadeRoutine_ = {};
    colorAdjustments_ = nullptr;
    over_ = false;
    bestSetThisGame_ = false;
    // A stopped fade never reaches its own switch-off, so the volume is turned off here.
    if (postProcessingVolume) postProcessingVolume->SetActive(false);
    SeedNewGame();
    level = 1;
    score = 0;
    lastStageScore = 0;
    bestScore = TimeRushRepository::Instance().GetBestScore();
    // Loading comes before the target, the board size and the cell factory below, which all read
    // the stage it selects.
    mission->Load(level);
    targetScore = mission->GetTargetScore();
    TimeRushMission* m = mission;
    timeRushActionAI->StartGameMission(mission->GetWidth(), mission->GetHeight(),
                                       [m](GemGridSystem& g, int x, int y) { return m->CreateGemGridPosition(g, x, y); });
    if (hub_) hub_->TriggerGameStart(mission, GetTotalScore(), bestScore, targetScore, level);
    if (OnGameStart.HasSubscribers()) {
        OnGameStartEventArgs args;
        args.isLevelUp = false;
        args.score = GetTotalScore();
        args.bestScore = bestScore;
        args.level = level;
        args.targetScore = targetScore;
        args.avaliableGemList = &mission->GetAvaliableGemSOList();
        OnGameStart.Raise(args);
    }
}

// Five gems add 50 points. The score event goes out before the target check, so listeners see the
// finished stage's score before an advance sets it to 0.
void TimeRushManager::AddRemovedGems(int matchingCount) {
    UpdateScore(score + GetPropsScore(matchingCount));
    CheckMissionComplete();
}

void TimeRushManager::UpdateScore(int value) {
    score = value;
    if (OnScoreChanged.HasSubscribers()) OnScoreChanged.Raise(this, OnScoreChangeEventArgs{GetTotalScore()});
}

bool TimeRushManager::IsMissionComplete() const { return score >= mission->GetTargetScore(); }

void TimeRushManager::CheckMissionComplete() {
    if (IsMissionComplete()) SetLevelUp();
}

// Not capped at 1: 120 points against a target of 100 give 1.2. Without a mission or a positive
// target the result is 0.
float TimeRushManager::GetNormalizedStageScore() const {
    const int target = mission ? mission->GetTargetScore() : 0;
    return target > 0 ? static_cast<float>(score) / static_cast<float>(target) : 0.f;
}

// Moves the stage's points into lastStageScore, so the total stays the same. With 120 points in
// stage 1, lastStageScore becomes 120 and stage 2 starts from 0; the 20 points over the target do
// not count toward the next one. The hub hears of the advance last, when the score, best score and
// target already belong to the new stage.
void TimeRushManager::SetLevelUp() {
    // Remembered because the record is now stored: if no more points follow, the check at game
    // over would find a tie and report no record.
    if (TryUpdateBestScore()) bestSetThisGame_ = true;
    level += 1;
    lastStageScore += score;
    score = 0;
    bestScore = TimeRushRepository::Instance().GetBestScore();
    mission->Load(level);
    targetScore = mission->GetTargetScore();
    if (hub_) hub_->TriggerLevelUp(mission, GetTotalScore(), bestScore, targetScore, level);
}

bool TimeRushManager::TryUpdateBestScore() {
    const int total = GetTotalScore();
    // A tie is not a new record.
    if (TimeRushRepository::Instance().GetBestScore() >= total) return false;
    TimeRushRepository::Instance().SetBestScore(total);
    return true;
}

// TryUpdateBestScore has to stand first in the test below: with the flag first, a record from an
// earlier stage would skip the call and the higher final total would not be stored.
void TimeRushManager::SetGameOver() {
    fadeRoutine_ = {};
    // A record stored at a stage advance of this game is still this game's record.
    const bool isBest = TryUpdateBestScore() || bestSetThisGame_;
    bestScore = TimeRushRepository::Instance().GetBestScore();
    if (OnGameOver.HasSubscribers()) OnGameOver.Raise(OnGameOverEventArgs{level, GetTotalScore(), isBest, bestScore});
}

Engine::RoutineHandle TimeRushManager::StartGameOverRoutine(std::function<void()> callback) {
    return StartRoutine(GameOverRoutine(std::move(callback)));
}

// The callback is taken by value so that it lives in the routine across the frames of the fade. It
// runs on each path to the end, at once when there is no volume or no colour adjustment to
// animate; a routine stopped midway never calls it.
Engine::Routine TimeRushManager::GameOverRoutine(std::function<void()> callback) {
    if (!postProcessingVolume) {
        callback();
        co_return;
    }
    postProcessingVolume->SetActive(true);
    colorAdjustments_ = postProcessingVolume->GetComponent<Engine::ColorAdjustments>();
    if (!colorAdjustments_) {
        postProcessingVolume->SetActive(false);
        callback();
        co_return;
    }
    float timer = 0;
    while (timer < gameOverAnimationDelayTime) {
        timer += Engine::Time::deltaTime;
        // With a delay of 0.5, a timer of 0.25 gives -50; the min holds the last step at -100 when
        // a frame overshoots. A delay of 0 skips the loop, so nothing is divided by it.
        colorAdjustments_->saturation = -100 * std::min(timer / gameOverAnimationDelayTime, 1.f);
        // One step a frame: the fade may start inside a frame's update, where the end of the
        // frame would come before the next frame's step and two steps would land together.
        co_await Engine::NextFrame{};
    }
    postProcessingVolume->SetActive(false);
    colorAdjustments_ = nullptr;
    callback();
}

}  // namespace Corvane
