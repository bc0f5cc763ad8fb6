#pragma once
#include "block/BackgroundManager.h"
#include "block/GameManager.h"
#include "block/InputController.h"
#include "block/MenuManager.h"
#include "block/Repository.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Camera.h"
#include "support/PresentationFixture.h"

namespace Testing {

// A block game assembled by hand: 8 × 8 board of pitch 0.6 at the origin (matching a piece at
// full size), the tray at y = −4, pieces at 0.4 in the tray, slots 1.6 apart, effects pooled.
class BlockGameFixture : public PresentationFixture {
protected:
    static constexpr Engine::Color kEmpty{0.1f, 0.12f, 0.2f, 1};


    // Builds the objects; the game starts on the next Step().
    void Build() {
        camera = Engine::GameObject::Create("Main Camera")->AddComponent<Engine::Camera>();
        camera->orthographicSize = 8.12f;
        auto* boardObject = Engine::GameObject::Create("Board");
        board = boardObject->AddComponent<Corvane::BackgroundManager>();
        board->gridBlockSize = 0.4f;
        board->gridSpacing = 0.2f;
        board->gridBlockTemplate = Engine::Prefab{[] {
            auto* o = Engine::GameObject::Create("cell");
            o->AddComponent<Engine::SpriteRenderer>()->color = kEmpty;
            return o;
        }};
        tray = Engine::GameObject::Create("Tray");
        tray->transform.localPosition = {0, -4, 0};
        auto* managerObject = Engine::GameObject::Create("GameManager");
        input = managerObject->AddComponent<Corvane::InputController>();
        pool = managerObject->AddComponent<Corvane::ObjectPoolUtils>();
        managerObject->AddComponent<Corvane::DiffcultyController>();
        manager = managerObject->AddComponent<Corvane::GameManager>();
        manager->backgroundManager = board;
        manager->bottomArea = tray;
        manager->horizontalSpacing = 1.6f;
        manager->touchOffsetY = 1;
        manager->subBlockTemplate = Engine::Prefab{[] {
            auto* o = Engine::GameObject::Create("sub");
            o->AddComponent<Engine::SpriteRenderer>();
            return o;
        }};
        manager->effectTemplate = Engine::Prefab{[] { return Corvane::BuildLineClearEffect(nullptr, nullptr, 4.8f, 0.6f); }};
        auto* panel = Engine::GameObject::Create("Panel");
        menu = Engine::GameObject::Create("Menu")->AddComponent<Corvane::MenuManager>();
        menu->menuPanel = panel;
    }
    void Start() {
        Build();
        Step();
    }

    // The mouse at a world point in the next frame: Began presses, Moved moves while held, Ended lets go.
    void Touch(Engine::TouchPhase phase, Engine::Vector3 world) {
        Engine::Vector2 screen = camera->WorldToScreenPoint(world).xy();
        if (phase == Engine::TouchPhase::Began)
            MouseDown(screen);
        else if (phase == Engine::TouchPhase::Ended)
            MouseUp(screen);
        else
            Queue([screen] { Engine::Input::SetMousePosition(screen); });
    }

    // Drags `piece` so its top-left matrix cell lands over board cell (row, col) and lets go.
    void DragTo(Corvane::Block* piece, int row, int col, bool release = true) {
        Engine::Vector3 pick = piece->transform().position();
        Touch(Engine::TouchPhase::Began, pick);
        Step();
        Engine::Vector3 cell = board->GetGridPosition(row, col);
        Engine::Vector3 offset = piece->CalculateStartOffset();  // full size while dragged
        Engine::Vector3 finger{cell.x - offset.x, cell.y - offset.y - manager->touchOffsetY, 0};
        Touch(Engine::TouchPhase::Moved, finger);
        Step();
        if (release) {
            Touch(Engine::TouchPhase::Ended, finger);
            Step();
        }
    }

    // Replaces the tray with pieces of the given (type, rotation), keeping their slots.
    void SetTray(const std::vector<std::pair<int, int>>& pieces) {
        manager->ClearCurrentBlocks();
        int slot = 0;
        for (auto [type, rotation] : pieces)
            manager->mCurrentBlocks.push_back(manager->GenerateBlock(slot++, type, rotation, Engine::Color::Hex(0xFF7E31)));
        manager->PositionBlocksHorizontally();
    }
    void Fill(int row, int col) {
        board->SetGridValue(row, col, 1);
        board->SetBlockColor(row, col, Engine::Color::Hex(0x725BFF));
    }

    Corvane::BackgroundManager* board = nullptr;
    Corvane::GameManager* manager = nullptr;
    Corvane::InputController* input = nullptr;
    Corvane::ObjectPoolUtils* pool = nullptr;
    Corvane::MenuManager* menu = nullptr;
    Engine::GameObject* tray = nullptr;
    Engine::Camera* camera = nullptr;
};

}  // namespace Testing
