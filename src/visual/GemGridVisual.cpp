/*
 * Draws one gem by following its record: each update reads the gem's cell and, when the picture is
 * off it, starts or continues a glide there. The record has to be bound first, because the move,
 * the overflow check and the burst all read the cell through it. Update sets the animator speed,
 * moves, checks overflow, and then lets the component rest; binding, removal and a wobble wake it
 * again. Removal with animation goes through an event that is subscribed only while the component
 * is enabled, and its handler spawns the burst.
 */
#include "visual/GemGridVisual.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Motion.h"
#include "platform/core/Time.h"
#include "visual/ExplotionVisual.h"

namespace Corvane {

namespace {
// Compares x and y separately and ignores z: a gap of (0.09, 0.09) is near, one of (0.1, 0) is
// not.
bool Near(Engine::Vector3 a, Engine::Vector3 b) {
    return std::fabs(a.x - b.x) < GemGridVisual::distanceMoveMin && std::fabs(a.y - b.y) < GemGridVisual::distanceMoveMin;
}
}  // namespace

GemGridVisual* GemGridVisual::CreateGemGridVisual(const Engine::Prefab& gemTemplate, std::shared_ptr<GemGrid> gemGrid,
                                                  Engine::Transform* parent, Engine::Vector3 startOffset) {
    if (!gemTemplate) {
        Engine::Log::Error("GemGridVisual: no gem template");
        return nullptr;
    }
    Engine::GameObject* object = gemTemplate.Instantiate(parent);
    auto* visual = object ? object->GetComponent<GemGridVisual>() : nullptr;
    if (!visual) {
        Engine::Log::Error("GemGridVisual: the gem template has no GemGridVisual");
        if (object) Engine::Destroy(object);
        return nullptr;
    }
    // The place is read before the record is moved into the visual on the next line. An offset of
    // 0.1 or more on x or y leaves the picture off its cell, so the next updates glide it in.
    object->transform.SetPosition(gemGrid->GetWorldPosition() + startOffset);
    visual->SetGemGrid(std::move(gemGrid));
    return visual;
}

void GemGridVisual::SetGemGrid(std::shared_ptr<GemGrid> value) {
    Wake();
    gemGrid = std::move(value);
    // The record holds its grid weakly, so the lock may give null; the reads then go through the
    // record itself.
    gridKeepAlive_ = gemGrid ? gemGrid->grid.lock() : nullptr;
    SetGem(gemGrid ? gemGrid->GetGem() : nullptr);
}

void GemGridVisual::SetGem(const GemSO* gemSO) {
    if (spriteRenderer) spriteRenderer->sprite = gemSO ? gemSO->sprite : nullptr;
}

const VisualAnimSO* GemGridVisual::GetVisualAnimSO() const {
    return gemGrid && gemGrid->IsExchange() ? exchangeVisualAnimSO : moveVisualAnimSO;
}

void GemGridVisual::SetDestorying(bool animation) {
    Wake();
    destroying_ = true;
    if (animator) animator->SetTrigger("destory");
    // The object outlives this call by 0.4 s, which leaves time for the removal clip.
    Engine::Destroy(gameObject(), destoryTimeMax);
    if (animation) OnDestoryAnim.Raise();
}

void GemGridVisual::OnEnable() {
    destroyAnimSubscription_ = OnDestoryAnim.Subscribe([this] { SpawnExplosion(); });
}

void GemGridVisual::OnDisable() { destroyAnimSubscription_.Reset(); }

void GemGridVisual::SpawnExplosion() {
    if (!explotionTemplate || !gemGrid) return;
    Engine::GameObject* object = explotionTemplate.Instantiate();
    if (!object) return;
    // The burst appears at the gem's cell, even if the picture is still gliding toward it.
    object->transform.SetPosition(gemGrid->GetWorldPosition());
    if (auto* burst = object->GetComponent<ExplotionVisual>(); burst && gemGrid->GetGem())
        burst->SetColor(gemGrid->GetGem()->explotionColor);
}

void GemGridVisual::Wobble() {
    if (Engine::Motion::Reduced()) return;
    // The trigger is set only in "idle", the one state with a transition for it.
    if (animator && !destroying_ && animator->IsInState("idle")) {
        Wake();
        animator->SetTrigger("wobble");
    }
}

void GemGridVisual::Update() {
    if (!gemGrid) {
        Engine::Log::Error(gameObject()->name + " not set up gem grid");
        return;
    }
    HandleFrozenAnimationSpeed();
    HandleMove();
    HandleOverflow();
    // On its cell, with its animator holding a pose: the next frames would find the same until
    // the board or frozen time changes (nothing else moves a gem's picture, and a board's node
    // stays where its scene put it).
    if (!isMoving && (!animator || animator->HoldsStill())) Rest(&GemGrid::changes);
}

void GemGridVisual::HandleFrozenAnimationSpeed() {
    if (animator) animator->speed = GetFrozenMultiplier();
}

void GemGridVisual::HandleOverflow() {
    if (!checkOverflow || !animator) return;
    static const std::string kOverflow = "overflow";
    bool overflow = false;
    if (KeptGridIsGems()) {
        const GemGridPosition* cell = gridKeepAlive_->GetGridObject(gemGrid->x, gemGrid->y);
        overflow = cell && cell->IsOverflow();
    } else {
        overflow = gemGrid->IsOverflow();
    }
    animator->SetBool(kOverflow, overflow);
}

bool GemGridVisual::KeptGridIsGems() const {
    const std::weak_ptr<GemGridSystem>& g = gemGrid->grid;
    // Neither side ordering before the other means both share one owner, so this tells whether the
    // gem still belongs to the kept grid without locking anything.
    return gridKeepAlive_ && !g.owner_before(gridKeepAlive_) && !gridKeepAlive_.owner_before(g);
}

Engine::Vector3 GemGridVisual::GemPosition() const {
    return KeptGridIsGems() ? gridKeepAlive_->GetWorldPosition(gemGrid->x, gemGrid->y) : gemGrid->GetWorldPosition();
}

void GemGridVisual::HandleMove() {
    const VisualAnimSO* curve = GetVisualAnimSO();
    const Engine::Vector3 target = GemPosition();
    Engine::Transform& t = transform();
    if (!isMoving) {
        if (Near(t.position(), target)) return;
        // This frame only records the glide; the picture starts to move on the next one.
        moveStartPosition = t.position();
        moveTargetPosition = target;
        moveTimer = 0;
        isMoving = true;
        return;
    }
    if (!Near(moveTargetPosition, target)) {
        moveStartPosition = t.position();
        moveTargetPosition = target;
    }
    // In frozen time the timer gains a third of each frame, so a 0.3 s glide takes 0.9 s.
    moveTimer += Engine::Time::deltaTime * GetFrozenMultiplier();
    const float duration = curve && curve->animationTime > 0 ? Engine::Motion::Time(curve->animationTime) : 0;
    const float progress = duration > 0 ? std::clamp(moveTimer / duration, 0.f, 1.f) : 1.f;
    // The curve gives the share of the way still to go: a value of 0.25 puts the picture three
    // quarters along. Without a curve the duration is 0 and progress 1, so nothing remains and the
    // picture jumps to its cell.
    const float remaining = curve ? curve->animationCurve.Evaluate(progress) : 1 - progress;
    const float f = std::clamp(1 - remaining, 0.f, 1.f);
    t.SetPosition(moveStartPosition + (moveTargetPosition - moveStartPosition) * f);
    if (progress >= 1) {
        isMoving = false;
        // Lands exactly on the cell, even if the curve does not end at 0.
        t.SetPosition(target);
    }
}

}  // namespace Corvane
