/*
 * Keeps the score of a classic game and carries it from level to level through the repository.
 * Awake wires the level end, the matches and the props; OnEnable adds the static bonus and stage
 * events. Score gains go through UpdateScore, which latches isTriggerMissinoComplete once the
 * target is met, and the level end reads that flag to choose between SetLevelUp and SetGameOver.
 * StartGame reads level and score back from the repository, so progress must be stored before it
 * is called.
 */
#include "classic/GlimmerManager.h"

#include "board/ScoreMission.h"
#include "gem/AIEventManager.h"
#include "platform/core/Log.h"
#include "platform/core/Saturating.h"
#include "platform/core/World.h"
#include "services/RoutineExtension.h"

namespace Corvane {

Engine::Event<> GlimmerManager::OnMissionComplete;
Engine::Event<const GlimmerManager::OnShowGameMissionEventArgs&> GlimmerManager::OnShowGameMissionStart;
Engine::Event<const GlimmerManager::OnShowGameMissionEventArgs&> GlimmerManager::OnShowGameMissionEnd;

void GlimmerManager::Awake() {
    glimmerActionAI = Engine::World::Instance().FindObjectOfType<GlimmerActionAI>(true);
    if (glimmerActionAI)
        levelEndSub_ = glimmerActionAI->OnLevelEnd.Subscribe([this](GlimmerActionAI*, const auto&) {
            if (isTriggerMissinoComplete)
                SetLevelUp();
            else
                SetGameOver();
        });
    hub_ = AIEventManager::Wire(*this, "GlimmerManager");
    if (hub_) {
        matchingSub_ = hub_->OnMatchingComplete.Subscribe(
            [this](AIEventManager*, const AIEventManager::OnMatchingEventArgs& e) {
                // The square favours large groups: 3 gems give 3 × 3 × 5 = 45 points, 6 give 180.
                // The saturating sum stops at the int limit, where a plain one would overflow.
                UpdateScore(Engine::SaturatingAdd(score, GetMatchingScore(e.matchingCount)));
            });
        propsSub_ = hub_->OnPropsDestoryComplete.Subscribe(
            [this](AIEventManager*, const AIEventManager::OnPropsDestoryCompleteEventArgs& e) {
                UpdateScore(Engine::SaturatingAdd(score, GetPropsScore(e.matchingCount)));
            });
    }
}

void GlimmerManager::OnEnable() {
    // These events are static and can outlive this object, and the handlers hold a bare this, so
    // OnDisable has to drop them. The subscriptions made in Awake stay through a disable.
    bonusSub_ = GlimmerActionAI::OnBounusComplete.Subscribe(
        [this](const GlimmerActionAI::OnBounusEventArgs& e) { UpdateScore(Engine::SaturatingAdd(score, GetBounusScore(e.bounusCount))); });
    stageStartSub_ = GlimmerActionAI::OnShowStageInfoStart.Subscribe([this] { OnShowGameMissionStart.Raise(MissionArgs()); });
    stageEndSub_ = GlimmerActionAI::OnShowStageInfoEnd.Subscribe([this] { OnShowGameMissionEnd.Raise(MissionArgs()); });
}

void GlimmerManager::OnDisable() {
    bonusSub_.Reset();
    stageStartSub_.Reset();
    stageEndSub_.Reset();
}

void GlimmerManager::Start() { StartGame(false); }

GlimmerManager::OnShowGameMissionEventArgs GlimmerManager::MissionArgs() const {
    return {score, scoreMissionInfo.level, mission->GetTargetScore()};
}

int GlimmerManager::GetTargetScore() const { return mission ? mission->GetTargetScore() : 0; }

void GlimmerManager::StartGame(bool isLevelUp) {
    if (!isLevelUp) SeedNewGame();
    ScoreMissionInfo info = repository->GetScoreMissionInfo();
    scoreMissionInfo = info;
    // Flag, score and mission are set before StartGameMission, because the stage info events it
    // leads to read them through MissionArgs.
    isTriggerMissinoComplete = false;
    score = info.score;
    mission->Load(info.level);
    int level = info.level;
    int targetScore = mission->GetTargetScore();
    glimmerActionAI->StartGameMission(mission->GetWidth(), mission->GetHeight(),
                                      [m = mission](auto& grid, int x, int y) { return m->CreateGemGridPosition(grid, x, y); });
    if (isLevelUp) {
        // Target and level are copied now, while score and bestScore are read when the half second
        // is over.
        RoutineExtension::Delay(this, 0.5f, [this, targetScore, level] {
            if (hub_) hub_->TriggerLevelUp(mission, score, scoreMissionInfo.bestScore, targetScore, level);
        });
    }
    OnGameStartEventArgs args;
    args.isLevelUp = isLevelUp;
    args.score = score;
    args.bestScore = info.bestScore;
    args.targetScore = targetScore;
    args.level = level;
    // Points at the mission's own list, so a handler that keeps the pointer depends on the mission
    // staying alive and unchanged.
    args.avaliableGemList = &mission->GetAvaliableGemSOList();
    OnGameStart.Raise(args);
}

namespace {
// Said before it is stored, so a log of a killed run names every pair its saves can hold.
void StoreProgress(GlimmerRepository& repo, int score, int level) {
    Engine::Log::Info("GlimmerManager: stage " + std::to_string(level) + " starts with " + std::to_string(score) + " points");
    repo.Save(score, level);
}
}  // namespace

void GlimmerManager::SetLevelUp() {
    auto& repo = *repository;
    // The best score has to be written before StartGame, which loads scoreMissionInfo afresh and
    // compares later scores with that.
    if (score > scoreMissionInfo.bestScore) repo.SetBestScore(score);
    // Ending level 3 with 1200 points stores level 4 and 1200, which StartGame then loads as the
    // new starting score.
    StoreProgress(repo, score, Engine::SaturatingAdd(scoreMissionInfo.level, 1));
    StartGame(true);
}

void GlimmerManager::SetGameOver() {
    auto& repo = *repository;
    bool isBest = false;
    // Equalling the old best does not count as a new one.
    if (score > scoreMissionInfo.bestScore) {
        repo.SetBestScore(score);
        isBest = true;
    }
    // Drops level and score but not the best score, so GetBestScore below still answers. The
    // finished level for the event comes from scoreMissionInfo, which the reset leaves alone.
    repo.Reset();
    OnGameOver.Raise(OnGameOverEventArgs{scoreMissionInfo.level, score, isBest, repo.GetBestScore()});
}

void GlimmerManager::RestartGame() {
    // scoreMissionInfo still holds the score the level began with, so points won since then are
    // dropped: begun at 800 and now at 950, the level restarts at 800.
    StoreProgress(*repository, scoreMissionInfo.score, scoreMissionInfo.level);
    StartGame(false);
}

void GlimmerManager::NewGame() {
    repository->Reset();
    StartGame(false);
}

void GlimmerManager::UpdateScore(int newScore) {
    score = newScore;
    // Listeners hear of the new score before OnMissionComplete can be raised for it.
    OnScoreChanged.Raise(this, OnScoreChangeEventArgs{score});
    TryMissionComplete();
}

bool GlimmerManager::IsMissionComplete() const { return score >= mission->GetTargetScore(); }

void GlimmerManager::TryMissionComplete() {
    // The latch makes the event fire at most once per StartGame, however far the score climbs past
    // the target.
    if (isTriggerMissinoComplete || !IsMissionComplete()) return;
    isTriggerMissinoComplete = true;
    OnMissionComplete.Raise();
}

const std::vector<const GemSO*>& GlimmerManager::GetAvaliableGemSOList() const { return mission->GetAvaliableGemSOList(); }

}  // namespace Corvane
