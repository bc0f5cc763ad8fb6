/*
 * Assembles a gem board in steps: a root object with its visual, a grid wired to the same layout,
 * a mission with its levels, then a level loaded into the grid. The backdrop and the camera fit
 * are separate steps, computed from column and row counts given by the caller. The layout kept in
 * the frame is what makes gems, grid and backdrop agree on cell size and offset.
 */
#include "scenes/GemBoardBuilder.h"

#include "content/ArtKit.h"
#include "content/AssetDatabase.h"
#include "platform/core/SpriteRenderer.h"
#include "scenes/Widgets.h"
#include "visual/GemVisualTemplates.h"

namespace Corvane {

GemBoardFrame CreateGemBoardFrame(const GemBoardLayout& layout) {
    const AssetDatabase& assets = AssetDatabase::Instance();
    GemBoardFrame frame;
    frame.layout = layout;
    frame.root = Engine::GameObject::Create("GemBoard");

    auto* visualObject = Engine::GameObject::Create("GlimmerVisual", &frame.root->transform);
    frame.glimmerVisual = visualObject->AddComponent<GlimmerVisual>();
    GemVisualStyle style;
    style.cellSize = layout.cellSize;
    style.moveVisualAnimSO = assets.FindVisualAnim("move");
    style.exchangeVisualAnimSO = assets.FindVisualAnim("exchange");
    // The template is made from the style, so the cell size and both animations are filled in
    // first.
    frame.glimmerVisual->gemTemplate = MakeGemVisualTemplate(style);
    frame.glimmerVisual->gemStartXOffset = layout.gemStartXOffset;
    frame.glimmerVisual->gemGridStartYOffset = layout.gemGridStartYOffset;
    return frame;
}

// The grid takes its cell size from the frame's layout, the same value the gem template was styled
// with; a different one would put gems out of step with the cells.
void WireGemBoardGrid(const GemBoardFrame& frame, BaseLevelGrid& grid) {
    grid.glimmerVisual = frame.glimmerVisual;
    grid.cellSize = frame.layout.cellSize;
    grid.yOffset = frame.layout.yOffset;
}

GemBoard CreateGemBoard(const GemBoardLayout& layout) {
    const AssetDatabase& assets = AssetDatabase::Instance();
    GemBoard board = CreateGemBoardOf<GlimmerLevelGrid, ScoreMission>(layout, "GlimmerLevelGrid", "ScoreMission");
    board.mission->levelSOArray = assets.ClassicLevels();
    board.mission->randomLevelSO = assets.RandomLevel();
    return board;
}

void StartGemBoardLevel(BaseLevelGrid& grid, BaseMission& mission, int level, bool flyIn) {
    // Load comes first because the width, the height and the positions created below are all read
    // from the loaded mission.
    mission.Load(level);
    grid.CreateLevelGrid(mission.GetWidth(), mission.GetHeight(),
                         [&mission](GemGridSystem& g, int x, int y) { return mission.CreateGemGridPosition(g, x, y); });
    if (flyIn) grid.CreateGemGridVisualAsync();
}

void AddGemBoardBackdrop(const GemBoardFrame& board, int width, int height) {
    const float cell = board.layout.cellSize;
    const Engine::Vector3 centre{0, board.layout.yOffset, 0};
    auto* frame = Engine::GameObject::Create("BoardFrame", &board.root->transform);
    frame->transform.SetPosition(centre);
    auto* frameSprite = frame->AddComponent<Engine::SpriteRenderer>();
    frameSprite->sprite = ArtKit::Get("board_frame");
    const float pad = board.layout.framePadding * cell;
    // The padding counts once per side: 8 columns of size 1 with framePadding 0.25 give a width of
    // 8.5.
    frameSprite->size = {static_cast<float>(width) * cell + 2 * pad, static_cast<float>(height) * cell + 2 * pad};
    // The border scale is worked out from the sprite itself, so it is skipped when there is none.
    if (frameSprite->sprite) frameSprite->borderScale = Widgets::BoardFrameBorderScale(*frameSprite->sprite, pad);
    frameSprite->sortingOrder = 1;

    auto tile = ArtKit::Get("board_tile");
    // Centre of cell (0, 0), the bottom-left one. With 8 columns of size 1 it lies at x = -3.5 and
    // the last column at 3.5, so the tiles are centred on the frame.
    const Engine::Vector3 origin{cell / 2 - static_cast<float>(width) * cell / 2,
                                 cell / 2 - static_cast<float>(height) * cell / 2 + board.layout.yOffset, 0};
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            auto* object = Engine::GameObject::Create("BoardTile", &frame->transform);
            object->transform.SetPosition(origin + Engine::Vector3(static_cast<float>(x) * cell, static_cast<float>(y) * cell, 0));
            auto* sprite = object->AddComponent<Engine::SpriteRenderer>();
            sprite->sprite = tile;
            sprite->size = {cell, cell};
            // One above the frame's order, so the tiles draw over it.
            sprite->sortingOrder = 2;
            // Chequers the board by opacity: neighbours differ by one in x + y, so (0, 0) gets 0.7
            // and (1, 0) gets 0.9.
            sprite->color = (x + y) % 2 ? Engine::Color{1, 1, 1, 0.9f} : Engine::Color{1, 1, 1, 0.7f};
        }
}

namespace {
constexpr float kDesignWidth = 375, kDesignHeight = 812;
}  // namespace

// orthographicSize is half the visible height, so the half width is converted by the design
// aspect: 8 columns of size 1 with margin 0.2 give 4.2 * 812 / 375, about 9.09. A screen narrower
// than that aspect would show less than this width at the same size.
void FitCameraToBoardWidth(Engine::Camera& camera, int columns, float cellSize, float margin) {
    const float halfWidth = static_cast<float>(columns) * cellSize / 2 + margin;
    camera.orthographicSize = halfWidth * kDesignHeight / kDesignWidth;
}

}  // namespace Corvane
