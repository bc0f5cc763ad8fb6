/*
 * Builds the templates that gems and their bursts are cloned from. A template is a function that
 * creates an object under a given parent, adds its components and wires them together, so the
 * settings are captured once and reused for every clone. The gem template carries the burst
 * template inside it and hands it to each visual, which calls it on removal. The animation clips
 * are made along with the template and shared by its clones, while each clone gets an animator of
 * its own.
 */
#include "visual/GemVisualTemplates.h"

#include <memory>

#include "content/ArtKit.h"
#include "platform/core/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/SpriteRenderer.h"
#include "visual/ExplotionVisual.h"
#include "visual/GemGridVisual.h"

namespace Corvane {

Engine::Prefab MakeExplosionTemplate(float cellSize) {
    return [cellSize](Engine::Transform* parent) {
        auto* object = Engine::GameObject::Create("Explotion", parent);
        auto* particles = object->AddComponent<Engine::ParticleSystem>();
        particles->burstCount = 16;
        particles->sprite = ArtKit::Get("particle_star");
        // Sizes, speeds and gravity scale with the cell, so the burst keeps its proportions on any
        // board. With a cell of 4 the stars are 0.88 to 1.8 wide and start at 6 to 16 units a
        // second.
        particles->startSizeMin = 0.22f * cellSize;
        particles->startSizeMax = 0.45f * cellSize;
        particles->startSpeedMin = 1.5f * cellSize;
        particles->startSpeedMax = 4.f * cellSize;
        particles->gravity = 4.f * cellSize;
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

namespace {

using Engine::AnimationClip;
using Engine::AnimationCurve;
using Prop = AnimationClip::Property;

// The clips every gem of a template plays, made once and shared.
struct GemClips {
    std::shared_ptr<const AnimationClip> idle, destory, overflow, wobble;
};

// idle; "wobble" (trigger) for a refused tap; "destory": a quick swell, then shrink and fade within the 0.4 s before the object goes;
// "overflow": a warning pulse while the gem sits in the overflow band.
GemClips MakeGemClips() {
    AnimationClip idle;
    idle.name = "idle";
    idle.loop = true;
    idle.length = 1;
    // Both curves are flat at 1, so an idle gem shows the same pose at every moment of the loop.
    idle.Add(Prop::Scale, AnimationCurve::Linear(0, 1, 1, 1)).Add(Prop::Alpha, AnimationCurve::Linear(0, 1, 1, 1));
    AnimationClip destory;
    destory.name = "destory";
    destory.length = 0.36f;
    // Scale goes from 1 to 1.18 at 0.08 s and to 0 at 0.36 s, just before the visual's 0.4 s
    // removal delay runs out.
    destory.Add(Prop::Scale, AnimationCurve({{0, 1, 0, 2.5f}, {0.08f, 1.18f, 0, 0}, {0.36f, 0, -3, 0}}));
    // Alpha stays full until 0.12 s, so the swell is seen before the fade begins.
    destory.Add(Prop::Alpha, AnimationCurve({{0, 1, 0, 0}, {0.12f, 1, 0, 0}, {0.36f, 0, -2, 0}}));
    AnimationClip overflow;
    overflow.name = "overflow";
    overflow.loop = true;
    overflow.length = 0.6f;
    // The first and last keys are equal, here and in the alpha curve, so the loop repeats without
    // a jump.
    overflow.Add(Prop::Scale, AnimationCurve({{0, 1, 0, 0}, {0.3f, 0.88f, 0, 0}, {0.6f, 1, 0, 0}}));
    overflow.Add(Prop::Alpha, AnimationCurve({{0, 1, 0, 0}, {0.3f, 0.65f, 0, 0}, {0.6f, 1, 0, 0}}));
    // "wobble": a small shake that says "nothing to pop here".
    AnimationClip wobble;
    wobble.name = "wobble";
    wobble.length = 0.36f;
    // The swings change sides and die down, 13, -10, 6, -3, and end at 0, so the return to "idle"
    // does not snap the gem's angle.
    wobble.Add(Prop::Rotation, AnimationCurve({{0, 0, 0, 0}, {0.05f, 13, 0, 0}, {0.13f, -10, 0, 0}, {0.21f, 6, 0, 0},
                                               {0.29f, -3, 0, 0}, {0.36f, 0, 0, 0}}));
    wobble.Add(Prop::Scale, AnimationCurve({{0, 1, 0, 0}, {0.06f, 0.92f, 0, 0}, {0.2f, 1, 0, 0}}));
    wobble.Add(Prop::Alpha, AnimationCurve::Linear(0, 1, 0.36f, 1));
    return {std::make_shared<const AnimationClip>(std::move(idle)), std::make_shared<const AnimationClip>(std::move(destory)),
            std::make_shared<const AnimationClip>(std::move(overflow)),
            std::make_shared<const AnimationClip>(std::move(wobble))};
}

void AddGemAnimator(Engine::GameObject* object, GemGridVisual* visual, const GemClips& clips) {
    auto* animator = object->AddComponent<Engine::Animator>();
    animator->restsWhenStill = true;  // a gem's scale, turn and alpha are its animator's alone
    animator->AddState("idle", clips.idle);
    animator->AddState("destory", clips.destory);
    animator->AddState("overflow", clips.overflow);
    animator->AddState("wobble", clips.wobble);
    // Removal can cut into any state, and no transition leads out of "destory", so a removed gem
    // does not come back to "idle".
    animator->AddTransition("Any", "destory").WhenTrigger("destory");
    animator->AddTransition("idle", "wobble").WhenTrigger("wobble");
    animator->AddTransition("wobble", "idle").AfterClipEnds();
    // The pulse follows the bool both ways: it starts from "idle" when the bool turns true and
    // goes back when it turns false. A wobbling gem has to finish its shake first.
    animator->AddTransition("idle", "overflow").WhenBool("overflow", true);
    animator->AddTransition("overflow", "idle").WhenBool("overflow", false);
    visual->animator = animator;
}

}  // namespace

Engine::Prefab MakeGemVisualTemplate(const GemVisualStyle& style) {
    Engine::Prefab burst = MakeExplosionTemplate(style.cellSize);
    // The style is captured by value, so the caller's copy may go away. The curve assets it points
    // to are not copied and have to outlive the gems made here.
    return [style, burst, clips = MakeGemClips()](Engine::Transform* parent) {
        auto* object = Engine::GameObject::Create("GemGridVisual", parent);
        auto* sprite = object->AddComponent<Engine::SpriteRenderer>();
        // With a cell of 4 and a scale of 0.92 the picture is 3.68 wide, which leaves a small gap
        // between neighbours.
        sprite->size = {style.cellSize * style.gemScale, style.cellSize * style.gemScale};
        sprite->sortingOrder = style.sortingOrder;
        auto* visual = object->AddComponent<GemGridVisual>();
        visual->spriteRenderer = sprite;
        visual->explotionTemplate = burst;
        visual->moveVisualAnimSO = style.moveVisualAnimSO;
        visual->exchangeVisualAnimSO = style.exchangeVisualAnimSO;
        visual->checkOverflow = style.checkOverflow;
        AddGemAnimator(object, visual, clips);
        return object;
    };
}

}  // namespace Corvane
