/*
 * Records a gem game as a seed, a starting state and a list of inputs stamped with game steps, and
 * plays such a list back in a new game to see whether it ends the same way. The recorder builds
 * one recording between a game's start and its game over, then hands it to file-wide state and,
 * outside a sandbox, to the store. The player works through the list in order as steps pass. The
 * watch bar sets the pace through the world's steps per frame and learns of the end through onEnd.
 */
#include "shell/Replays.h"

#include <algorithm>
#include <future>

#include "board/BaseLevelGrid.h"
#include "board/GridSystem.h"
#include "classic/DailyBoard.h"
#include "content/ArtKit.h"
#include "content/AssetDatabase.h"
#include "content/GemSO.h"
#include "gem/AIEventManager.h"
#include "gem/GemActionAI.h"
#include "gem/ReplayStore.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/ResetRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "props/ActionButtonSingleUI.h"
#include "props/PalleteSelectionUI.h"
#include "props/PropsRepository.h"
#include "props/PropsSO.h"
#include "services/UserInput.h"
#include "shell/PauseDialogUI.h"

namespace Corvane {

using Kind = Replay::Input::Kind;

namespace {
std::optional<Replay> g_lastFinished;
nlohmann::json g_lastFinishedBoard;
// A replay is kept on a worker, so the game-over frame does not wait for the disk; the next keep
// (or the end of the run) waits for the one before.
std::future<void> g_keeping;

// Before the first asynchronous keep the future has no state, and waiting on it would be
// undefined, hence the valid() check. wait(), unlike get(), leaves the future valid, so this can
// be called again and again.
void WaitForKeeping() {
    if (g_keeping.valid()) g_keeping.wait();
}

const bool kReplaysResetRegistered = Engine::ResetRegistry::Add("Replays", [] {
    WaitForKeeping();
    g_lastFinished.reset();
    g_lastFinishedBoard = nullptr;
    ReplayPlayer::pending.reset();
});

// A replay stores a prop as its position in the list, or -1 when it is not there. Recorder and
// player must hold the same order, or index 2 would press a different button on playback.
int IndexOf(const std::vector<const PropsSO*>& props, const PropsSO* kind) {
    auto it = std::find(props.begin(), props.end(), kind);
    return it == props.end() ? -1 : static_cast<int>(it - props.begin());
}

// Takes the replay by value and moves it into the closure, so the worker owns its data and shares
// nothing with the next recording. Without workers the caller waits for the write.
void Keep(Replay replay) {
    WaitForKeeping();
    auto keep = [replay = std::move(replay)] {
        std::string error;
        if (!ReplayStore::Keep(replay, error)) Engine::Log::Error("The replay could not be kept: " + error);
    };
    if (Engine::MainThread::workersAvailable)
        g_keeping = std::async(std::launch::async, std::move(keep));
    else
        keep();
}
}  // namespace

nlohmann::json BoardCells(const BaseLevelGrid& grid) {
    nlohmann::json rows = nlohmann::json::array();
    for (int y = 0; y < grid.GetGridHeight(); ++y) {
        nlohmann::json row = nlohmann::json::array();
        for (int x = 0; x < grid.GetGridWidth(); ++x) {
            const GemSO* kind = grid.GetGemSO(x, y);
            row.push_back(kind ? kind->name : "");
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

const std::optional<Replay>& ReplayRecorder::LastFinished() { return g_lastFinished; }

void ReplayRecorder::WaitForKept() { WaitForKeeping(); }

void ReplayRecorder::Awake() {
    if (!gameManager || !grid) {
        Engine::Log::Error("ReplayRecorder on '" + gameObject()->name + "': gameManager and grid must be set");
        return;
    }
    // A level-up raises the same event but continues the game, so it must not restart the
    // recording. A real start does, and replaces a recording that never reached its game over.
    subscriptions_.push_back(gameManager->OnGameStart.Subscribe([this](const BaseGameManager::OnGameStartEventArgs& e) {
        if (!e.isLevelUp) Begin(e);
    }));
    subscriptions_.push_back(BaseGameManager::OnGameOver.Subscribe([this](const BaseGameManager::OnGameOverEventArgs& e) { Finish(e); }));
    subscriptions_.push_back(GemTurnCycle::OnTapTaken.Subscribe([this](int x, int y) { Add(Kind::Tap, x, y); }));
    subscriptions_.push_back(ActionButtonSingleUI::OnAnySelectPress.Subscribe([this](const PropsSO* kind) {
        Add(Kind::Prop, IndexOf(props, kind));
    }));
    subscriptions_.push_back(ActionButtonSingleUI::OnAnyReward.Subscribe([this](const PropsSO* kind) {
        Add(Kind::Grant, IndexOf(props, kind));
    }));
    subscriptions_.push_back(PalleteSelectionUI::OnAnyChoice.Subscribe([this](int index) { Add(Kind::Palette, index); }));
    if (AIEventManager* hub = AIEventManager::Wire(*this, "ReplayRecorder"))
        subscriptions_.push_back(hub->OnPauseChange.Subscribe(
            [this](AIEventManager*, bool pause) { Add(pause ? Kind::Pause : Kind::Resume, 0); }));
}

void ReplayRecorder::OnDestroy() { subscriptions_.clear(); }

// Captures the state the inputs build on. Level is held to at least 1, score and stock to at least
// 0, and the stock loop stops at the shorter of props and startStock.
void ReplayRecorder::Begin(const BaseGameManager::OnGameStartEventArgs& e) {
    Replay r;
    r.mode = mode;
    r.seed = gameManager->gameSeed;
    r.content = AssetDatabase::Instance().RulesContent();
    if (mode == Replay::Mode::Daily) r.day = DailyBoard::Today();
    r.startLevel = std::max(1, e.level);
    r.startScore = std::max(0, e.score);
    for (size_t i = 0; i < props.size() && i < r.startStock.size(); ++i)
        r.startStock[i] = std::max(0, PropsRepository::Instance().GetPropsCount(props[i]));
    recording_ = std::move(r);
    // Steps count from here: with a start at frame 500, a tap at frame 740 is stored as step 240.
    startFrame_ = Engine::Time::gameFrameCount;
}

// Drops whatever arrives outside a running game, such as a press after game over. An index of -1,
// a prop not in the list, is still stored; playback finds no prop for it and does nothing.
void ReplayRecorder::Add(Kind kind, int a, int b) {
    if (!recording_ || a < -1) return;
    recording_->inputs.push_back({Engine::Time::gameFrameCount - startFrame_, kind, a, b});
}

void ReplayRecorder::Finish(const BaseGameManager::OnGameOverEventArgs& e) {
    if (!recording_) return;
    // Moving the value out leaves the optional engaged, so the reset below is what ends the
    // recording and makes later inputs and a second game over do nothing.
    Replay r = std::move(*recording_);
    recording_.reset();
    r.finalScore = e.score;
    r.finalStep = Engine::Time::gameFrameCount - startFrame_;
    g_lastFinishedBoard = BoardCells(*grid);
    g_lastFinished = r;
    // A game watched in a sandbox (or a practice board) stores nothing, its replay neither.
    if (!Engine::PreferenceStore::IsSandboxed()) Keep(std::move(r));
}

void ReplayRecorder::WriteState(nlohmann::json& root) const {
    if (!g_lastFinished) return;
    root["replayCode"] = g_lastFinished->Encode();
    root["replayEnd"] = {{"mode", Replay::ModeName(g_lastFinished->mode)},
                         {"score", g_lastFinished->finalScore},
                         {"step", g_lastFinished->finalStep},
                         {"board", g_lastFinishedBoard}};
}

std::optional<Replay> ReplayPlayer::pending;

void ReplayPlayer::Awake() {
    if (!gameManager || !grid || !userInput) {
        Engine::Log::Error("ReplayPlayer on '" + gameObject()->name + "': gameManager, grid and userInput must be set");
        return;
    }
    gameManager->seedForNewGames = replay.seed;
    userInput->replayOnly = true;
    for (Engine::Component* c : silenced)
        if (c) c->SetEnabled(false);
    // Only the first real start sets the origin of the steps; moving it later would shift the
    // inputs still to come.
    subscriptions_.push_back(gameManager->OnGameStart.Subscribe([this](const BaseGameManager::OnGameStartEventArgs& e) {
        if (!e.isLevelUp && !startFrame_) startFrame_ = Engine::Time::gameFrameCount;
    }));
    subscriptions_.push_back(BaseGameManager::OnGameOver.Subscribe([this](const BaseGameManager::OnGameOverEventArgs& e) { End(e); }));
}

void ReplayPlayer::OnDestroy() { subscriptions_.clear(); }

int64_t ReplayPlayer::step() const { return startFrame_ ? Engine::Time::gameFrameCount - *startFrame_ : 0; }

// Reads 1 once the result is known, whatever the step. Until then the share is clamped, as play
// may run past the recorded end: 300 of 1200 gives 0.25, 1300 of 1200 gives 1. A final step of 0
// gives 0 and avoids the division.
float ReplayPlayer::progress() const {
    if (result_ != Result::Playing) return 1;
    return replay.finalStep > 0 ? std::clamp(static_cast<float>(step()) / static_cast<float>(replay.finalStep), 0.f, 1.f) : 0.f;
}

void ReplayPlayer::Update() {
    if (!startFrame_ || result_ != Result::Playing) return;
    // Applies the inputs due by now, not just those of this exact step, so several on one step go
    // in together in recorded order. next_ moves on before Apply runs, so an input is not fed
    // twice.
    const int64_t now = step();
    while (next_ < replay.inputs.size() && replay.inputs[next_].step <= now) Apply(replay.inputs[next_++]);
    // A replay that no longer plays as recorded may never reach its game over.
    if (now > replay.finalStep + 600 && result_ == Result::Playing) {
        // Reached more than 600 steps past the recorded end: with a final step of 1200, from step
        // 1801 on. The score of -1 marks a game cut off here, and the changed result makes End
        // ignore a later game over.
        result_ = Result::Mismatched;
        score_ = -1;
        endBoard_ = BoardCells(*grid);
        if (onEnd) onEnd(result_, score_);
    }
}

// input.a is a prop index for Prop and Grant, a column for Tap and a choice for Palette, so kind
// has meaning only for the first two. An index outside props gives null, and the input is skipped.
void ReplayPlayer::Apply(const Replay::Input& input) {
    const PropsSO* kind = input.a >= 0 && static_cast<size_t>(input.a) < props.size() ? props[static_cast<size_t>(input.a)] : nullptr;
    switch (input.kind) {
        case Kind::Tap:
            if (grid->grid) {
                Engine::Vector3 world = grid->grid->GetWorldPosition(input.a, input.b);
                userInput->PressFromReplay({world.x, world.y});
            }
            break;
        case Kind::Prop:
            if (kind)
                for (ActionButtonSingleUI* button : Engine::World::Instance().FindObjectsOfType<ActionButtonSingleUI>())
                    if (button->propsSO == kind && button->actionButton) button->actionButton->Press();
            break;
        case Kind::Grant:
            if (kind) ActionButtonSingleUI::GrantOne(kind);
            break;
        case Kind::Palette:
            if (palette) palette->Choose(input.a);
            break;
        case Kind::Pause:
            if (pauseDialog) pauseDialog->Show();
            break;
        case Kind::Resume:
            if (pauseDialog && pauseDialog->IsShown()) pauseDialog->OnResumeClick();
            break;
    }
}

void ReplayPlayer::End(const BaseGameManager::OnGameOverEventArgs& e) {
    if (result_ != Result::Playing) return;
    score_ = e.score;
    endBoard_ = BoardCells(*grid);
    // Score and step must both agree: a replay recorded with 5200 points at step 1800 that now
    // makes 5200 at step 1801 is a mismatch.
    result_ = e.score == replay.finalScore && step() == replay.finalStep ? Result::Matched : Result::Mismatched;
    if (result_ == Result::Mismatched)
        Engine::Log::Error("The replay did not play out as recorded: it ended on " + std::to_string(e.score) + " at step " +
                           std::to_string(step()) + ", not " + std::to_string(replay.finalScore) + " at step " +
                           std::to_string(replay.finalStep));
    if (onEnd) onEnd(result_, score_);
}

void ReplayPlayer::WriteState(nlohmann::json& root) const {
    // The names follow the order of the Result enum, whose value is the index here. The board
    // below is the live one until the result is set, then the one kept at that moment.
    const char* names[] = {"playing", "matched", "mismatched"};
    root["replayWatch"] = {{"result", names[static_cast<int>(result_)]},
                           {"score", score_},
                           {"expectedScore", replay.finalScore},
                           {"step", step()},
                           {"board", endBoard_.is_null() ? BoardCells(*grid) : endBoard_}};
}

void ReplayWatchBar::Awake() {
    if (!player || !playButton || !speedButton || !exitButton) {
        Engine::Log::Error("ReplayWatchBar on '" + gameObject()->name + "': player and its buttons must be set");
        return;
    }
    playButton->AddListener([this] {
        if (ended_) {
            if (onAgain) onAgain();
            return;
        }
        playing_ = !playing_;
        Apply();
    });
    speedButton->AddListener([this] {
        // Wraps round: from index 2 (4x) it goes to (2 + 1) % 3 = 0, back to 1x.
        speedIndex_ = (speedIndex_ + 1) % std::size(kSpeeds);
        Apply();
    });
    exitButton->AddListener([this] {
        if (onExit) onExit();
    });
    player->onEnd = [this](ReplayPlayer::Result result, int64_t score) {
        ended_ = true;
        playing_ = true;
        Apply();
        if (statusText)
            statusText->text = result == ReplayPlayer::Result::Matched
                                   ? "Replay over: " + std::to_string(score) + " points, as played"
                                   : "This replay did not play out as it was recorded";
    };
    Apply();
}

// Turns ended_, playing_ and speedIndex_ into the world's pace and the bar's look, so it must run
// after a change to one of them. A pace of 0 holds the game; after the end it is 1, whatever speed
// was picked.
void ReplayWatchBar::Apply() {
    Engine::World::Instance().stepsPerFrame = ended_ ? 1 : playing_ ? speed() : 0;
    if (speedText) speedText->text = std::to_string(speed()) + "\u00D7";
    if (playIcon) playIcon->sprite = ArtKit::Get(ended_ || !playing_ ? "icon_play" : "icon_pause");
}

void ReplayWatchBar::Update() {
    if (progressFill && player) progressFill->fillAmount = player->progress();
    using Engine::Input;
    using Engine::KeyCode;
    // The back key leaves the watch, as Exit does.
    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::Back)) {
        Input::UseKeyDown(KeyCode::Escape);
        Input::UseKeyDown(KeyCode::Back);
        if (onExit) onExit();
    }
}

// The pace belongs to the world and outlives this bar; left at 0 or 4 it would hold or rush
// whatever runs next.
void ReplayWatchBar::OnDestroy() { Engine::World::Instance().stepsPerFrame = 1; }

}  // namespace Corvane
