/*
 * Adds the ads, sound and analytics components to objects the scenes pass in, and keeps two
 * process-wide switches. The ads switch is read only while AddAdsFacade runs, so it has to be set
 * before a scene is built; changing it later leaves existing facades in place.
 */
#include "scenes/ServiceFacades.h"

#include "content/AssetDatabase.h"
#include "platform/core/Log.h"
#include "services/AdsController.h"
#include "services/AnalyticController.h"
#include "services/AudioManager.h"

namespace Corvane {

namespace {
bool g_adsFacades = true;
bool g_debugMenu = false;
}

void SetAdsFacadesEnabled(bool enabled) { g_adsFacades = enabled; }
bool AdsFacadesEnabled() { return g_adsFacades; }

AdsController* AddAdsFacade(Engine::GameObject* holder) {
    if (!g_adsFacades || !holder) return nullptr;
    return holder->AddComponent<AdsController>();
}

void SetDebugMenuEnabled(bool enabled) { g_debugMenu = enabled; }
bool DebugMenuEnabled() { return g_debugMenu; }

AudioManager* AddAudioManager(Engine::GameObject* holder) {
    if (!holder) return nullptr;
    // Checked before the component is added, since its fields point into the loaded database; a
    // failure leaves the holder without an audio manager.
    if (auto error = AssetDatabase::EnsureLoaded()) {
        Engine::Log::Error(*error);
        return nullptr;
    }
    const AssetDatabase& content = AssetDatabase::Instance();
    return holder->AddComponentWith<AudioManager>([&](AudioManager& a) {
        a._soundCollectionSO = &content.SoundCollection();
        a._musicSettingSO = content.FindSetting("music");
        a._sfxSettingsO = content.FindSetting("sound");
    });
}

void AddAnalyticsStarter(Engine::GameObject* holder) {
    if (holder) holder->AddComponent<AnalyticController>();
}

}  // namespace Corvane
