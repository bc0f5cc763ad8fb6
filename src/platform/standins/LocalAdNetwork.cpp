/*
 * Simulates an ad network on its own clock. Starting up, loading, showing and the ad's reports
 * raise no events themselves: they queue actions through After, and Tick runs these once clock_
 * has reached their time. A hidden driver object feeds Tick and is made again on demand if it was
 * destroyed. Nothing loads until FinishInit has run, and showing_ holds the one ad on screen from
 * the show call until ReportAdClosed or ForgetShownAd empties it.
 */
#include "platform/standins/LocalAdNetwork.h"

#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Network.h"
#include "platform/standins/SampleAdOverlay.h"
#include "platform/core/Time.h"

namespace Engine {

namespace {
const char* ModeName(LocalAdMode mode) {
    switch (mode) {
        case LocalAdMode::Local: return "local";
        case LocalAdMode::NoFill: return "nofill";
        case LocalAdMode::Failing: return "failing";
    }
    return "local";
}
}  // namespace

void LocalAdNetworkDriver::Update() {
    // Unscaled time, because the sample ad sets Time::timeScale to 0 and loads would otherwise
    // stand still beneath it.
    if (network) network->Tick(Time::unscaledDeltaTime);
}

void LocalAdNetworkDriver::OnDestroy() {
    if (network && network->driver_ == this) network->driver_ = nullptr;
}

LocalAdNetwork::LocalAdNetwork(LocalAdMode mode, Timing timing) : mode_(mode), timing_(timing) {
    presenter = [](LocalAdNetwork& network, const SampleAdRequest& request) { SampleAdOverlay::Show(network, request); };
}

LocalAdNetwork::~LocalAdNetwork() {
    // The overlay and the driver both hold raw pointers to this network, so each is cut loose
    // before the object goes. Actions still queued are dropped without running.
    SampleAdOverlay::Detach(this);
    if (driver_) {
        driver_->network = nullptr;
        Destroy(driver_->gameObject());
    }
}

void LocalAdNetwork::EnsureDriver() {
    if (driver_) return;
    auto* object = GameObject::Create("LocalAdNetwork");
    DontDestroyOnLoad(object);
    driver_ = object->AddComponent<LocalAdNetworkDriver>();
    driver_->network = this;
}

// Work may be waiting from before the driver object went (a world reset); bring the clock back.
void LocalAdNetwork::Wake() {
    if (!pending_.empty()) EnsureDriver();
}

void LocalAdNetwork::After(float seconds, std::function<void()> action) {
    EnsureDriver();
    pending_.push_back({clock_ + seconds, std::move(action)});
}

void LocalAdNetwork::Tick(float deltaTime) {
    // Pausing stops the clock, not the queue: an action queued with a delay of 0 at clock 10 is
    // due at 10 and still runs on the next tick, while a load due at 11.5 waits.
    if (!paused_) clock_ += deltaTime;
    // Run what is due in order; actions may queue more, which wait for a later tick.
    std::vector<Pending> due;
    // Due actions move to a separate list first, because running one may call After and grow
    // pending_ during the walk. The 1e-6 absorbs rounding in the summed clock.
    std::erase_if(pending_, [&](Pending& p) {
        if (p.at > clock_ + 1e-6) return false;
        due.push_back(std::move(p));
        return true;
    });
    for (auto& p : due) p.action();
}

bool LocalAdNetwork::CanFill() const { return mode_ != LocalAdMode::NoFill && Network::IsReachable(); }

// served_ rises only when an ad is shown, so the first ad is "sample-1" and a refused show does
// not use up its number.
AdInfo LocalAdNetwork::MakeInfo(bool rewarded) const {
    return AdInfo{rewarded ? "rewarded_video" : "interstitial", "glimmerloom-sample",
                  "sample-" + std::to_string(served_ + 1)};
}

void LocalAdNetwork::ValidateIntegration() {
    Log::Info(std::string("LocalAdNetwork: integration checked, simulated network in mode '") + ModeName(mode_) +
              "', network " + (Network::IsReachable() ? "reachable" : "unreachable"));
}

void LocalAdNetwork::Init(const std::string& appKey) {
    Wake();
    if (initialising_ || initialised_) return;
    if (appKey.empty()) {
        Log::Error("LocalAdNetwork: no application key is set; ads stay off");
        return;
    }
    if (!Network::IsReachable()) {
        Log::Info("LocalAdNetwork: the ad network cannot be reached; initialisation waits for the next try");
        return;
    }
    initialising_ = true;
    After(timing_.initSeconds, [this] { FinishInit(); });
}

void LocalAdNetwork::FinishInit() {
    initialising_ = false;
    // Set before the event is raised, so a handler that loads an ad gets past the initialised_
    // guards.
    initialised_ = true;
    onSdkInitializationCompleted.Raise();
    // Rewarded videos load by themselves, as with the real mediation clients.
    LoadRewardedVideo();
    if (std::exchange(interstitialWanted_, false)) LoadInterstitial();
}

void LocalAdNetwork::OnApplicationPause(bool paused) {
    Wake();
    paused_ = paused;
}

void LocalAdNetwork::SetRewardedAvailable(bool available) {
    rewardedAvailable_ = available;
    // rewardedReported_ starts empty, so even a first result of false is reported; a second false
    // in a row is silent.
    if (rewardedReported_ == available) return;  // only changes are reported
    rewardedReported_ = available;
    if (available)
        onRewardedVideoAdAvailable.Raise(MakeInfo(true));
    else
        onRewardedVideoAdUnavailable.Raise();
}

void LocalAdNetwork::LoadRewardedVideo() {
    Wake();
    if (!initialised_ || rewardedLoading_ || rewardedAvailable_ || showing_) return;
    rewardedLoading_ = true;
    // This answer only picks the delay, 1.5 or 5 seconds by default. CanFill is asked again when
    // the delay is over, so a network lost in between makes the video unavailable.
    bool fill = CanFill();
    After(fill ? timing_.loadSeconds : timing_.failedLoadSeconds, [this] {
        rewardedLoading_ = false;
        SetRewardedAvailable(CanFill());
    });
}

void LocalAdNetwork::LoadInterstitial() {
    Wake();
    if (!initialised_) {
        interstitialWanted_ = true;
        return;
    }
    if (interstitialLoading_ || interstitialReady_) return;
    interstitialLoading_ = true;
    bool fill = CanFill();
    After(fill ? timing_.loadSeconds : timing_.failedLoadSeconds, [this] {
        interstitialLoading_ = false;
        if (!CanFill()) {
            onInterstitialAdLoadFailed.Raise(
                AdError{Network::IsReachable() ? 509 : 520, Network::IsReachable() ? "no ads to show" : "no internet"});
            return;
        }
        interstitialReady_ = true;
        onInterstitialAdReady.Raise(MakeInfo(false));
    });
}

void LocalAdNetwork::ShowRewardedVideo() {
    AdInfo info = MakeInfo(true);
    if (!rewardedAvailable_ || showing_ || mode_ == LocalAdMode::Failing || !presenter) {
        After(0, [this, info] {
            onRewardedVideoAdShowFailed.Raise(AdError{1022, "the rewarded video could not be shown"}, info);
        });
        return;
    }
    SampleAdRequest request{true, timing_.rewardedCountdown, info};
    // Set before the presenter runs, since the ad's reports are ignored while showing_ is empty.
    showing_ = request;
    ++served_;
    presenter(*this, request);
    After(0, [this, info] { onRewardedVideoAdOpened.Raise(info); });
}

void LocalAdNetwork::ShowInterstitial() {
    AdInfo info = MakeInfo(false);
    if (!interstitialReady_ || showing_ || mode_ == LocalAdMode::Failing || !presenter) {
        After(0, [this, info] {
            onInterstitialAdShowFailed.Raise(AdError{1036, "the interstitial could not be shown"}, info);
        });
        return;
    }
    // Used up at show time, so the next interstitial can load while this one is still on screen.
    interstitialReady_ = false;
    SampleAdRequest request{false, timing_.interstitialCountdown, info};
    showing_ = request;
    ++served_;
    presenter(*this, request);
    After(0, [this, info] {
        onInterstitialAdOpened.Raise(info);
        onInterstitialAdShowSucceeded.Raise(info);
    });
}

void LocalAdNetwork::ReportAdClicked() {
    if (!showing_) return;
    AdInfo info = showing_->info;
    if (showing_->rewarded)
        After(0, [this, info] { onRewardedVideoAdClicked.Raise(AdPlacement{"DefaultRewardedVideo", "props", 1}, info); });
    else
        After(0, [this, info] { onInterstitialAdClicked.Raise(info); });
}

void LocalAdNetwork::ReportAdClosed(bool watchedToEnd) {
    if (!showing_) return;
    // Emptying showing_ first makes a second report do nothing; the copy keeps the info for the
    // queued events.
    SampleAdRequest shown = *std::exchange(showing_, std::nullopt);
    AdInfo info = shown.info;
    if (!shown.rewarded) {
        After(0, [this, info] { onInterstitialAdClosed.Raise(info); });
        return;
    }
    After(0, [this, info, watchedToEnd] {
        // The reward is raised before the close, so a close handler can already tell whether it
        // was earned.
        if (watchedToEnd) onRewardedVideoAdRewarded.Raise(AdPlacement{"DefaultRewardedVideo", "props", 1}, info);
        onRewardedVideoAdClosed.Raise(info);
        SetRewardedAvailable(false);  // the video is used up; the facade asks for the next one
    });
}

}  // namespace Engine
