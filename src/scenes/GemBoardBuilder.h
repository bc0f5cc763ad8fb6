#pragma once
#include "board/GlimmerLevelGrid.h"
#include "board/ScoreMission.h"
#include "platform/Camera.h"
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

// The classic board's pieces, wired together.
struct GemBoard {
    Engine::GameObject* root = nullptr;
    GlimmerLevelGrid* levelGrid = nullptr;
    GlimmerVisual* glimmerVisual = nullptr;
    ScoreMission* mission = nullptr;
    GemBoardLayout layout;
};

// Creates the classic board under one root: the level grid, its visual layer with the gem and
// burst templates and movement curves of the asset database, and the score mission holding the
// hand-made levels and the random definition. No level is loaded yet.
GemBoard CreateGemBoard(const GemBoardLayout& layout = {});

// Loads `level` into the mission and builds its grid; with `flyIn` the visuals fly in row by row.
void StartGemBoardLevel(GemBoard& board, int level, bool flyIn = true);

// Draws the board's frame and cell tiles behind the gems for a width x height board.
void AddGemBoardBackdrop(GemBoard& board, int width, int height);

// Sets the camera so `columns` cells plus `margin` world units each side fill the width of the
// 375 x 812 design screen; an AutoResolutionCamera then fits that view to the real screen.
void FitCameraToBoardWidth(Engine::Camera& camera, int columns, float cellSize, float margin);

}  // namespace Corvane
