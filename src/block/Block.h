#pragma once
#include <memory>
#include <vector>

#include "block/BlockConstants.h"
#include "block/GridCounter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Physics2D.h"
#include "platform/core/Prefab.h"
#include "platform/core/Sprite.h"

namespace Corvane {

// A piece of the block puzzle: a shape from the table, turned, tinted, drawn as one sprite per
// filled cell. Its square hit area is what the finger probe finds.
class Block : public Engine::Component {
public:
    enum class BlockState { Idle = 0, Dragging = 1, Release = 2 };

    BlockState CurrentState = BlockState::Idle;
    BlockMatrix CurrentBlock;
    std::vector<Engine::GameObject*> subBlocks;
    float SubBlockSize = 0.4f;
    float Spacing = 0.2f;
    int PlacementIndex = 0;
    int RotateCount = 0;
    int TypeIndex = 0;
    Engine::BoxCollider2D* hitArea = nullptr;
    Engine::Color blockColor = Engine::Color::White();
    std::unique_ptr<GridCounter> gridCounter;
    Engine::SpriteRef IdleSprite;
    Engine::SpriteRef originSprite;

    // Adds the hit area when the object has none, and the counter.
    void Awake() override;

    // Ignored outside the shape table.
    void SetBlockType(int typeIndex);
    void SetBlockType(BlockMatrix blockArray);
    void RotateBlock() { RotateBlock(1); }
    // Quarter turns clockwise; RotateCount keeps only this request modulo 4.
    void RotateBlock(int rotationCount);
    const BlockMatrix& GetCurrentBlock() const { return CurrentBlock; }
    int GetRowLength() const { return gridCounter->RowCount(); }
    int GetColumnLength() const { return gridCounter->ColumnCount(); }
    int GetRowFilledCount(int row) const { return gridCounter->GetRowFilledCount(row); }
    int GetColumnFilledCount(int col) const { return gridCounter->GetColumnFilledCount(col); }
    // The matrix value, 0 outside it.
    int CellValue(int row, int col) const;

    void SetBlockColor(Engine::Color color);
    Engine::Color GetBlockColor() const { return blockColor; }
    void Make(const Engine::Prefab& subBlockTemplate);
    void ClearSubBlocks();
    void UpdateSpriteOfSubblocks(const Engine::SpriteRef& sprite);
    void SetSpriteIdle();
    void SetSpriteMove();
    void SetHitAreaSize(float size);
    // Local centre of the top-left matrix cell.
    Engine::Vector3 CalculateStartOffset() const;
    Engine::Vector3 GetStartBlockWorldPosition() const;
    void SetSubBlockSizeAndSpacing(float size, float spacing) {
        SubBlockSize = size;
        Spacing = spacing;
    }

    // One clockwise quarter turn of a matrix: the new top row is the old left column read upwards.
    static BlockMatrix RotateClockwise(const BlockMatrix& matrix);
};

}  // namespace Corvane
