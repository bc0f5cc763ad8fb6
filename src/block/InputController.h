#pragma once
#include <memory>

#include "block/Block.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"

namespace Corvane {

class DraggingCommand;
class GameManager;

// Turns the frame's touch (or, without one, the left mouse button) into pick-up, drag and drop.
class InputController : public Engine::Component {
public:
    float touchDetectionSize = 0.3f;
    Engine::Vector3 currentTouchWorldPosition{};
    Block* DraggingBlock = nullptr;
    GameManager* gameManager = nullptr;
    bool IsPaused = false;  // the pause dialog is open: the board takes no input

    const Engine::Vector3& CurrentTouchWorldPosition() const { return currentTouchWorldPosition; }

    void Start() override;
    void Update() override;

    void HandleInput(Engine::Vector3 screenPosition, Engine::TouchPhase phase);
    void CheckCollisionAndHandleInput();
    void HandleStartDragBlock(Block* piece);
    void HandleDragging();
    void HandleRelease();

    // Screen pixels (origin bottom-left) to world units through the main camera.
    static Engine::Vector3 ScreenToWorld(Engine::Vector3 screen);

private:
    // One drag command serves every frame of a drag, so dragging allocates nothing.
    std::shared_ptr<DraggingCommand> draggingCommand_;
};

}  // namespace Corvane
