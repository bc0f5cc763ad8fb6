#pragma once
#include <memory>
#include <string>
#include <utility>

#include "platform/core/Event.h"
#include "platform/core/ServiceSlot.h"

namespace Engine {

// What the ad network tells about one ad; only ever written into debug lines.
struct AdInfo {
    std::string adUnit;
    std::string adNetwork;
    std::string instanceName;
    std::string ToString() const;
};

struct AdError {
    int code = 0;
    std::string description;
    std::string ToString() const;
};

// The rewarded placement and what it pays.
struct AdPlacement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
    std::string ToString() const;
};

// The ad-mediation client: rewarded video and interstitial ads. Every event is raised on the
// main thread. One SDK is current per process; the game reaches it through Current().
class AdsSdk : public SwappableService<AdsSdk> {
public:
    virtual ~AdsSdk() = default;

    // Self-check of the integration; logs what it finds.
    virtual void ValidateIntegration() = 0;
    virtual void Init(const std::string& appKey) = 0;
    virtual void OnApplicationPause(bool paused) = 0;

    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual void LoadRewardedVideo() = 0;

    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void LoadInterstitial() = 0;

    Event<> onSdkInitializationCompleted;

    Event<const AdInfo&> onRewardedVideoAdOpened;
    Event<const AdInfo&> onRewardedVideoAdClosed;
    Event<const AdInfo&> onRewardedVideoAdAvailable;
    Event<> onRewardedVideoAdUnavailable;
    Event<const AdError&, const AdInfo&> onRewardedVideoAdShowFailed;
    Event<const AdPlacement&, const AdInfo&> onRewardedVideoAdRewarded;
    Event<const AdPlacement&, const AdInfo&> onRewardedVideoAdClicked;

    Event<const AdInfo&> onInterstitialAdReady;
    Event<const AdError&> onInterstitialAdLoadFailed;
    Event<const AdInfo&> onInterstitialAdOpened;
    Event<const AdInfo&> onInterstitialAdClicked;
    Event<const AdInfo&> onInterstitialAdShowSucceeded;
    Event<const AdError&, const AdInfo&> onInterstitialAdShowFailed;
    Event<const AdInfo&> onInterstitialAdClosed;

    // The stand-in used until an SDK is set (Current, SetCurrent, Install come with the slot).
    static std::unique_ptr<AdsSdk> MakeFallback();
};

}  // namespace Engine
