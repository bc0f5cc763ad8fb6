/*
 * Plays one named sound list for each of four GameManager block events, and also vibrates on a
 * line clear.
 */
#include "scenes/BlockSounds.h"

#include "block/GameManager.h"
#include "services/AudioManager.h"

namespace Corvane {

void BlockSounds::OnEnable() {
    auto play = [this](const char* list) {
        if (audioManager) audioManager->PlayList(list);
    };
    subscriptions_.push_back(GameManager::OnBlockPickUp.Subscribe([play] { play("BlockPickUp"); }));
    subscriptions_.push_back(GameManager::OnBlockDrop.Subscribe([play] { play("BlockDrop"); }));
    subscriptions_.push_back(GameManager::OnLinesClear.Subscribe([this, play](int) {
        play("BlockLineClear");
        if (audioManager) audioManager->Vibrate();
    }));
    subscriptions_.push_back(GameManager::OnBlockGameOver.Subscribe([play] { play("BlockGameOver"); }));
}

// Emptying the list lets OnEnable fill it afresh, so enabling again does not add a second set of
// handles.
void BlockSounds::OnDisable() { subscriptions_.clear(); }

}  // namespace Corvane
