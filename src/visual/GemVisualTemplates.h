#pragma once
#include "content/GemSO.h"
#include "content/VisualAnimSO.h"

namespace Corvane {

// How the default gem visual looks and moves.
struct GemVisualStyle {
    float cellSize = 4;
    float gemScale = 0.92f;  // part of the cell the picture covers
    int sortingOrder = 5;
    const VisualAnimSO* moveVisualAnimSO = nullptr;
    const VisualAnimSO* exchangeVisualAnimSO = nullptr;
    bool checkOverflow = false;
};

// The gem template: a sprite and a GemGridVisual that bursts with ExplosionTemplate on removal.
Engine::Prefab MakeGemVisualTemplate(const GemVisualStyle& style);
// The burst template: a one-shot particle burst scaled to the cell, removing itself when done.
Engine::Prefab MakeExplosionTemplate(float cellSize);

}  // namespace Corvane
