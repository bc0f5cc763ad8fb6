#include "visual/GemVisualTemplates.h"

#include "content/ArtKit.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "platform/SpriteRenderer.h"
#include "visual/ExplotionVisual.h"
#include "visual/GemGridVisual.h"

namespace Corvane {

ObjectTemplate MakeExplotionTemplate(float cellSize) {
    return [cellSize](Engine::Transform* parent) {
        auto* object = Engine::GameObject::Create("Explotion", parent);
        auto* particles = object->AddComponent<Engine::ParticleSystem>();
        particles->burstCount = 14;
        particles->sprite = ArtKit::Get("particle_star");
        particles->startSizeMin = 0.12f * cellSize;
        particles->startSizeMax = 0.28f * cellSize;
        particles->startSpeedMin = 1.2f * cellSize;
        particles->startSpeedMax = 3.2f * cellSize;
        particles->gravity = 3.f * cellSize;
        particles->drag = 2.5f;
        particles->startLifetimeMin = 0.3f;
        particles->startLifetimeMax = 0.55f;
        particles->simulationSpace = Engine::ParticleSystem::SimulationSpace::World;
        particles->sortingOrder = 30;
        auto* burst = object->AddComponent<ExplotionVisual>();
        burst->explotionParticleSystem = particles;
        return object;
    };
}

ObjectTemplate MakeGemVisualTemplate(const GemVisualStyle& style) {
    ObjectTemplate burst = MakeExplotionTemplate(style.cellSize);
    return [style, burst](Engine::Transform* parent) {
        auto* object = Engine::GameObject::Create("GemGridVisual", parent);
        auto* sprite = object->AddComponent<Engine::SpriteRenderer>();
        sprite->size = {style.cellSize * style.gemScale, style.cellSize * style.gemScale};
        sprite->sortingOrder = style.sortingOrder;
        auto* visual = object->AddComponent<GemGridVisual>();
        visual->spriteRenderer = sprite;
        visual->explotionTemplate = burst;
        visual->moveVisualAnimSO = style.moveVisualAnimSO;
        visual->exchangeVisualAnimSO = style.exchangeVisualAnimSO;
        visual->checkOverflow = style.checkOverflow;
        return object;
    };
}

}  // namespace Corvane
