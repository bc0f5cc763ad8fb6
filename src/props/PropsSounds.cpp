#include "props/PropsSounds.h"

#include "classic/AIEventManager.h"
#include "content/SoundKit.h"
#include "platform/Audio.h"
#include "props/GemBombPropsAction.h"
#include "props/GemFlashPropsAction.h"
#include "props/GemFrozenPropsAction.h"
#include "props/GemReorderPropsAction.h"
#include "props/HammerPropsAction.h"

namespace Corvane {

void PropsSounds::Play(const char* sound) const { Engine::Audio::PlayOneShot(SoundKit::Get(sound), volume, 1); }

void PropsSounds::OnEnable() {
    if (hammer) subs_.push_back(hammer->OnHammerHit.Subscribe([this](GemGridPosition*) { Play("hammer"); }));
    if (bomb) subs_.push_back(bomb->OnBombStart.Subscribe([this](GemGridPosition*) { Play("bomb"); }));
    if (flash) subs_.push_back(flash->OnFlashStart.Subscribe([this](GemGridPosition*) { Play("flash"); }));
    if (reorder) subs_.push_back(reorder->OnReorderStart.Subscribe([this](GemGridPosition*) { Play("reorder"); }));
    if (frozen && AIEventManager::Instance)
        subs_.push_back(AIEventManager::Instance->OnFrozenStart.Subscribe([this](AIEventManager*, float) { Play("freeze"); }));
}

void PropsSounds::OnDisable() { subs_.clear(); }

}  // namespace Corvane
