/*
 * Turns a shape matrix into a piece made of sprites, and answers where its top-left cell lies and
 * how many cells each row and column fills. Awake must run before a shape is set, because it
 * creates the counter that holds the piece's dimensions. Then set the shape, rotate it and call
 * Make; changing the shape later does not rebuild the sprites.
 */
#include "block/Block.h"

#include "platform/core/SpriteRenderer.h"

namespace Corvane {

void Block::Awake() {
    hitArea = GetComponent<Engine::BoxCollider2D>();
    if (!hitArea) hitArea = gameObject()->AddComponent<Engine::BoxCollider2D>();
    // The counter reads cells through this object, so it sees whichever matrix is current.
    gridCounter = std::make_unique<GridCounter>([this](int r, int c) { return CellValue(r, c) != 0; });
}

int Block::CellValue(int row, int col) const {
    if (!CurrentBlock || row < 0 || col < 0 || row >= static_cast<int>(CurrentBlock->size())) return 0;
    const auto& line = (*CurrentBlock)[static_cast<size_t>(row)];
    return col < static_cast<int>(line.size()) ? line[static_cast<size_t>(col)] : 0;
}

// An index outside the table leaves both the shape and TypeIndex as they were.
void Block::SetBlockType(int typeIndex) {
    if (typeIndex < 0 || typeIndex >= BlockConstants::BlockTypeCount()) return;
    TypeIndex = typeIndex;
    SetBlockType(BlockConstants::blockTypes()[static_cast<size_t>(typeIndex)]);
}

void Block::SetBlockType(BlockMatrix blockArray) {
    CurrentBlock = std::move(blockArray);
    int rows = CurrentBlock ? static_cast<int>(CurrentBlock->size()) : 0;
    int width = rows > 0 ? static_cast<int>((*CurrentBlock)[0].size()) : 0;
    gridCounter->Init(rows, width);
}

// Builds a new matrix, so a shape shared with the table stays unturned. The rows {1,2,3} and
// {4,5,6} become {4,1}, {5,2} and {6,3}.
BlockMatrix Block::RotateClockwise(const BlockMatrix& matrix) {
    if (!matrix || matrix->empty()) return matrix;
    const auto& a = *matrix;
    size_t h = a.size(), w = a[0].size();
    std::vector<std::vector<int>> b(w, std::vector<int>(h, 0));
    for (size_t j = 0; j < w; ++j)
        for (size_t k = 0; k < h; ++k) {
            const auto& source = a[h - 1 - k];
            b[j][k] = j < source.size() ? source[j] : 0;
        }
    return std::make_shared<const std::vector<std::vector<int>>>(std::move(b));
}

void Block::RotateBlock(int rotationCount) {
    // The added 4 keeps negative requests in range: -1 becomes 3 turns. The turns apply to the
    // current matrix, so calls add up.
    RotateCount = ((rotationCount % 4) + 4) % 4;
    for (int i = 0; i < RotateCount; ++i) SetBlockType(RotateClockwise(CurrentBlock));
}

void Block::SetBlockColor(Engine::Color color) {
    blockColor = color;
    for (auto* sub : subBlocks)
        if (auto* r = sub->GetComponent<Engine::SpriteRenderer>()) r->color = color;
}

// Centres the whole piece on its origin. With size 0.4 and spacing 0.2, a piece 3 wide and 2 high
// measures 1.6 by 1.0, so its first cell is at (-0.6, 0.3).
Engine::Vector3 Block::CalculateStartOffset() const {
    float s = SubBlockSize, g = Spacing, p = s + g;
    float h = static_cast<float>(GetRowLength()), w = static_cast<float>(GetColumnLength());
    return {s / 2 - (p * w - g) / 2, (p * h - g) / 2 - s / 2, 0};
}

// The board looks up this point to find the piece's cell. It is given even when that matrix corner
// is a hole.
Engine::Vector3 Block::GetStartBlockWorldPosition() const { return transform().TransformPoint(CalculateStartOffset()); }

void Block::Make(const Engine::Prefab& subBlockTemplate) {
    ClearSubBlocks();
    Engine::GameObject* probe = nullptr;
    originSprite = nullptr;
    Engine::Vector3 start = CalculateStartOffset();
    float p = SubBlockSize + Spacing;
    for (int i = 0; i < GetRowLength(); ++i)
        for (int j = 0; j < GetColumnLength(); ++j) {
            if (CellValue(i, j) != 1) continue;
            Engine::GameObject* sub = subBlockTemplate.Instantiate(&transform());
            if (!sub) continue;
            auto* r = sub->GetComponent<Engine::SpriteRenderer>();
            if (!probe) {
                probe = sub;
                // Taken from the first sprite made, so that SetSpriteMove can undo SetSpriteIdle.
                if (r) originSprite = r->sprite;
            }
            if (r) r->color = blockColor;
            sub->transform.localPosition = {start.x + p * static_cast<float>(j), start.y - p * static_cast<float>(i), 0};
            subBlocks.push_back(sub);
        }
}

void Block::ClearSubBlocks() {
    for (auto* sub : subBlocks) {
        sub->SetActive(false);  // gone from view and from queries at once, freed at the end of the frame
        Engine::Destroy(sub);
    }
    // Emptied at once so that later tints and sprite changes skip the objects awaiting
    // destruction.
    subBlocks.clear();
}

void Block::UpdateSpriteOfSubblocks(const Engine::SpriteRef& sprite) {
    for (auto* sub : subBlocks)
        if (auto* r = sub->GetComponent<Engine::SpriteRenderer>()) r->sprite = sprite;
}

void Block::SetSpriteIdle() {
    if (IdleSprite) UpdateSpriteOfSubblocks(IdleSprite);
}

void Block::SetSpriteMove() {
    if (originSprite) UpdateSpriteOfSubblocks(originSprite);
}

// A square centred on the piece, whatever its shape.
void Block::SetHitAreaSize(float size) {
    if (!hitArea) return;
    hitArea->size = {size, size};
    hitArea->offset = {0, 0};
}

}  // namespace Corvane
