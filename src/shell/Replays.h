#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gem/BaseGameManager.h"
#include "gem/Replay.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/StateDump.h"
#include "platform/core/UI.h"

namespace Corvane {

class BaseLevelGrid;
class PalleteSelectionUI;
class PauseDialogUI;
class UserInput;
struct PropsSO;

// The board as a replay's end is compared: each row from the bottom, a gem kind's name or "" per cell.
nlohmann::json BoardCells(const BaseLevelGrid& grid);

// Records the gem game in play as a replay: its seed and start when it begins, then every input
// that reached it (taps the turn cycle took, prop presses, palette choices, pauses, rewards) with
// its game step. A finished game is kept in the replay store and is the one the game-over
// dialog's Watch plays.
class ReplayRecorder : public Engine::Component, public Engine::IStateWriter {
public:
    Replay::Mode mode = Replay::Mode::Classic;  // scene data
    BaseGameManager* gameManager = nullptr;     // scene data
    const BaseLevelGrid* grid = nullptr;        // scene data
    std::vector<const PropsSO*> props;          // scene data: every prop kind, in a fixed order

    // The game that ended last in this run, if any.
    static const std::optional<Replay>& LastFinished();
    // Waits until the finished games are in the store (the end of a run).
    static void WaitForKept();

    void Awake() override;
    void OnDestroy() override;
    // "replayCode" and "replayEnd" ({"mode", "score", "step", "board"}) of the last game that ended in this run.
    void WriteState(nlohmann::json& root) const override;

private:
    void Begin(const BaseGameManager::OnGameStartEventArgs& e);
    void Add(Replay::Input::Kind kind, int a, int b = 0);
    void Finish(const BaseGameManager::OnGameOverEventArgs& e);

    std::optional<Replay> recording_;
    int64_t startFrame_ = 0;
    std::vector<Engine::Subscription> subscriptions_;
};

// Plays a replay back in a freshly built scene: begins the game with the replay's seed and feeds
// each input in at its game step through the same intake the player used (a tap as a press on its
// cell, a prop or palette choice as a press of its button, a pause as the pause dialog). The
// player's own presses do not reach the game meanwhile. At the game's end it checks that the
// replay made the score it recorded.
class ReplayPlayer : public Engine::Component, public Engine::IStateWriter {
public:
    enum class Result { Playing, Matched, Mismatched };

    // Set before the scene is loaded: the scene builder adds a player for it instead of a recorder.
    static std::optional<Replay> pending;

    Replay replay;
    BaseGameManager* gameManager = nullptr;  // scene data
    const BaseLevelGrid* grid = nullptr;     // scene data
    UserInput* userInput = nullptr;          // scene data
    PauseDialogUI* pauseDialog = nullptr;    // scene data
    PalleteSelectionUI* palette = nullptr;   // scene data; none in a mode without the colour change
    std::vector<const PropsSO*> props;       // scene data, in the recorder's order
    // Components switched off while watching, so the keyboard plays nothing (the board cursor).
    std::vector<Engine::Component*> silenced;
    // Called once when the game ends: the result and the score the replay made.
    std::function<void(Result, int64_t)> onEnd;

    // The game step reached, and its share of the replay's length (0 to 1).
    int64_t step() const;
    float progress() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // "replayWatch": {"result", "score", "expectedScore", "board"}.
    void WriteState(nlohmann::json& root) const override;

private:
    void Apply(const Replay::Input& input);
    void End(const BaseGameManager::OnGameOverEventArgs& e);

    std::optional<int64_t> startFrame_;
    size_t next_ = 0;
    Result result_ = Result::Playing;
    int64_t score_ = 0;
    nlohmann::json endBoard_;
    std::vector<Engine::Subscription> subscriptions_;
};

// The bar over a watched replay: play and pause, the speed (1x, 2x, 4x), how far it has got, the
// way out, and at the end whether the replay made its recorded score.
class ReplayWatchBar : public Engine::Component {
public:
    ReplayPlayer* player = nullptr;                   // scene data
    Engine::UI::Button* playButton = nullptr;         // scene data
    Engine::UI::Image* playIcon = nullptr;            // shows pause while playing, play while held
    Engine::UI::Button* speedButton = nullptr;
    Engine::UI::Text* speedText = nullptr;
    Engine::UI::Button* exitButton = nullptr;
    Engine::UI::Image* progressFill = nullptr;        // fill amount: the share played
    Engine::UI::Text* statusText = nullptr;
    std::function<void()> onExit;                     // scene data: where Exit leads
    std::function<void()> onAgain;                    // scene data: watches the same replay again

    static constexpr int kSpeeds[] = {1, 2, 4};
    int speed() const { return kSpeeds[speedIndex_]; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Apply();
    size_t speedIndex_ = 0;
    bool playing_ = true;
    bool ended_ = false;
};

}  // namespace Corvane
