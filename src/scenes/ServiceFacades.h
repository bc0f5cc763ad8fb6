#pragma once
#include "platform/GameObject.h"

namespace Corvane {

class AdsController;

// Scene data for the ads facade: a scene that offers ads calls AddAdsFacade on one of its
// objects. With --ads none no scene gets a facade, so both ad flows succeed at once.
void SetAdsFacadesEnabled(bool enabled);
bool AdsFacadesEnabled();
AdsController* AddAdsFacade(Engine::GameObject* holder);

// The first scene starts analytics with this.
void AddAnalyticsStarter(Engine::GameObject* holder);

}  // namespace Corvane
