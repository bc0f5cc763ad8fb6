#pragma once
#include "platform/core/GameObject.h"
#include "platform/standins/LocalAdNetwork.h"
#include "platform/core/StateDump.h"

namespace Engine {

namespace UI {
class Button;
class Image;
class Text;
}  // namespace UI

// The simulated network's full-screen sample ad: clearly labelled, a countdown, then a close
// button. A rewarded video can be skipped early, without the reward. While it is up it takes
// every press (nothing beneath it is touched) and game time stands still, as on a phone where
// the ad covers the paused game.
class SampleAdOverlay : public Component, public IStateWriter {
public:
    static SampleAdOverlay* Show(LocalAdNetwork& network, const SampleAdRequest& request);
    // The ad on screen, or null.
    static SampleAdOverlay* Current();
    // The network is going away: the ad on screen no longer reports to it.
    static void Detach(const LocalAdNetwork* network);

    bool rewarded() const { return request_.rewarded; }
    float remainingSeconds() const;
    bool CanClose() const { return elapsed_ >= request_.countdownSeconds; }
    // The close button (after the countdown) or the skip button (rewarded, before it).
    void Close();
    // The back key: whichever of those two buttons is shown; during an interstitial's countdown
    // nothing (the ad stays up).
    void Back();

    void Update() override;
    void OnDestroy() override;
    // "sampleAd": {"rewarded", "remaining", "canClose"}
    void WriteState(nlohmann::json& root) const override;

private:
    void Build();
    void Refresh();

    LocalAdNetwork* network_ = nullptr;
    SampleAdRequest request_;
    float elapsed_ = 0;
    bool closed_ = false;
    float savedTimeScale_ = 1;
    UI::Text* countdownText_ = nullptr;
    UI::Image* progressFill_ = nullptr;
    GameObject* closeButton_ = nullptr;
    GameObject* skipButton_ = nullptr;
};

}  // namespace Engine
