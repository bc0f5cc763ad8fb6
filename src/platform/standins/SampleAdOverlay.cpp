/*
 * Builds and runs the full-screen sample ad. Show freezes game time, builds the widgets and makes
 * the ad current; Update then adds up unscaled time in elapsed_, and Refresh derives the text, bar
 * and buttons from it. An ad ends either through Close, which reports to the network, or through
 * OnDestroy alone, which only makes the network forget it. Both put back the saved time scale, and
 * closed_ keeps that from happening twice.
 */
#include "platform/standins/SampleAdOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/UI.h"
#include "platform/core/UIWidgets.h"

namespace Engine {

namespace {

// Points to the ad on screen without owning it. Close and OnDestroy clear it only if it still
// points to their own ad, so an old ad that goes late does not wipe out its successor.
SampleAdOverlay* g_current = nullptr;

// A white rounded square, nine-sliced so it stretches to any box.
SpriteRef RoundedSprite() {
    static SpriteRef sprite = [] {
        constexpr int kSize = 48;
        constexpr float kRadius = 14;
        auto image = std::make_shared<Image>(kSize, kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // The pixel centre is clamped to the inner square from 14 to 34, and its distance
                // d from that point gives the alpha, with a soft edge one pixel wide. The corner
                // pixel (0, 0) has d of about 19.1, so alpha is 0; pixel (24, 0) has d 13.5, so
                // alpha is 1.
                float cx = std::clamp(x + 0.5f, kRadius, kSize - kRadius);
                float cy = std::clamp(y + 0.5f, kRadius, kSize - kRadius);
                float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                float alpha = std::clamp(kRadius - d + 0.5f, 0.f, 1.f);
                image->At(x, y) = Image::Pack(255, 255, 255, static_cast<uint8_t>(alpha * 255));
            }
        auto s = std::make_shared<Sprite>();
        s->name = "sample-ad-rounded";
        s->image = image;
        s->worldSize = {kSize, kSize};
        // Borders as wide as the radius keep the corners out of the stretched middle.
        for (float& b : s->border) b = kRadius;
        return SpriteRef(s);
    }();
    return sprite;
}

struct SampleCreative {
    const char* brand;
    const char* tagline;
    Color card;
    Color accent;
};

const SampleCreative kCreatives[] = {
    {"Lumen Tea", "Brew a brighter evening.", Color::Hex(0x6C4CF5), Color::Hex(0xFFD166)},
    {"Paper Kites Co.", "Hand-folded. Wind-tested.", Color::Hex(0x118A7E), Color::Hex(0xF6F7D4)},
    {"Orbit Socks", "Warm feet in any gravity.", Color::Hex(0xE4572E), Color::Hex(0xFFF1D0)},
};

GameObject* Element(const char* name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    return UI::Element(parent->gameObject(), name, anchor, position, size);
}

UI::Image* Box(GameObject* go, Color color, bool rounded) {
    return rounded ? UI::Panel(go, color, RoundedSprite(), true) : UI::Panel(go, color);
}

UI::Text* Label(GameObject* parent, const std::string& text, float size, Color color, TextAnchor alignment,
                bool bold = false) {
    return UI::Label(parent, "Label", text, {size, color, alignment, bold});
}

}  // namespace

SampleAdOverlay* SampleAdOverlay::Current() { return g_current && !g_current->IsDestroyed() ? g_current : nullptr; }

void SampleAdOverlay::Detach(const LocalAdNetwork* network) {
    // The ad tests network_ for null before each use, so it keeps counting and can still be
    // closed.
    if (g_current && g_current->network_ == network) g_current->network_ = nullptr;
}

SampleAdOverlay* SampleAdOverlay::Show(LocalAdNetwork& network, const SampleAdRequest& request) {
    // The old ad must close first, which puts its saved time scale back. Otherwise the new one
    // would save 0 and leave the game frozen after its own close.
    if (auto* old = Current()) old->Close();
    auto* root = GameObject::Create("SampleAd");
    DontDestroyOnLoad(root);  // an ad stays up over a scene switch, as a real one would
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = 10000;
    auto* overlay = root->AddComponent<SampleAdOverlay>();
    overlay->network_ = &network;
    overlay->request_ = request;
    overlay->savedTimeScale_ = Time::timeScale;
    Time::timeScale = 0;
    // Build reads request_ for the kind and the countdown, so the fields must be set by now.
    overlay->Build();
    g_current = overlay;
    Log::Info(std::string("SampleAdOverlay: showing a sample ") + (request.rewarded ? "rewarded video" : "interstitial"));
    return overlay;
}

void SampleAdOverlay::Build() {
    Transform* root = &gameObject()->transform;
    static size_t shownCount = 0;  // each ad of the run shows the next creative
    // The index wraps after three creatives, so the fourth ad shows the first one again.
    const SampleCreative& creative = kCreatives[shownCount++ % std::size(kCreatives)];

    auto* backdrop = UI::Filler(root->gameObject(), "Backdrop");
    Box(backdrop, Color::Hex(0x0B1020), false);
    backdrop->AddComponentWith<UI::ModalPanel>([this, backdrop](UI::ModalPanel& m) {
        m.hides = backdrop->GetComponent<RectTransform>();  // opaque over the whole screen
        m.onBack = [this] { Back(); };
    });

    auto* badge = Element("Badge", &backdrop->transform, {0, 1}, {16, -24}, {120, 32});
    Box(badge, Color::Hex(0xFFC53D), true);
    Label(badge, "SAMPLE AD", 16, Color::Hex(0x1B1B1B), TextAnchor::MiddleCenter, true);

    auto* kind = Element("Kind", &backdrop->transform, {0, 1}, {18, -60}, {200, 24});
    Label(kind, request_.rewarded ? "Rewarded video" : "Advertisement", 15, Color::Hex(0xB8C0D8),
          TextAnchor::MiddleLeft);

    auto* card = Element("Card", &backdrop->transform, {0.5f, 0.5f}, {0, 20}, {327, 470});
    Box(card, creative.card, true);
    card->AddComponent<UI::Button>()->AddListener([this] {
        if (network_) network_->ReportAdClicked();
    });
    auto* brand = Element("Brand", &card->transform, {0.5f, 1}, {0, -50}, {300, 60});
    // One line: a long brand shrinks rather than wrap onto the tagline below it.
    UI::Text* brandText = Label(brand, creative.brand, 38, Color::White(), TextAnchor::MiddleCenter, true);
    brandText->shadow = true;
    brandText->wrap = false;
    brandText->bestFit = true;
    auto* tagline = Element("Tagline", &card->transform, {0.5f, 1}, {0, -112}, {300, 36});
    Label(tagline, creative.tagline, 20, creative.accent, TextAnchor::MiddleCenter);
    // A row of bright tiles: something to look at while the countdown runs.
    const Color tiles[] = {Color::Hex(0xFF6B6B), Color::Hex(0xFFD166), Color::Hex(0x06D6A0), Color::Hex(0x4CC9F0),
                           Color::Hex(0xF72585)};
    // Centres run from -112 to 112 in steps of 56; with tiles 44 wide that leaves gaps of 12 and
    // keeps the row centred. The loop count must match the length of tiles.
    for (int i = 0; i < 5; ++i) {
        auto* tile = Element("Tile", &card->transform, {0.5f, 0.5f}, {-112.f + 56.f * i, 10}, {44, 44});
        Box(tile, tiles[i], true);
    }
    auto* more = Element("LearnMore", &card->transform, {0.5f, 0}, {0, 96}, {200, 44});
    Box(more, creative.accent, true);
    Label(more, "Learn more", 18, creative.card, TextAnchor::MiddleCenter, true);
    auto* note = Element("Note", &card->transform, {0.5f, 0}, {0, 28}, {290, 56});
    Label(note, "A sample ad from the local ad network.\nNothing is tracked or bought.", 13,
          Color::Hex(0xFFFFFF, 0.8f), TextAnchor::MiddleCenter);

    auto* track = Element("Progress", &backdrop->transform, {0.5f, 0}, {0, 80}, {300, 10});
    Box(track, Color::Hex(0x2A3350), true);
    progressFill_ = Box(UI::Filler(track, "Fill"), Color::Hex(0xFFC53D), false);
    progressFill_->type = UI::Image::Type::Filled;
    progressFill_->fillMethod = UI::Image::FillMethod::Horizontal;
    progressFill_->fillAmount = 0;

    auto* countdown = Element("Countdown", &backdrop->transform, {0.5f, 0}, {0, 100}, {330, 40});
    countdownText_ = Label(countdown, "", 18, Color::Hex(0xE8ECF8), TextAnchor::MiddleCenter);

    closeButton_ = Element("CloseButton", &backdrop->transform, {1, 1}, {-16, -20}, {104, 40});
    Box(closeButton_, Color::Hex(0xF4F6FB), true);
    Label(closeButton_, "Close  \u2715", 17, Color::Hex(0x1B1B1B), TextAnchor::MiddleCenter, true);
    closeButton_->AddComponent<UI::Button>()->AddListener([this] { Close(); });
    closeButton_->SetActive(false);

    // The skip button takes the same corner as the close button, and Refresh shows one or the
    // other. For an interstitial skipButton_ stays null.
    if (request_.rewarded) {
        skipButton_ = Element("SkipButton", &backdrop->transform, {1, 1}, {-16, -20}, {150, 40});
        Box(skipButton_, Color::Hex(0x2A3350), true);
        Label(skipButton_, "Skip (no reward)", 15, Color::Hex(0xB8C0D8), TextAnchor::MiddleCenter);
        skipButton_->AddComponent<UI::Button>()->AddListener([this] { Close(); });
    }
    // Sets the first text and button state before any Update, and needs the widgets above to
    // exist. An ad with a countdown of 0 can be closed at once.
    Refresh();
}

float SampleAdOverlay::remainingSeconds() const { return std::max(0.f, request_.countdownSeconds - elapsed_); }

void SampleAdOverlay::Refresh() {
    // Rounded up, so the text does not show 0 while the ad is still locked: after 0.8 of 5
    // seconds, 4.2 remain and it reads 5, with the bar at 0.16.
    int seconds = static_cast<int>(std::ceil(remainingSeconds()));
    if (CanClose()) {
        countdownText_->text = request_.rewarded ? "Reward earned! Close to collect it." : "Thanks for watching.";
    } else if (request_.rewarded) {
        countdownText_->text = "Reward in " + std::to_string(seconds) + " s";
    } else {
        countdownText_->text = "You can close the ad in " + std::to_string(seconds) + " s";
    }
    // A countdown of 0 has no ratio to show, so the bar counts as full instead of dividing by
    // zero.
    progressFill_->fillAmount =
        request_.countdownSeconds > 0 ? std::clamp(elapsed_ / request_.countdownSeconds, 0.f, 1.f) : 1.f;
    closeButton_->SetActive(CanClose());
    if (skipButton_) skipButton_->SetActive(!CanClose());
}

void SampleAdOverlay::Update() {
    if (closed_) return;
    // Time::timeScale is 0 while the ad is up, so scaled time would not move. The countdown holds
    // while the network is paused, but runs on once the network is detached.
    if (!network_ || !network_->IsPaused()) elapsed_ += Time::unscaledDeltaTime;
    Refresh();
}

void SampleAdOverlay::Back() {
    if (CanClose() || rewarded()) Close();
}

void SampleAdOverlay::Close() {
    if (closed_) return;
    // Set before the rest, so that a second press or the OnDestroy that follows does not report or
    // restore again.
    closed_ = true;
    Time::timeScale = savedTimeScale_;
    // Whether the countdown had ended decides the reward: skipping a 5 second video at second 3
    // passes false.
    if (network_) network_->ReportAdClosed(CanClose());
    if (g_current == this) g_current = nullptr;
    Destroy(gameObject());
}

void SampleAdOverlay::OnDestroy() {
    if (g_current == this) g_current = nullptr;
    if (closed_) return;
    // Gone without a close (the world was torn down): forget the ad, raise nothing.
    Time::timeScale = savedTimeScale_;
    if (network_) network_->ForgetShownAd();
}

}  // namespace Engine

namespace Engine {

void SampleAdOverlay::WriteState(nlohmann::json& root) const {
    // The remaining time is rounded to hundredths: 3.14159 seconds is written as 3.14.
    root["sampleAd"] = {{"rewarded", request_.rewarded},
                        {"remaining", std::round(remainingSeconds() * 100.0) / 100.0},
                        {"canClose", CanClose()}};
}

}  // namespace Engine
