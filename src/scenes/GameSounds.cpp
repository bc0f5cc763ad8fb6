/*
 * Connects game events to sounds on one AudioManager. Each handler picks its sound when the event
 * fires, mostly a list from the manager's sound collection, and each subscription handle goes into
 * the caller's vector, which decides how long the wiring is kept.
 */
#include "scenes/GameSounds.h"

#include "board/BaseLevelGrid.h"
#include "classic/GlimmerManager.h"
#include "classic/PraiseSpawnerManager.h"
#include "content/PriaseSO.h"
#include "content/SoundSO.h"
#include "gem/AIEventManager.h"
#include "gem/GemActionAI.h"
#include "shell/PauseDialogUI.h"
#include "shell/TimeRushLockUI.h"

namespace Corvane {

// Handles are only appended, so a second call with the same vector adds a second set. The handlers
// keep a reference to audio, which must outlive them.
void WireGameSounds(AudioManager& audio, std::vector<Engine::Subscription>& out) {
    // The member pointer names a list and the collection is looked up at each event, so one
    // assigned or swapped after wiring is still used. With no collection the result is the empty
    // list, static so that the returned reference stays valid.
    auto list = [&audio](SoundList SoundCollectionSO::*member) -> const SoundList& {
        static const SoundList empty;
        return audio._soundCollectionSO ? audio._soundCollectionSO->*member : empty;
    };
    out.push_back(BaseLevelGrid::OnAnyGemDestory.Subscribe(
        [&audio, list] { audio.PlayRandomSound(list(&SoundCollectionSO::GemGridDestory)); }));
    out.push_back(BaseLevelGrid::OnGemBulkDestory.Subscribe([&audio, list](int count) {
        if (count > 0) audio.PlayAndVibrate(list(&SoundCollectionSO::GemGridBulkDestory));  // removing nothing is silent
    }));
    out.push_back(GlimmerManager::OnMissionComplete.Subscribe(
        [&audio, list] { audio.PlayRandomSound(list(&SoundCollectionSO::StageClear)); }));
    // Praise brings its own sound instead of using a list from the collection.
    out.push_back(PraiseSpawnerManager::OnPriase.Subscribe([&audio](const PriaseSO* praise) {
        if (praise) audio.SoundToPlay(praise->soundSO);
    }));
    out.push_back(GameOverUI::OnScoreBeep.Subscribe([&audio, list] { audio.PlayRandomSound(list(&SoundCollectionSO::ScoreBeep)); }));
    // A best score swaps the game-over sound for the level-up one.
    out.push_back(GameOverUI::OnGameOverNotify.Subscribe([&audio, list](bool isBestScore) {
        audio.PlayRandomSound(list(isBestScore ? &SoundCollectionSO::LevelUp : &SoundCollectionSO::GameOver));
    }));
    out.push_back(AIEventManager::OnLevelUp.Subscribe(
        [&audio, list](const AIEventManager::OnLevelUpEventArgs&) { audio.PlayRandomSound(list(&SoundCollectionSO::LevelUp)); }));
    out.push_back(AIEventManager::OnUIAction.Subscribe([&audio, list] { audio.PlayAndVibrate(list(&SoundCollectionSO::UIAction)); }));
    // Rewards and congratulations share the level-up list but also vibrate, which the level-up
    // event itself does not.
    out.push_back(AIEventManager::OnReward.Subscribe([&audio, list] { audio.PlayAndVibrate(list(&SoundCollectionSO::LevelUp)); }));
    out.push_back(CongratulationDialogUI::OnShowCongratulation.Subscribe(
        [&audio, list] { audio.PlayAndVibrate(list(&SoundCollectionSO::LevelUp)); }));
    // A tap the game turns down (a lone gem, the pause button while refused) answers softly.
    out.push_back(GemTurnCycle::OnTapRefused.Subscribe([&audio] { audio.PlayList("Refuse"); }));
    out.push_back(PauseDialogUI::OnShowRefused.Subscribe([&audio] { audio.PlayList("Refuse"); }));
}

}  // namespace Corvane
