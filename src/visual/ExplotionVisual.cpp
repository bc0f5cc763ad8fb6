/*
 * Keeps the burst's colour and passes it to the particle system when set.
 */
#include "visual/ExplotionVisual.h"

namespace Corvane {

void ExplotionVisual::SetColor(Engine::Color color) {
    color_ = color;
    if (explotionParticleSystem) explotionParticleSystem->startColor = color;
}

}  // namespace Corvane
