/*
 * Turns ad records into one-line text and supplies the do-nothing SDK that MakeFallback returns.
 * It also registers a callback that clears the current SDK on reset.
 */
#include "platform/standins/AdsSdk.h"

#include "platform/core/ResetRegistry.h"

namespace Engine {

std::string AdInfo::ToString() const {
    return "AdInfo{adUnit=" + adUnit + ", adNetwork=" + adNetwork + ", instanceName=" + instanceName + "}";
}

std::string AdError::ToString() const { return "AdError{code=" + std::to_string(code) + ", " + description + "}"; }

std::string AdPlacement::ToString() const {
    return "AdPlacement{" + placementName + ", reward=" + std::to_string(rewardAmount) + " " + rewardName + "}";
}

namespace {

// Stands in when no SDK was set up: nothing initialises and no ad is ever there.
class InertAdsSdk final : public AdsSdk {
public:
    void ValidateIntegration() override {}
    // Raises no event, so code waiting for onSdkInitializationCompleted is not called while this
    // SDK is in use.
    void Init(const std::string&) override {}
    void OnApplicationPause(bool) override {}
    bool IsRewardedVideoAvailable() override { return false; }
    void ShowRewardedVideo() override {}
    void LoadRewardedVideo() override {}
    bool IsInterstitialReady() override { return false; }
    void ShowInterstitial() override {}
    void LoadInterstitial() override {}
};

}  // namespace

std::unique_ptr<AdsSdk> AdsSdk::MakeFallback() { return std::make_unique<InertAdsSdk>(); }

namespace {
// The constant exists for its initialiser: Add runs during static initialisation, without any
// explicit call from elsewhere.
[[maybe_unused]] const bool kAdsSdkResetRegistered = ResetRegistry::Add("AdsSdk", [] { AdsSdk::SetCurrent(nullptr); });
}  // namespace

}  // namespace Engine
