#pragma once
#include <string>

#include "board/BaseLevelGrid.h"
#include "board/BaseMission.h"
#include "board/GlimmerLevelGrid.h"
#include "board/ScoreMission.h"
#include "platform/core/Camera.h"
#include "visual/GlimmerVisual.h"

namespace Corvane {

// Scene data of a gem board: cell size, where it sits and how its gems fly in.
struct GemBoardLayout {
    float cellSize = 4;
    float yOffset = -10;
    float gemStartXOffset = 0.6f;       // fan-out of the fly-in per column from the middle
    float gemGridStartYOffset = 36;     // gems drop in from this far above their cells
    float framePadding = 0.6f;          // board frame beyond the outer cells
};

// What every board has, whatever its grid and mission types.
struct GemBoardFrame {
    Engine::GameObject* root = nullptr;
    GlimmerVisual* glimmerVisual = nullptr;
    GemBoardLayout layout;
};

// A board's pieces, wired together: a level grid of type `Grid` and a mission of type `Mission`.
template <class Grid, class Mission>
struct GemBoardOf : GemBoardFrame {
    Grid* levelGrid = nullptr;
    Mission* mission = nullptr;
};
using GemBoard = GemBoardOf<GlimmerLevelGrid, ScoreMission>;

// The root and the visual layer (gem and burst templates, movement curves of the asset database).
GemBoardFrame CreateGemBoardFrame(const GemBoardLayout& layout);
// Hands the frame's visual layer and layout to a level grid.
void WireGemBoardGrid(const GemBoardFrame& frame, BaseLevelGrid& grid);

// Creates a board under one root: the visual layer, the level grid (object `gridName`) and the
// mission (object `missionName`), which the caller fills. No level is loaded yet.
template <class Grid, class Mission>
GemBoardOf<Grid, Mission> CreateGemBoardOf(const GemBoardLayout& layout, const std::string& gridName,
                                           const std::string& missionName) {
    GemBoardOf<Grid, Mission> board;
    static_cast<GemBoardFrame&>(board) = CreateGemBoardFrame(layout);
    board.levelGrid = Engine::GameObject::Create(gridName, &board.root->transform)->template AddComponent<Grid>();
    WireGemBoardGrid(board, *board.levelGrid);
    board.mission = Engine::GameObject::Create(missionName, &board.root->transform)->template AddComponent<Mission>();
    return board;
}

// The classic board: its score mission holds the hand-made levels and the random definition.
GemBoard CreateGemBoard(const GemBoardLayout& layout = {});

// Loads `level` into the mission and builds its grid; with `flyIn` the visuals fly in row by row.
void StartGemBoardLevel(BaseLevelGrid& grid, BaseMission& mission, int level, bool flyIn = true);
template <class Grid, class Mission>
void StartGemBoardLevel(GemBoardOf<Grid, Mission>& board, int level, bool flyIn = true) {
    StartGemBoardLevel(*board.levelGrid, *board.mission, level, flyIn);
}

// Draws the board's frame and cell tiles behind the gems for a width x height board.
void AddGemBoardBackdrop(const GemBoardFrame& board, int width, int height);

// Sets the camera so `columns` cells plus `margin` world units each side fill the width of the
// 375 x 812 design screen; an AutoResolutionCamera then fits that view to the real screen.
void FitCameraToBoardWidth(Engine::Camera& camera, int columns, float cellSize, float margin);

}  // namespace Corvane
