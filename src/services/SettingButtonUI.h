#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/UI.h"
#include "content/SettingSO.h"

namespace Corvane {

// A button that flips one switch and shows its state with the switch's two icons.
class SettingButtonUI : public Engine::Component {
public:
    Engine::UI::Image* spriteImage = nullptr;
    Engine::UI::Button* button = nullptr;
    const SettingSO* settingSO = nullptr;

    void OnClick();
    // Shows spriteEnable while the stored value is 1, else spriteDisable.
    void UpdateVisual();

    void Awake() override;
    void Start() override;
};

}  // namespace Corvane
