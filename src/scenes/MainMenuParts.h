#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/StateDump.h"

namespace Engine {
class Animator;
namespace UI {
class Text;
}
}  // namespace Engine

namespace Corvane {

struct SettingSO;
class TimeRushButtonUI;

// Makes other animators play the state the source animator is in, so one controller's "lock",
// "unlocking" and "show" drive the pieces of a button or a dialog.
class AnimatorStateMirror : public Engine::Component {
public:
    Engine::Animator* source = nullptr;
    std::vector<Engine::Animator*> followers;

    void Start() override;
    void Update() override;

private:
    void Sync();
    std::string mirrored_;
};

// A background gem of the menu drifting slowly around where it was placed, turning a little;
// still at its place while motion is reduced.
class MenuGemDrift : public Engine::Component {
public:
    Engine::Vector2 amplitude{10, 14};  // canvas units
    float period = 9;                   // seconds for one loop
    float phase = 0;                    // 0..1 of a loop
    float swing = 5;                    // degrees

    void Start() override;
    void Update() override;

private:
    Engine::Vector2 rest_;
    float restAngle_ = 0;
};

// The "menu" section of the --state dump.
class MainMenuStateDump : public Engine::Component, public Engine::IStateWriter {
public:
    TimeRushButtonUI* timeRushButton = nullptr;
    Engine::GameObject* lockTips = nullptr;
    Engine::GameObject* continueDialog = nullptr;
    Engine::GameObject* congratulation = nullptr;
    Engine::UI::Text* progressText = nullptr;
    Engine::UI::Text* classicCaption = nullptr;
    Engine::UI::Text* bestText = nullptr;
    const SettingSO* music = nullptr;
    const SettingSO* sound = nullptr;
    const SettingSO* motion = nullptr;

    void WriteState(nlohmann::json& root) const override;
};

}  // namespace Corvane
