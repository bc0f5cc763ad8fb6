#pragma once
#include <functional>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "timerush/TimeRushLevelGrid.h"

namespace Engine {
class SpriteRenderer;
}

namespace Corvane {

// The overflow warning line above the board: shown, blinking, after a push that brings the
// stacks within lineShowOverflowCountLeft rows of the top; hidden after a push that leaves them low.
class LineVisual : public Engine::Component {
public:
    std::vector<std::function<void()>> OnLineShow;
    std::vector<std::function<void()>> OnLineHide;
    Engine::SpriteRenderer* lineRender = nullptr;  // scene data
    float gridTopOffset = 0;
    int lineShowOverflowCountLeft = 3;
    int blinkCount = 3;
    float blinkIntervalTime = 0.2f;
    bool isShow = false;
    TimeRushLevelGrid* levelGrid = nullptr;  // found on create
    Engine::RoutineHandle blinkRoutine;

    Engine::Vector3 GetLinePosition() const;
    static float GetLineWidth();
    void Show();
    void Hide();
    void OnVisibleChange();
    void StartBlink();
    void MakeSureRoutineStop();
    void Reset();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLevelCreated(TimeRushLevelGrid* grid);
    void OnMoveGridUpComplete(const TimeRushLevelGrid::OnMoveGridUpCompleteEventArgs& args);
    static void Run(const std::vector<std::function<void()>>& callbacks);
    Engine::Routine Blink();
    Engine::Subscription moveUpSub_, levelCreatedSub_;
};
}  // namespace Corvane
