#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/standins/AdsSdk.h"
#include "platform/core/GameObject.h"

namespace Engine {

class LocalAdNetwork;

// How the simulated network behaves (--ads local | nofill | failing; --offline is Network's).
enum class LocalAdMode { Local, NoFill, Failing };

// One sample ad to put on screen. The presenter reports back through the network.
struct SampleAdRequest {
    bool rewarded = false;
    float countdownSeconds = 0;  // the close button (and the reward) come after this
    AdInfo info;
};

// Keeps the simulated network's clock running: a hidden object that survives scene loads.
class LocalAdNetworkDriver : public Component {
public:
    LocalAdNetwork* network = nullptr;
    void Update() override;
    void OnDestroy() override;
};

// A desktop stand-in for the ad-mediation SDK. Rewarded videos and interstitials load after a
// short delay of game time and are shown as a full-screen sample ad; every event is raised from
// the frame loop, never from inside the call that caused it.
class LocalAdNetwork : public AdsSdk {
public:
    struct Timing {
        float initSeconds = 0.5f;
        float loadSeconds = 1.5f;
        float failedLoadSeconds = 5;  // a no-fill answer takes longer, so the retries stay slow
        float rewardedCountdown = 5;
        float interstitialCountdown = 3;
    };

    explicit LocalAdNetwork(LocalAdMode mode, Timing timing);
    explicit LocalAdNetwork(LocalAdMode mode = LocalAdMode::Local) : LocalAdNetwork(mode, Timing{}) {}
    ~LocalAdNetwork() override;

    void ValidateIntegration() override;
    void Init(const std::string& appKey) override;
    void OnApplicationPause(bool paused) override;
    bool IsRewardedVideoAvailable() override { return rewardedAvailable_; }
    void ShowRewardedVideo() override;
    void LoadRewardedVideo() override;
    bool IsInterstitialReady() override { return interstitialReady_; }
    void ShowInterstitial() override;
    void LoadInterstitial() override;

    // Puts a sample ad on screen; the default draws SampleAdOverlay. Tests may replace it.
    std::function<void(LocalAdNetwork&, const SampleAdRequest&)> presenter;

    // What the sample ad on screen reports.
    void ReportAdClicked();
    void ReportAdClosed(bool watchedToEnd);
    // The ad vanished without a close (the world was torn down): nothing is raised.
    void ForgetShownAd() { showing_.reset(); }

    bool IsInitialised() const { return initialised_; }
    bool IsShowing() const { return showing_.has_value(); }
    bool IsPaused() const { return paused_; }
    LocalAdMode mode() const { return mode_; }
    const Timing& timing() const { return timing_; }

    // Runs what is due; the driver calls it once per frame.
    void Tick(float deltaTime);

private:
    friend class LocalAdNetworkDriver;
    struct Pending {
        double at;
        std::function<void()> action;
    };
    void After(float seconds, std::function<void()> action);
    void EnsureDriver();
    void Wake();
    void SetRewardedAvailable(bool available);
    void FinishInit();
    bool CanFill() const;
    AdInfo MakeInfo(bool rewarded) const;

    LocalAdMode mode_;
    Timing timing_;
    double clock_ = 0;
    std::vector<Pending> pending_;
    LocalAdNetworkDriver* driver_ = nullptr;

    bool initialising_ = false;
    bool initialised_ = false;
    bool paused_ = false;
    bool rewardedAvailable_ = false;
    std::optional<bool> rewardedReported_;
    bool rewardedLoading_ = false;
    bool interstitialReady_ = false;
    bool interstitialLoading_ = false;
    bool interstitialWanted_ = false;  // asked for before initialisation finished
    std::optional<SampleAdRequest> showing_;
    int served_ = 0;
};

}  // namespace Engine
