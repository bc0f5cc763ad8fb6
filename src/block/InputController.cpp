/*
 * Feeds the first touch, or the left mouse button, through one phase handler that converts the
 * position to world space and runs pick-up, drag and drop as commands on the game manager.
 * DraggingBlock and that piece's state decide which phases count: a press needs no held piece,
 * while a move or an end needs one not yet in Release. HandleRelease does not clear DraggingBlock
 * itself, and presses are ignored until it is null again.
 */
#include "block/InputController.h"

#include "block/GameManager.h"
#include "platform/core/Camera.h"
#include "platform/core/Physics2D.h"
#include "platform/core/World.h"

namespace Corvane {

void InputController::Start() {
    if (!gameManager) gameManager = Engine::World::Instance().FindObjectOfType<GameManager>();
}

void InputController::Update() {
    if (!gameManager || gameManager->IsGameOver || IsPaused) return;
    using Engine::Input;
    // A touch takes the whole frame, so the mouse is not read as a second source of the same
    // gesture.
    if (Input::touchCount() > 0) {
        Engine::Touch touch = Input::GetTouch(0);
        HandleInput({touch.position.x, touch.position.y, 0}, touch.phase);
        return;
    }
    Engine::Vector3 mouse = Input::mousePosition();
    // The press is tested before the held button, so a frame that reports both starts a pick-up
    // instead of a move.
    if (Input::GetMouseButtonDown(0))
        HandleInput(mouse, Engine::TouchPhase::Began);
    else if (Input::GetMouseButton(0))
        HandleInput(mouse, Engine::TouchPhase::Moved);
    else if (Input::GetMouseButtonUp(0))
        HandleInput(mouse, Engine::TouchPhase::Ended);
}

Engine::Vector3 InputController::ScreenToWorld(Engine::Vector3 screen) {
    const Engine::Camera* camera = Engine::Camera::main();
    return camera ? camera->ScreenToWorldPoint(screen) : screen;
}

void InputController::HandleInput(Engine::Vector3 screenPosition, Engine::TouchPhase phase) {
    switch (phase) {
        case Engine::TouchPhase::Ended:
            if (DraggingBlock && DraggingBlock->CurrentState != Block::BlockState::Release) {
                currentTouchWorldPosition = {0, 0, 0};
                HandleRelease();
            }
            break;
        case Engine::TouchPhase::Moved:
            if (DraggingBlock && DraggingBlock->CurrentState != Block::BlockState::Release) {
                currentTouchWorldPosition = ScreenToWorld(screenPosition);
                HandleDragging();
            }
            break;
        case Engine::TouchPhase::Began:
            if (!DraggingBlock) {
                currentTouchWorldPosition = ScreenToWorld(screenPosition);
                CheckCollisionAndHandleInput();
            }
            break;
        default:
            break;
    }
}

void InputController::CheckCollisionAndHandleInput() {
    auto hits = Engine::Physics2D::OverlapBoxAll(currentTouchWorldPosition.xy(), {touchDetectionSize, touchDetectionSize});
    for (auto* hit : hits) {
        auto* piece = hit->GetComponent<Block>();
        // The collider must be the piece's own hit area and the piece must be Idle. When the touch
        // square covers several such pieces, the first one in the hit list wins.
        if (piece && piece->hitArea == hit && piece->CurrentState == Block::BlockState::Idle) {
            HandleStartDragBlock(piece);
            return;
        }
    }
}

void InputController::HandleStartDragBlock(Block* piece) {
    DraggingBlock = piece;
    GameManager::OnBlockPickUp.Raise();
    if (gameManager) gameManager->ExecuteCommand(std::make_shared<TouchDownCommand>(piece));
}

void InputController::HandleDragging() {
    if (!gameManager) return;
    // The command object outlives a drag, so its manager and block are rewritten on every move;
    // otherwise the next drag would still move the previous piece.
    if (!draggingCommand_) draggingCommand_ = std::make_shared<DraggingCommand>(gameManager, DraggingBlock);
    draggingCommand_->manager = gameManager;
    draggingCommand_->block = DraggingBlock;
    gameManager->ExecuteCommand(draggingCommand_);
}

void InputController::HandleRelease() {
    if (!DraggingBlock) return;
    // Release is set before the drop runs, so further moves or ends are filtered out by
    // HandleInput while the piece stays in that state.
    DraggingBlock->CurrentState = Block::BlockState::Release;
    if (gameManager) gameManager->ExecuteCommand(std::make_shared<DropCommand>(gameManager, DraggingBlock));
}

}  // namespace Corvane
