/*
 * Places a line above the board and switches it on or off according to how high the stacks reach
 * after each upward push. OnMoveGridUpComplete compares the top row with a threshold and, only
 * when the state changes, runs the callback list for showing or hiding. Those callbacks set the
 * line's visibility and start the blink routine. A new level moves the line to the new board and
 * resets all of this.
 */
#include "timerush/LineVisual.h"

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace Corvane {

void LineVisual::Awake() {
    levelGrid = Engine::World::Instance().FindObjectOfType<TimeRushLevelGrid>(true);
    if (!levelGrid) Engine::Log::Error("TimeRushLevelGrid not find in scene");
    if (!lineRender) Engine::Log::Error(gameObject()->name + " (LineVisual): lineRender is not set");
    Hide();
}

void LineVisual::OnEnable() {
    if (levelGrid)
        moveUpSub_ = levelGrid->OnMoveGridUpComplete.Subscribe(
            [this](const TimeRushLevelGrid::OnMoveGridUpCompleteEventArgs& e) { OnMoveGridUpComplete(e); });
    levelCreatedSub_ = TimeRushLevelGrid::OnLevelCreated.Subscribe([this](TimeRushLevelGrid* grid) { OnLevelCreated(grid); });
    // The order matters: OnVisibleChange stops any running blink, so after StartBlink it would
    // kill the new one. Assigning the lists, not appending, keeps a second enable from doubling
    // the callbacks.
    OnLineShow = {[this] { OnVisibleChange(); }, [this] { StartBlink(); }};
    OnLineHide = {[this] { OnVisibleChange(); }};
}

void LineVisual::OnDisable() {
    moveUpSub_.Reset();
    levelCreatedSub_.Reset();
    OnLineShow.clear();
    OnLineHide.clear();
}

Engine::Vector3 LineVisual::GetLinePosition() const {
    if (!levelGrid || !levelGrid->growupGrid) return Engine::Vector3::zero();
    // With cells of size 1, 10 rows and an offset of 0.5 the line stands 10.5 above the grid's
    // origin.
    const float rise = levelGrid->GetCellSize() * static_cast<float>(levelGrid->GetGridHeight()) + gridTopOffset;
    return levelGrid->GetOrigin() + Engine::Vector3(0, rise, 0);
}

float LineVisual::GetLineWidth() { return static_cast<float>(Engine::Screen::width); }

void LineVisual::Show() {
    if (lineRender) lineRender->gameObject()->SetActive(true);
}

void LineVisual::Hide() {
    if (lineRender) lineRender->gameObject()->SetActive(false);
}

void LineVisual::OnVisibleChange() {
    MakeSureRoutineStop();
    if (isShow)
        Show();
    else
        Hide();
}

void LineVisual::StartBlink() { blinkRoutine = StartRoutine(Blink()); }

void LineVisual::MakeSureRoutineStop() {
    if (blinkRoutine) StopRoutine(blinkRoutine);
    blinkRoutine = {};
}

void LineVisual::Reset() {
    MakeSureRoutineStop();
    Hide();
    isShow = false;
}

void LineVisual::Run(const std::vector<std::function<void()>>& callbacks) {
    // Iterating over a copy lets a callback change the list, or clear it by disabling this
    // component, without breaking the loop.
    const auto copy = callbacks;
    for (const auto& callback : copy) callback();
}

void LineVisual::OnLevelCreated(TimeRushLevelGrid*) {
    if (lineRender) {
        // The line lives on its own node so that hiding it never disables this component.
        lineRender->transform().SetPosition(GetLinePosition());
        lineRender->size = {GetLineWidth(), lineRender->DrawSize().y};
    }
    Reset();
}

void LineVisual::OnMoveGridUpComplete(const TimeRushLevelGrid::OnMoveGridUpCompleteEventArgs& args) {
    // With 10 rows and 3 left the threshold is 7: a top row of 7 shows the line, 6 hides it.
    const int threshold = levelGrid->GetGridHeight() - lineShowOverflowCountLeft;
    if (args.topY < threshold) {
        if (isShow) {
            isShow = false;
            Run(OnLineHide);
        }
    } else if (!isShow) {
        isShow = true;
        Run(OnLineShow);
    }
}

Engine::Routine LineVisual::Blink() {
    // Ends with the line visible: a blinkCount of 3 gives three on-off rounds of 0.4 s, then a
    // last Show after 1.2 s.
    for (int i = 0;; ++i) {
        Show();
        if (i >= blinkCount) co_return;
        co_await Engine::WaitForSeconds{blinkIntervalTime};
        Hide();
        co_await Engine::WaitForSeconds{blinkIntervalTime};
    }
}

}  // namespace Corvane
