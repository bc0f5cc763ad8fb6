/*
 * Stands between the game and the ad SDK. The static Show functions pass a request to the live
 * facade, which stores the caller's callbacks and then either answers at once or starts an ad. In
 * the second case the SDK's events bring the outcome later, and the handlers run the stored
 * callback. A scene without a facade gets the success callback straight away. The initialised flag
 * and the time of the last rewarded request are static, so they outlast a single facade.
 */
#include "services/AdsController.h"

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/core/Network.h"
#include "platform/core/ResetRegistry.h"
#include "services/TimeUtils.h"

#ifndef GLIMMER_ADS_APP_KEY
#define GLIMMER_ADS_APP_KEY ""
#endif
#ifndef GLIMMER_VERSION
#define GLIMMER_VERSION "unknown"
#endif

namespace Corvane {

namespace {
// The constant exists for its initialiser, which registers the reset before main starts using the
// class.
[[maybe_unused]] const bool kAdsControllerResetRegistered = Engine::ResetRegistry::Add("AdsController", [] { AdsController::ResetForTests(); });
}  // namespace

using Engine::AdError;
using Engine::AdInfo;
using Engine::AdPlacement;
using Engine::AdsSdk;
using Engine::Log;

namespace {
std::string AppKeySetting() {
    // A non-empty environment variable wins over the compiled-in key; an empty one counts as not
    // set.
    if (const char* env = std::getenv("GLIMMERLOOM_ADS_APP_KEY"); env && *env) return env;
    return GLIMMER_ADS_APP_KEY;
}
}  // namespace

// This is read once during static initialisation, so a later change to the environment has no
// effect.
const std::string AdsController::KEY_APP_KEY = AppKeySetting();
bool AdsController::isInit = false;
int64_t AdsController::lastRewardedTime = 0;
AdsController* AdsController::instance_ = nullptr;

AdsController* AdsController::Instance() {
    // A facade can be marked destroyed while the pointer is still set, so both are checked and
    // callers see null in either case.
    return instance_ && !instance_->IsDestroyed() ? instance_ : nullptr;
}

// This only forgets the facade; it does not destroy it or drop its subscriptions.
void AdsController::ResetForTests() {
    isInit = false;
    lastRewardedTime = 0;
    instance_ = nullptr;
}

// The facade that woke last is the one in use.
void AdsController::Awake() { instance_ = this; }

// Another facade may have taken the slot in its own Awake before this one goes. The comparison
// keeps the old one from clearing the new one's entry.
void AdsController::OnDestroy() {
    // The scene that held this facade is going; from now on the game has no facade.
    if (instance_ == this) instance_ = nullptr;
}

void AdsController::OnEnable() {
    AdsSdk& sdk = AdsSdk::Current();
    // Starting from an empty list keeps a repeated enable from handling each event twice.
    subscriptions_.clear();
    subscriptions_.push_back(sdk.onSdkInitializationCompleted.Subscribe([this] { SdkInitializationCompletedEvent(); }));
    subscriptions_.push_back(
        sdk.onRewardedVideoAdOpened.Subscribe([this](const AdInfo& i) { ReardedVideoOnAdOpenedEvent(i); }));
    subscriptions_.push_back(
        sdk.onRewardedVideoAdClosed.Subscribe([this](const AdInfo& i) { ReardedVideoOnAdClosedEvent(i); }));
    subscriptions_.push_back(
        sdk.onRewardedVideoAdAvailable.Subscribe([this](const AdInfo& i) { ReardedVideoOnAdAvailable(i); }));
    subscriptions_.push_back(sdk.onRewardedVideoAdUnavailable.Subscribe([this] { ReardedVideoOnAdUnavailable(); }));
    subscriptions_.push_back(sdk.onRewardedVideoAdShowFailed.Subscribe(
        [this](const AdError& e, const AdInfo& i) { ReardedVideoOnAdShowFailedEvent(e, i); }));
    subscriptions_.push_back(sdk.onRewardedVideoAdRewarded.Subscribe(
        [this](const AdPlacement& p, const AdInfo& i) { ReardedVideoOnAdRewardedEvent(p, i); }));
    subscriptions_.push_back(sdk.onRewardedVideoAdClicked.Subscribe(
        [this](const AdPlacement& p, const AdInfo& i) { ReardedVideoOnAdClickedEvent(p, i); }));
    subscriptions_.push_back(
        sdk.onInterstitialAdReady.Subscribe([this](const AdInfo& i) { InterstitialOnAdReadyEvent(i); }));
    subscriptions_.push_back(
        sdk.onInterstitialAdLoadFailed.Subscribe([this](const AdError& e) { InterstitialOnAdLoadFailed(e); }));
    subscriptions_.push_back(
        sdk.onInterstitialAdOpened.Subscribe([this](const AdInfo& i) { InterstitialOnAdOpenedEvent(i); }));
    subscriptions_.push_back(
        sdk.onInterstitialAdClicked.Subscribe([this](const AdInfo& i) { InterstitialOnAdClickedEvent(i); }));
    subscriptions_.push_back(sdk.onInterstitialAdShowSucceeded.Subscribe(
        [this](const AdInfo& i) { InterstitialOnAdShowSucceededEvent(i); }));
    subscriptions_.push_back(sdk.onInterstitialAdShowFailed.Subscribe(
        [this](const AdError& e, const AdInfo& i) { InterstitialOnAdShowFailedEvent(e, i); }));
    subscriptions_.push_back(
        sdk.onInterstitialAdClosed.Subscribe([this](const AdInfo& i) { InterstitialOnAdClosedEvent(i); }));
}

// The handlers capture a bare this, so their handles are dropped as soon as the component is
// disabled. SDK events that arrive while it is disabled do not reach it.
void AdsController::OnDisable() { subscriptions_.clear(); }

// Starting the SDK does not set isInit; that waits for the completion event. Until then
// OnApplicationPause still sees false and calls this again.
void AdsController::Init() {
    Log::Info("AdsController: Init");
    AdsSdk& sdk = AdsSdk::Current();
    sdk.ValidateIntegration();
    // The version is joined to the text by the compiler, so GLIMMER_VERSION has to be a string
    // literal.
    Log::Info("AdsController: engine version " GLIMMER_VERSION);
    Log::Info("AdsController: initialising the ad SDK");
    sdk.Init(KEY_APP_KEY);  // the key itself is never written to the log
}

void AdsController::OnApplicationPause(bool paused) {
    // The SDK is started before it is told about the pause. This happens on a resume as well as on
    // a pause, whichever is reported first.
    if (!isInit) Init();
    Log::Info(std::string("AdsController: application paused = ") + (paused ? "true" : "false"));
    AdsSdk::Current().OnApplicationPause(paused);
}

// A callback is taken out before it runs, so a callback that starts a new flow keeps the new one.
void AdsController::NotifyRewardSuccess() {
    // The exchange leaves null behind, so a second notification for the same request does nothing,
    // and a request made without a callback is fine too.
    if (auto callback = std::exchange(OnRewardCallback, nullptr)) callback();
}

void AdsController::NotifyRewardFailure(const std::string& message) {
    // Only the failure half of the pair is taken out. The success callback stays stored until the
    // next request replaces it.
    if (auto callback = std::exchange(OnRewardFailureCallback, nullptr)) callback(message);
}

void AdsController::NotifyInterstitialSuccess() {
    if (auto callback = std::exchange(OnInterstitialSuccessCallback, nullptr)) callback();
}

void AdsController::NotifyInterstitialFailure(const std::string& message) {
    if (auto callback = std::exchange(OnInterstitialFailureCallback, nullptr)) callback(message);
}

// Without a facade the reward callback runs inside this call, with no interval or network check,
// and the failure callback is not used. Callers must be ready for an answer before the function
// returns.
void AdsController::ShowRewardedAds(SuccessCallback rewardCallback, FailureCallback failureCallback) {
    if (AdsController* facade = Instance()) {
        facade->ShowRewardedAdsInternal(std::move(rewardCallback), std::move(failureCallback));
        return;
    }
    Log::Info("AdsController: no ads in this scene, reward granted");
    if (rewardCallback) rewardCallback();
}

void AdsController::ShowIntertitialAds(SuccessCallback intertitialSuccessCallback,
                                       FailureCallback intertitialFailureCallback) {
    if (AdsController* facade = Instance()) {
        facade->ShowIntertitialAdsInternal(std::move(intertitialSuccessCallback), std::move(intertitialFailureCallback));
        return;
    }
    Log::Info("AdsController: no ads in this scene, going on");
    if (intertitialSuccessCallback) intertitialSuccessCallback();
}

// The callbacks are stored first because the early exits below answer through them. Storing also
// replaces the callbacks of an earlier request that are still waiting.
void AdsController::ShowRewardedAdsInternal(SuccessCallback rewardCallback, FailureCallback failureCallback) {
    Log::Info("AdsController: rewarded video requested");
    OnRewardCallback = std::move(rewardCallback);
    OnRewardFailureCallback = std::move(failureCallback);

    int64_t now = TimeUtils::currentSeconds();
    // If the interval were 30 and the last accepted request came at 100, a request at 129 would be
    // refused and one at 130 would pass. A refused request does not move the stored time, so
    // repeated tapping does not lengthen the wait.
    if (now - lastRewardedTime < propsMinIntervalTime) {
        NotifyRewardFailure(kPropsBuildingMessage);
        return;
    }
    // The interval runs from the accepted request, not from the reward. A request that then finds
    // no network or no video has started it as well.
    lastRewardedTime = now;
    if (!Engine::Network::IsReachable()) {
        NotifyRewardFailure(kNetworkErrorMessage);
        return;
    }
    AdsSdk& sdk = AdsSdk::Current();
    if (sdk.IsRewardedVideoAvailable()) {
        // Nothing is reported here; the rewarded or show-failed event answers the request later.
        sdk.ShowRewardedVideo();
        return;
    }
    // The load serves a later request. This one is answered now, with the same message as a
    // request that came too early.
    sdk.LoadRewardedVideo();
    NotifyRewardFailure(kPropsBuildingMessage);
}

// An interstitial is no condition for going on, so having none ready counts as success. Of the
// exits here, only an unreachable network runs the failure callback.
void AdsController::ShowIntertitialAdsInternal(SuccessCallback intertitialSuccessCallback,
                                               FailureCallback intertitialFailureCallback) {
    Log::Info("AdsController: interstitial requested");
    OnInterstitialSuccessCallback = std::move(intertitialSuccessCallback);
    OnInterstitialFailureCallback = std::move(intertitialFailureCallback);

    if (!Engine::Network::IsReachable()) {
        NotifyInterstitialFailure(kNetworkErrorMessage);
        return;
    }
    AdsSdk& sdk = AdsSdk::Current();
    if (sdk.IsInterstitialReady()) {
        // The caller waits from here until the closed or show-failed event.
        sdk.ShowInterstitial();
        return;
    }
    Log::Info("AdsController: no interstitial ready, loading one and going on");
    // The load is requested before the callback runs, as the callback may lead straight into
    // another flow.
    sdk.LoadInterstitial();
    NotifyInterstitialSuccess();
}

void AdsController::SdkInitializationCompletedEvent() {
    Log::Info("AdsController: SDK initialisation completed");
    // This is the one place that sets the flag to true, which stops OnApplicationPause from
    // starting the SDK again.
    isInit = true;
    // Fetching an interstitial now gives the first request a chance to find one ready.
    AdsSdk::Current().LoadInterstitial();
}

void AdsController::ReardedVideoOnAdOpenedEvent(const AdInfo& adInfo) {
    Log::Info("AdsController: rewarded video opened " + adInfo.ToString());
}

// Closing is only logged, because the reward hangs on the rewarded event and not on the video's
// end.
void AdsController::ReardedVideoOnAdClosedEvent(const AdInfo& adInfo) {
    Log::Info("AdsController: rewarded video closed " + adInfo.ToString());
}

void AdsController::ReardedVideoOnAdAvailable(const AdInfo& adInfo) {
    Log::Info("AdsController: rewarded video available " + adInfo.ToString());
}

void AdsController::ReardedVideoOnAdUnavailable() {
    Log::Info("AdsController: rewarded video unavailable, loading one");
    AdsSdk::Current().LoadRewardedVideo();
}

void AdsController::ReardedVideoOnAdShowFailedEvent(const AdError& error, const AdInfo& adInfo) {
    Log::Info("AdsController: rewarded video show failed " + error.ToString() + " " + adInfo.ToString());
    // The video was available when asked for but could not be shown, so the waiting caller gets
    // its failure here.
    NotifyRewardFailure(kAdOnTheWayMessage);
}

// Of the SDK's events, this is the one that grants the reward.
void AdsController::ReardedVideoOnAdRewardedEvent(const AdPlacement& placement, const AdInfo& adInfo) {
    Log::Info("AdsController: rewarded video reward earned " + placement.ToString() + " " + adInfo.ToString());
    NotifyRewardSuccess();
}

void AdsController::ReardedVideoOnAdClickedEvent(const AdPlacement& placement, const AdInfo& adInfo) {
    Log::Info("AdsController: rewarded video clicked " + placement.ToString() + " " + adInfo.ToString());
}

void AdsController::InterstitialOnAdReadyEvent(const AdInfo& adInfo) {
    Log::Info("AdsController: interstitial ready " + adInfo.ToString());
}

void AdsController::InterstitialOnAdLoadFailed(const AdError& error) {
    Log::Info("AdsController: interstitial load failed " + error.ToString() + ", loading again");
    AdsSdk::Current().LoadInterstitial();
}

void AdsController::InterstitialOnAdOpenedEvent(const AdInfo& adInfo) {
    Log::Info("AdsController: interstitial opened " + adInfo.ToString());
}

void AdsController::InterstitialOnAdClickedEvent(const AdInfo& adInfo) {
    Log::Info("AdsController: interstitial clicked " + adInfo.ToString());
}

// The success callback does not run yet: the ad now covers the game, and the flow goes on when it
// closes.
void AdsController::InterstitialOnAdShowSucceededEvent(const AdInfo& adInfo) {
    Log::Info("AdsController: interstitial shown " + adInfo.ToString());
}

void AdsController::InterstitialOnAdShowFailedEvent(const AdError& error, const AdInfo& adInfo) {
    Log::Info("AdsController: interstitial show failed " + error.ToString() + " " + adInfo.ToString());
    // A failed show is reported as success, so the game goes on as if the ad had been closed; the
    // failure callback is not called.
    NotifyInterstitialSuccess();
}

void AdsController::InterstitialOnAdClosedEvent(const AdInfo& adInfo) {
    Log::Info("AdsController: interstitial closed " + adInfo.ToString());
    // The caller goes on first, then the next interstitial is requested so that one can be ready
    // for the following break. If the callback has already been taken, only the load takes place.
    NotifyInterstitialSuccess();
    AdsSdk::Current().LoadInterstitial();
}

}  // namespace Corvane
