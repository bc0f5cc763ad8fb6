#pragma once
#include "platform/core/GameObject.h"

namespace Corvane {

class AdsController;
class AudioManager;

// Scene data for the ads facade: a scene that offers ads calls AddAdsFacade on one of its
// objects. With --ads none no scene gets a facade, so both ad flows succeed at once.
void SetAdsFacadesEnabled(bool enabled);
bool AdsFacadesEnabled();
AdsController* AddAdsFacade(Engine::GameObject* holder);

// A scene that plays sound holds one audio manager, wired to the authored sound lists and the
// "music" and "sound" switches. Returns null (with an error line) when the content is not loaded.
AudioManager* AddAudioManager(Engine::GameObject* holder);

// --dev: the main menu shows the developer's shortcut into the time-rush mode.
void SetDebugMenuEnabled(bool enabled);
bool DebugMenuEnabled();

// The first scene starts analytics with this.
void AddAnalyticsStarter(Engine::GameObject* holder);

}  // namespace Corvane
