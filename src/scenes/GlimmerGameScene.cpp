#include "content/ArtKit.h"
#include "content/AssetDatabase.h"
#include "platform/Log.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/SpriteRenderer.h"
#include "scenes/GemBoardBuilder.h"
#include "scenes/SceneBuilders.h"

namespace Corvane {

void BuildGlimmerGameScene() {
    auto* cameraObject = Engine::GameObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<Engine::Camera>();

    if (auto error = AssetDatabase::EnsureLoaded()) {
        Engine::Log::Error(*error);
        return;
    }
    GemBoard board = CreateGemBoard();
    StartGemBoardLevel(board, 1);
    const int width = board.mission->GetWidth();
    AddGemBoardBackdrop(board, width, board.mission->GetHeight());
    FitCameraToBoardWidth(*camera, width, board.layout.cellSize, board.layout.framePadding * board.layout.cellSize + 0.5f);

    auto* background = Engine::GameObject::Create("Background");
    auto* backgroundSprite = background->AddComponent<Engine::SpriteRenderer>();
    backgroundSprite->sprite = ArtKit::Get("background");
    backgroundSprite->size = {camera->orthographicSize * 2, camera->orthographicSize * 2};
    backgroundSprite->sortingOrder = -10;
}

}  // namespace Corvane
