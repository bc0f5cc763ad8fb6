/*
 * Builds the toast as a sliced capsule image with a stretched text child, then adds the Toast
 * component and hands it that text.
 */
#include "scenes/ToastBanner.h"

#include "content/ArtKit.h"
#include "platform/UI.h"

namespace Corvane {

Toast* AddToastBanner(Engine::GameObject* canvas) {
    using namespace Engine;
    auto* banner = GameObject::Create("Toast", &canvas->transform);
    auto* rt = banner->AddComponent<RectTransform>();
    // The anchor is the middle of the canvas's bottom edge, so the banner stays centred at any
    // canvas width.
    rt->SetAnchor({0.5f, 0});
    rt->anchoredPosition = {0, 96};
    rt->sizeDelta = {344, 56};
    auto* back = banner->AddComponent<UI::Image>();
    back->sprite = ArtKit::Get("panel_toast");
    back->type = UI::Image::Type::Sliced;
    back->raycastTarget = false;  // a message never blocks a tap
    auto* labelObject = GameObject::Create("ToastText", &banner->transform);
    labelObject->AddComponent<RectTransform>()->Stretch(16, 4, 16, 0);
    auto* label = labelObject->AddComponent<UI::Text>();
    label->fontSize = 16;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = Color::Hex(0xF4F0FF);
    auto* toast = banner->AddComponent<Toast>();
    // The component does not look the label up here; it is given the one just built.
    toast->toastText = label;
    return toast;
}

}  // namespace Corvane
