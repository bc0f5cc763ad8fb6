#pragma once
#include <memory>
#include <vector>

#include "block/BackgroundManager.h"
#include "block/Block.h"
#include "block/DiffcultyController.h"
#include "block/Effects.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"

namespace Engine::UI {
class Text;
}

namespace Corvane {

class GameManager;
class InputController;

// One input step of the block puzzle, run through GameManager::ExecuteCommand.
class ICommand {
public:
    virtual ~ICommand() = default;
    virtual void ExeCute() = 0;
};

// Picks a piece up: full size, dragging look.
class TouchDownCommand : public ICommand {
public:
    explicit TouchDownCommand(Block* block) : block(block) {}
    void ExeCute() override;
    Block* block;
};

// Moves the held piece with the finger and updates the preview.
class DraggingCommand : public ICommand {
public:
    DraggingCommand(GameManager* manager, Block* block) : manager(manager), block(block) {}
    void ExeCute() override;
    GameManager* manager;
    Block* block;
};

// Lets the held piece go: placed when it fits, otherwise back to its slot.
class DropCommand : public ICommand {
public:
    DropCommand(GameManager* manager, Block* block) : manager(manager), block(block) {}
    void ExeCute() override;
    GameManager* manager;
    Block* block;
};

// The block-puzzle game: tray of three, drag and drop, line clears, score, refill, game over.
class GameManager : public Engine::Component {
public:
    // Scene data.
    BackgroundManager* backgroundManager = nullptr;
    float touchOffsetY = 0;
    Engine::GameObject* bottomArea = nullptr;
    Engine::Prefab effectTemplate;
    Engine::Prefab subBlockTemplate;
    Engine::SpriteRef idleSprite;
    float subBlockSpacing = 0.2f;
    float subBlockSize = 0.4f;
    float hitAreaSize = 1.76f;
    float initialBlockSize = 0.4f;
    float horizontalSpacing = 0.5f;
    Engine::UI::Text* scoreText = nullptr;

    // Found on the same object when created.
    InputController* inputController = nullptr;
    ObjectPoolUtils* objUtil = nullptr;
    DiffcultyController* diffcultyController = nullptr;

    int colorIndex = 0;
    std::vector<Block*> mCurrentBlocks;
    int Step = 0;
    bool IsGameOver = false;
    Block::BlockState CurrentState = Block::BlockState::Idle;
    GridIndex LastSelectGridPos{-1, -1};
    std::shared_ptr<ICommand> LastCommand;

    static constexpr const char* KEY_EFFECT = "effect";

    // For the scene's sounds: a piece picked up from the tray, a piece placed, lines cleared
    // (with their count), the game over.
    static Engine::Event<> OnBlockPickUp;
    static Engine::Event<> OnBlockDrop;
    static Engine::Event<int> OnLinesClear;
    static Engine::Event<> OnBlockGameOver;

    const std::vector<Block*>& CurrentBlocks() const { return mCurrentBlocks; }
    int Score() const { return score; }
    // Sets the score and refreshes the label.
    void SetScore(int value);

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    void InitializeGameManager();
    void ResetInitialBlockSizes();
    void PositionBlocksHorizontally();
    void PositionSingleBlock(Block* piece, int blockIndex);
    void SetBlockScale(Block* piece, float scale);
    void UpdateBlockHitAreaSize();
    void UpdateBlockSizesAndPosition();

    // Generation.
    void CreateRandomBlocks();
    Block* GenerateRandomBlock(int placeIndex);
    int GetRandomBlockTypeIndex();
    Engine::Color GetRandomMaterialDesignColor();
    Block* GenerateBlock(int placeIndex, int type, int rotation, Engine::Color colour);

    // Flow.
    void ExecuteCommand(std::shared_ptr<ICommand> command);
    void HandleDragingBlock(Block* piece);
    void HandleReleaseBlock(Block* piece);
    void HandlePlacingBlock(Block* piece);
    void ResetBlock(Block* piece);
    void OnBlockPlacementComplete(Block* piece);
    void OnEliminateAnimEnd(EffectController* effect, Block* piece, int totalEliminateCount, int curEliminateCount);
    EffectController* CreateEffect(Engine::Color colour, float rotation, float x, float y);
    void CalculateIncreasedScoreAndSetScore(int eliminatedCount);
    void RefillBlocksIfNeeded();
    bool CanPlaceAnyBlockInUnfilledAreas() const;
    void OnGameOver();
    void RestartGame();
    void ClearCurrentBlocks();
    void UpdateScoreUI();

    // Pause save and restore.
    void SaveData();
    void TryRestorePauseData();

private:
    int score = 0;
    bool isStarted = false;  // set once the start, with its restore, has run
};

}  // namespace Corvane
