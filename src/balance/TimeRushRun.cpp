/*
 * Runs the real time-rush scene headless at a fixed step and lets a player model play it through
 * simulated mouse input. After each step the loop closes a finished stage, checks for the end,
 * and, once the game has waited long enough for a tap, snapshots the board and asks the model. The
 * chosen cell becomes a press and a release queued in `pending`, which the world's input hook
 * delivers on their frames. Engine state is global, so it is reset before the run and the world is
 * torn down after it.
 */
#include "balance/TimeRushRun.h"

#include <cmath>
#include <cstdio>

#include "platform/standins/AnalyticsSdk.h"
#include "platform/core/Application.h"
#include "platform/core/Camera.h"
#include "platform/core/Input.h"
#include "platform/standins/LocalAnalyticsSink.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Random.h"
#include "platform/core/ResetRegistry.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/UI.h"
#include "platform/core/World.h"
#include "scenes/Scenes.h"
#include "scenes/ServiceFacades.h"
#include "timerush/TimeRushActionAI.h"
#include "timerush/TimeRushLevelGrid.h"
#include "timerush/TimeRushManager.h"
#include "timerush/TimeRushMission.h"

namespace Corvane {

namespace {

constexpr float kStep = 1.f / 60.f;  // the program's fixed step

// A press or a release at a window pixel (origin top-left), as an input script holds it.
struct PointerEvent {
    // Compared with Time::frameCount for equality, so an event must be queued before its frame is
    // polled.
    int64_t frame;
    bool down;
    int x, y;
};

}  // namespace

TimeRushRunResult PlayTimeRush(PlayerModel& model, PlayerModel::Rng& rng, const TimeRushRunOptions& options) {
    using namespace Engine;
    // As `glimmerloom --headless --seed N --scene TimeRushGameScene --ads none --analytics off`
    // starts: a fresh data folder, the seed, no ads, analytics switched off.
    ResetRegistry::ResetAll();
    Application::isHeadless = true;
    Application::SetPersistentDataPath(options.dataFolder);
    PreferenceStore::Open(options.dataFolder);
    PreferenceStore::DeleteAll();
    // Seeded before the scene loads, so that random draws made while loading follow the seed too.
    Random::InitState(options.seed);
    SetAdsFacadesEnabled(false);
    auto* sink = AnalyticsSdk::Install<LocalAnalyticsSink>(options.dataFolder, false);

    std::vector<PointerEvent> pending;
    World& world = World::Instance();
    world.hooks.pollInput = [&pending] {
        Input::BeginFrame();
        for (const PointerEvent& e : pending) {
            if (e.frame != Time::frameCount) continue;
            // Events count y from the top while the input counts from the bottom: in a window 720
            // high, 100 becomes 620.
            Input::SetMousePosition({static_cast<float>(e.x), static_cast<float>(Screen::height - e.y)});
            if (e.down)
                Input::PressMouseButton(0);
            else
                Input::ReleaseMouseButton(0);
        }
        // Comes after the mouse state is set, so the UI handles this frame's press or release and
        // not the previous one's.
        EventSystem::Process();
    };
    RegisterAllScenes();
    world.LoadSceneImmediate("TimeRushGameScene");
    world.SendApplicationPause(false);

    auto* ai = world.FindObjectOfType<TimeRushActionAI>();
    auto* manager = world.FindObjectOfType<TimeRushManager>();
    TimeRushRunResult run;
    if (!ai || !manager || !ai->GetLevelGrid()) return run;
    TimeRushLevelGrid& board = *ai->GetLevelGrid();
    model.Reset();

    // Waits are counted in whole frames: half a second of thinking is 30 steps.
    const int64_t thinkFrames = std::lround(options.thinkSeconds / kStep);
    const auto maxFrames = static_cast<int64_t>(options.maxSeconds / kStep);
    std::vector<const GemSO*> kinds;
    StageResult stage;
    // A `readyFrame` of -1 means the game has not yet been ready since the last tap.
    int64_t stageStart = 0, readyFrame = -1, busyUntil = 0;
    bool started = false;
    for (;;) {
        world.Step(kStep);
        const int64_t frame = Time::frameCount;
        if (frame == 1) sink->WaitForReadinessCheck();  // as the headless program does after its first frame
        ++run.frames;
        // A changed level number is what marks a stage as won. The first pass only opens a stage,
        // as there is none to close.
        if (!started || manager->level != stage.stage) {
            if (started) {
                stage.won = true;
                stage.endScore = manager->lastStageScore;  // the total when the stage was won
                // A stage opened at frame 100 and left at frame 700 lasted 600 steps, or 10
                // seconds.
                stage.seconds = static_cast<double>(frame - stageStart) * kStep;
                run.game.stages.push_back(stage);
            }
            started = true;
            stage = StageResult{};
            stage.stage = manager->level;
            stage.startScore = manager->GetTotalScore();
            stage.target = manager->mission ? manager->mission->GetTargetScore() : 0;
            stageStart = frame;
        }
        const bool over = ai->state == TimeRushActionAI::State::GameOver;
        // A game that ends on the very frame of the limit counts as over, not capped.
        run.capped = !over && run.frames >= maxFrames;
        if (over || run.capped) break;
        if (frame < busyUntil) continue;  // our last press and release are still on their way
        // Both events have been polled by now, so the list holds at most one tap.
        std::erase_if(pending, [frame](const PointerEvent& e) { return e.frame <= frame; });
        const bool ready = ai->state == TimeRushActionAI::State::WaitingForUser && !board.IsGrowupGridFull();
        if (!ready) continue;
        if (readyFrame < 0) readyFrame = frame;
        // Thinking time runs from the first ready frame after the last tap; an unready frame in
        // between does not restart it.
        if (frame - readyFrame < thinkFrames) continue;
        const PlanBoard plan = PlanBoard::From(board, kinds);
        const int cell = model.ChooseRush(plan, rng);
        // `readyFrame` is kept, so the model is asked again on the next ready frame without a new
        // wait.
        if (cell < 0) continue;
        Vector3 screen = Camera::main()->WorldToScreenPoint(board.grid->GetWorldPosition(plan.X(cell), plan.Y(cell)));
        const int x = static_cast<int>(std::lround(screen.x));
        // Flipped to a top-left origin, as the events and the script hold it; the input hook flips
        // it back.
        const int y = static_cast<int>(std::lround(static_cast<float>(Screen::height) - screen.y));
        // Press and release fall on separate frames. A tap chosen at frame 120 is pressed at 121
        // and released at 122, and the script gets the same frames and pixels.
        pending.push_back({frame + 1, true, x, y});
        pending.push_back({frame + 2, false, x, y});
        if (options.script) {
            char line[96];
            std::snprintf(line, sizeof line, "%lld down %d %d\n%lld up %d %d\n", static_cast<long long>(frame + 1), x, y,
                          static_cast<long long>(frame + 2), x, y);
            options.script->append(line);
        }
        ++stage.taps;
        busyUntil = frame + 2;
        readyFrame = -1;
    }
    // The stage in play at game over or at the limit is closed here with `won` still false.
    stage.endScore = manager->GetTotalScore();
    stage.seconds = static_cast<double>(Time::frameCount - stageStart) * kStep;
    run.game.stages.push_back(stage);
    run.game.seconds = static_cast<double>(run.frames) * kStep;
    run.game.finalScore = manager->GetTotalScore();
    // The hook refers to the local `pending`, so it is removed before that vector goes away.
    world.hooks.pollInput = nullptr;
    // Comes after the last read through `manager`, which was found in this world.
    World::Reset();
    AnalyticsSdk::SetCurrent(nullptr);
    return run;
}

}  // namespace Corvane
