#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/UI.h"

namespace Corvane {

// The one-line message banner of a scene (at most one). Its object must be active when the scene
// loads; it hides itself on its first frame.
//
// Usage:  Toast::ShowToast("No ad available right now");
class Toast : public Engine::Component {
public:
    static Toast* Instance;
    Engine::UI::Text* toastText = nullptr;
    float showTime = 2;
    float timer = 0;

    // Shows `toastText` in the scene's toast, if there is one.
    static void ShowToast(const std::string& toastText);
    void SetText(const std::string& text);
    void Hide();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace Corvane
