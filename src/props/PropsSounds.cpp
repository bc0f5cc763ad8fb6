/*
 * Ties sounds to props purely by events: enabling subscribes to each prop that is set, and each
 * handler plays one named list. The subscriptions live in subs_ until the component is disabled.
 */
#include "props/PropsSounds.h"

#include "gem/AIEventManager.h"
#include "props/GemBombPropsAction.h"
#include "props/GemFlashPropsAction.h"
#include "props/GemFrozenPropsAction.h"
#include "props/GemReorderPropsAction.h"
#include "props/HammerPropsAction.h"
#include "services/AudioManager.h"

namespace Corvane {

// Through the scene's audio manager, so the sound switch silences the props too.
void PropsSounds::Play(const char* list) const {
    if (auto* audio = AudioManager::Instance()) audio->PlayList(list);
}

void PropsSounds::OnEnable() {
    if (hammer) subs_.push_back(hammer->OnHammerHit.Subscribe([this](GemGridPosition*) { Play("PropHammer"); }));
    if (bomb) subs_.push_back(bomb->OnBombStart.Subscribe([this](GemGridPosition*) { Play("PropBomb"); }));
    if (flash) subs_.push_back(flash->OnFlashStart.Subscribe([this](GemGridPosition*) { Play("PropFlash"); }));
    if (reorder) subs_.push_back(reorder->OnReorderStart.Subscribe([this](GemGridPosition*) { Play("PropReorder"); }));
    // The freeze sound follows the event manager, not the prop, whose pointer only switches it on.
    // The manager must exist by the time this runs.
    if (frozen && AIEventManager::Instance)
        subs_.push_back(AIEventManager::Instance->OnFrozenStart.Subscribe([this](AIEventManager*, float) { Play("PropFreeze"); }));
}

// Without this, enabling again would add second subscriptions and play each sound twice.
void PropsSounds::OnDisable() { subs_.clear(); }

}  // namespace Corvane
