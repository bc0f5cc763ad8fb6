#pragma once
#include <string>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace Engine::UI {
class Text;
}

namespace Corvane {

class BasePropsAction;
class PropsActionManager;

// What each prop is called and what it does, in the player's words.
struct PropsHints {
    // "Bomb" for "bomb"; the name itself for a prop without words.
    static std::string Title(const std::string& propsName);
    // "Bomb: tap a gem to blast the 3 × 3 around it"; empty for a prop without words.
    static std::string Hint(const std::string& propsName);
    // The message of a refill: "+1 Hammer".
    static std::string RewardText(const std::string& propsName) { return "+1 " + Title(propsName); }
};

// The hint line under the board: the first time a prop is selected it says what the prop does
// and what to tap, until the selection changes; otherwise it shows the mode's own line. That a
// prop has been explained is kept in the preference store ("prop_hint_shown_<name>").
class PropsHintUI : public Engine::Component {
public:
    static std::string Key(const std::string& propsName) { return "prop_hint_shown_" + propsName; }

    PropsActionManager* propsActionManager = nullptr;
    Engine::UI::Text* text = nullptr;
    std::string idleText;  // the line while no prop is being explained
    Engine::Color idleColor = Engine::Color::White();
    Engine::Color explainColor = Engine::Color::White();  // brighter: it is news

    bool Explaining() const { return explaining_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSelect(BasePropsAction* action);
    void Show(const std::string& line, Engine::Color color);
    Engine::Subscription selectSub_;
    bool explaining_ = false;
    BasePropsAction* explained_ = nullptr;
};

}  // namespace Corvane
