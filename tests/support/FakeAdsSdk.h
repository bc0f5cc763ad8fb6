#pragma once
#include <string>
#include <vector>

#include "platform/standins/AdsSdk.h"

namespace Testing {

// A scripted ad SDK: availability is set by the test, every call is recorded by name, and the
// test raises the SDK's events itself (sdk.onRewardedVideoAdRewarded.Raise(...)).
class FakeAdsSdk : public Engine::AdsSdk {
public:
    void ValidateIntegration() override { calls.push_back("ValidateIntegration"); }
    void Init(const std::string& appKey) override {
        calls.push_back("Init");
        initKeys.push_back(appKey);
    }
    void OnApplicationPause(bool paused) override {
        calls.push_back(paused ? "Pause(true)" : "Pause(false)");
    }
    bool IsRewardedVideoAvailable() override { return rewardedAvailable; }
    void ShowRewardedVideo() override { calls.push_back("ShowRewardedVideo"); }
    void LoadRewardedVideo() override { calls.push_back("LoadRewardedVideo"); }
    bool IsInterstitialReady() override { return interstitialReady; }
    void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
    void LoadInterstitial() override { calls.push_back("LoadInterstitial"); }

    int Count(const std::string& call) const {
        int n = 0;
        for (auto& c : calls) n += c == call ? 1 : 0;
        return n;
    }

    bool rewardedAvailable = false;
    bool interstitialReady = false;
    std::vector<std::string> calls;
    std::vector<std::string> initKeys;
};

}  // namespace Testing
