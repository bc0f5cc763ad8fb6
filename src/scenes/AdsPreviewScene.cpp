#include <string>

#include "platform/GameObject.h"
#include "platform/StateDump.h"
#include "platform/UI.h"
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
    std::string lastMessage;
    Engine::UI::Text* status = nullptr;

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

GameObject* Panel(const char* name, Engine::Transform* parent, Engine::Vector2 anchor, Engine::Vector2 position,
                  Engine::Vector2 size, Color color) {
    auto* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>()->Place(anchor, position, size);
    go->AddComponent<Engine::UI::Image>()->color = color;
    return go;
}

Engine::UI::Text* Caption(GameObject* parent, const std::string& text, float size, TextAnchor alignment) {
    auto* go = GameObject::Create("Label", &parent->transform);
    go->AddComponent<RectTransform>()->Stretch(12, 8, 12, 8);
    auto* label = go->AddComponent<Engine::UI::Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = alignment;
    return label;
}

}  // namespace

void BuildAdsPreviewScene() {
    auto* services = GameObject::Create("Services");
    AddAdsFacade(services);
    auto* preview = services->AddComponent<AdsPreview>();

    auto* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Engine::Canvas>();
    auto* background = GameObject::Create("Background", &canvasObject->transform);
    background->AddComponent<RectTransform>()->Stretch();
    auto* bg = background->AddComponent<Engine::UI::Image>();
    bg->color = Color::Hex(0x17324D);
    bg->raycastTarget = false;

    auto* title = Panel("Title", &canvasObject->transform, {0.5f, 1}, {0, -30}, {340, 50}, Color::Clear());
    Caption(title, "Ads preview - developer", 20, TextAnchor::MiddleCenter)->fontStyle = Engine::FontStyle::Bold;

    auto* board = Panel("BoardPad", &canvasObject->transform, {0.5f, 1}, {0, -100}, {320, 320}, Color::Hex(0x24507A));
    Caption(board, "Board stand-in\n(press me)", 20, TextAnchor::MiddleCenter);
    board->AddComponent<Engine::UI::Button>()->AddListener([preview] { ++preview->boardPresses; });

    auto* rewarded =
        Panel("WatchRewardedButton", &canvasObject->transform, {0.5f, 0}, {0, 250}, {300, 56}, Color::Hex(0xFFC53D));
    Caption(rewarded, "Watch a rewarded video", 20, TextAnchor::MiddleCenter)->color = Color::Hex(0x1B1B1B);
    rewarded->AddComponent<Engine::UI::Button>()->AddListener([preview] {
        AdsController::ShowRewardedAds([preview] { ++preview->rewards; },
                                       [preview](const std::string& m) { preview->lastMessage = m; });
    });

    auto* interstitial =
        Panel("InterstitialButton", &canvasObject->transform, {0.5f, 0}, {0, 176}, {300, 56}, Color::Hex(0x9BE7FF));
    Caption(interstitial, "Show an interstitial", 20, TextAnchor::MiddleCenter)->color = Color::Hex(0x1B1B1B);
    interstitial->AddComponent<Engine::UI::Button>()->AddListener([preview] {
        AdsController::ShowIntertitialAds([preview] { ++preview->continues; },
                                          [preview](const std::string& m) { preview->lastMessage = m; });
    });

    auto* status = Panel("Status", &canvasObject->transform, {0.5f, 0}, {0, 40}, {340, 110}, Color::Clear());
    preview->status = Caption(status, "", 16, TextAnchor::UpperCenter);
    status->GetComponent<Engine::UI::Image>()->raycastTarget = false;
    title->GetComponent<Engine::UI::Image>()->raycastTarget = false;
}

}  // namespace Corvane
