#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/standins/AdsSdk.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"

namespace Corvane {

// The game's single door to the ad SDK: a rewarded video that refills a prop, and an
// interstitial before a new game. Each scene that offers ads holds one; the pacing and the
// initialisation state are class-wide and outlive the scene.
class AdsController : public Engine::Component {
public:
    using SuccessCallback = std::function<void()>;
    using FailureCallback = std::function<void(const std::string&)>;

    // The facade of the current scene, or null once that scene's facade is gone.
    static AdsController* Instance();

    // Application key handed to the SDK: the build setting, overridden by $GLIMMERLOOM_ADS_APP_KEY.
    static const std::string KEY_APP_KEY;
    static constexpr int64_t propsMinIntervalTime = 5;  // seconds between accepted rewarded requests
    static bool isInit;
    static int64_t lastRewardedTime;  // Unix seconds of the last accepted rewarded request

    static constexpr const char* kPropsBuildingMessage = "props building\ntry a moment later";
    static constexpr const char* kNetworkErrorMessage = "network error. please check network.";
    static constexpr const char* kAdOnTheWayMessage = "ad is on the way.please try later";
    // An empty prop button in a scene without ads (--ads none): no video can refill it.
    static constexpr const char* kNoAdsMessage = "No ads in this game: props cannot be refilled";

    SuccessCallback OnRewardCallback;
    FailureCallback OnRewardFailureCallback;
    SuccessCallback OnInterstitialSuccessCallback;
    FailureCallback OnInterstitialFailureCallback;

    // Without a facade the reward is granted at once.
    static void ShowRewardedAds(SuccessCallback rewardCallback, FailureCallback failureCallback);
    // Success means "go on with the game"; without a facade, or without a ready ad, it comes at once.
    static void ShowIntertitialAds(SuccessCallback intertitialSuccessCallback, FailureCallback intertitialFailureCallback);

    void Init();
    // Each runs the pending callback of its kind once and forgets it.
    void NotifyRewardSuccess();
    void NotifyRewardFailure(const std::string& message);
    void NotifyInterstitialSuccess();
    void NotifyInterstitialFailure(const std::string& message);

    void SdkInitializationCompletedEvent();
    void ReardedVideoOnAdOpenedEvent(const Engine::AdInfo& adInfo);
    void ReardedVideoOnAdClosedEvent(const Engine::AdInfo& adInfo);
    void ReardedVideoOnAdAvailable(const Engine::AdInfo& adInfo);
    void ReardedVideoOnAdUnavailable();
    void ReardedVideoOnAdShowFailedEvent(const Engine::AdError& error, const Engine::AdInfo& adInfo);
    void ReardedVideoOnAdRewardedEvent(const Engine::AdPlacement& placement, const Engine::AdInfo& adInfo);
    void ReardedVideoOnAdClickedEvent(const Engine::AdPlacement& placement, const Engine::AdInfo& adInfo);
    void InterstitialOnAdReadyEvent(const Engine::AdInfo& adInfo);
    void InterstitialOnAdLoadFailed(const Engine::AdError& error);
    void InterstitialOnAdOpenedEvent(const Engine::AdInfo& adInfo);
    void InterstitialOnAdClickedEvent(const Engine::AdInfo& adInfo);
    void InterstitialOnAdShowSucceededEvent(const Engine::AdInfo& adInfo);
    void InterstitialOnAdShowFailedEvent(const Engine::AdError& error, const Engine::AdInfo& adInfo);
    void InterstitialOnAdClosedEvent(const Engine::AdInfo& adInfo);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Forgets the class-wide state (tests start a fresh "process").
    static void ResetForTests();

private:
    void ShowRewardedAdsInternal(SuccessCallback rewardCallback, FailureCallback failureCallback);
    void ShowIntertitialAdsInternal(SuccessCallback intertitialSuccessCallback,
                                    FailureCallback intertitialFailureCallback);

    static AdsController* instance_;
    std::vector<Engine::Subscription> subscriptions_;
};

}  // namespace Corvane
