/*
 * Builds a small test screen in code, with all results gathered in one AdsPreview component. The
 * button and ad callbacks write its counters and last message; Update turns them into the status
 * text, and WriteState exports the same values for a state dump. The component is created first
 * because the callbacks capture its pointer.
 */
#include <functional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/StateDump.h"
#include "platform/core/UI.h"
#include "platform/core/UIWidgets.h"
#include "scenes/SceneBuilders.h"
#include "scenes/ServiceFacades.h"
#include "services/AdsController.h"

namespace Corvane {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::TextAnchor;

// Developer-only: two buttons that ask the ads facade for each kind of ad, and a pad standing in
// for a board, so the sample ads and their input blocking can be tried and screenshotted.
class AdsPreview : public Engine::Component, public Engine::IStateWriter {
public:
    int rewards = 0;
    int continues = 0;
    int boardPresses = 0;
    // Holds the latest failure text. A later success does not clear it, so it can be older than
    // the counters beside it.
    std::string lastMessage;
    Engine::UI::Text* status = nullptr;

    // Rebuilds the whole text each frame, so callbacks only change the values and never touch the
    // label. The message line is left out while no failure has been recorded.
    void Update() override {
        std::string text = "Rewards: " + std::to_string(rewards) + "    Continues: " + std::to_string(continues) +
                           "\nBoard presses: " + std::to_string(boardPresses);
        if (!lastMessage.empty()) text += "\nLast message: " + lastMessage;
        if (status) status->text = text;
    }
    void WriteState(nlohmann::json& root) const override {
        root["adsPreview"] = {{"rewards", rewards},
                              {"continues", continues},
                              {"boardPresses", boardPresses},
                              {"lastMessage", lastMessage}};
    }
};

// Creates the element and gives it a coloured panel, returning the object so that callers can add
// a caption or a button.
GameObject* Panel(const char* name, GameObject* parent, Engine::Vector2 anchor, Engine::Vector2 position,
                  Engine::Vector2 size, Color color) {
    auto* go = Engine::UI::Element(parent, name, anchor, position, size);
    Engine::UI::Panel(go, color);
    return go;
}

// The label is stretched over its parent less a margin, so the parent's size decides the room for
// the text.
Engine::UI::Text* Caption(GameObject* parent, const std::string& text, float size, TextAnchor alignment,
                          Color color = Color::White()) {
    auto* label = Engine::UI::Label(parent, "Label", text, {size, color, alignment});
    label->rectTransform()->Stretch(12, 8, 12, 8);
    return label;
}

}  // namespace

void BuildAdsPreviewScene() {
    auto* services = GameObject::Create("Services");
    AddAdsFacade(services);
    auto* preview = services->AddComponent<AdsPreview>();

    auto* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Engine::Canvas>();
    auto* background = Engine::UI::Filler(canvasObject, "Background");
    // The backdrop is only a picture: with raycastTarget off it does not take presses itself.
    Engine::UI::Panel(background, Color::Hex(0x17324D))->raycastTarget = false;

    auto* title = Panel("Title", canvasObject, {0.5f, 1}, {0, -30}, {340, 50}, Color::Clear());
    Caption(title, "Ads preview - developer", 20, TextAnchor::MiddleCenter)->fontStyle = Engine::FontStyle::Bold;

    auto* board = Panel("BoardPad", canvasObject, {0.5f, 1}, {0, -100}, {320, 320}, Color::Hex(0x24507A));
    Caption(board, "Board stand-in\n(press me)", 20, TextAnchor::MiddleCenter);
    // Shows whether input gets through: if this count rises while an ad is up, the press reached
    // the board.
    board->AddComponent<Engine::UI::Button>()->AddListener([preview] { ++preview->boardPresses; });

    // Shared by both kinds of ad, so the newest failure of either one replaces the message.
    auto failed = [preview](const std::string& m) { preview->lastMessage = m; };
    // The callbacks capture by value because they run long after this function has returned; a
    // reference to the local preview or failed would dangle. The y values are offsets from the
    // bottom edge: 250 and 176 are 74 apart, which leaves a gap of 18 between buttons 56 high.
    const struct {
        const char* name;
        const char* caption;
        float y;
        Color color;
        std::function<void()> show;
    } buttons[] = {
        {"WatchRewardedButton", "Watch a rewarded video", 250, Color::Hex(0xFFC53D),
         [preview, failed] { AdsController::ShowRewardedAds([preview] { ++preview->rewards; }, failed); }},
        {"InterstitialButton", "Show an interstitial", 176, Color::Hex(0x9BE7FF),
         [preview, failed] { AdsController::ShowIntertitialAds([preview] { ++preview->continues; }, failed); }},
    };
    for (const auto& b : buttons) {
        auto* o = Panel(b.name, canvasObject, {0.5f, 0}, {0, b.y}, {300, 56}, b.color);
        Caption(o, b.caption, 20, TextAnchor::MiddleCenter, Color::Hex(0x1B1B1B));
        o->AddComponent<Engine::UI::Button>()->AddListener(b.show);
    }

    auto* status = Panel("Status", canvasObject, {0.5f, 0}, {0, 40}, {340, 110}, Color::Clear());
    // Hands the label to the component, which fills it on its next Update; until then the caption
    // is empty.
    preview->status = Caption(status, "", 16, TextAnchor::UpperCenter);
    // A clear colour makes a panel invisible but does not by itself stop it from taking presses,
    // so the status and title panels are switched off as targets here.
    status->GetComponent<Engine::UI::Image>()->raycastTarget = false;
    title->GetComponent<Engine::UI::Image>()->raycastTarget = false;
}

}  // namespace Corvane
