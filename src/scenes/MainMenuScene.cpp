#include <cmath>
#include <memory>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "platform/UI.h"
#include "scenes/SceneBuilders.h"
#include "scenes/ServiceFacades.h"
#include "shell/AutoResolutionCamera.h"
#include "shell/GlobalSettings.h"
#include "shell/Loader.h"

namespace Corvane {

namespace {

using namespace Engine;

// A white rounded box, nine-sliced, tinted by the widget colour.
SpriteRef RoundedBox() {
    static SpriteRef sprite = [] {
        const int n = 64;
        const float radius = 22;
        auto img = std::make_shared<Engine::Image>(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float cx = std::clamp(x + 0.5f, radius, n - radius), cy = std::clamp(y + 0.5f, radius, n - radius);
                float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                float a = std::clamp(radius - d + 0.5f, 0.f, 1.f);
                img->At(x, y) = Engine::Image::Pack(255, 255, 255, static_cast<uint8_t>(a * 255));
            }
        auto s = std::make_shared<Sprite>();
        s->name = "rounded-box";
        s->image = img;
        s->worldSize = {64, 64};
        s->border[0] = s->border[1] = s->border[2] = s->border[3] = 24;
        return SpriteRef(s);
    }();
    return sprite;
}

// Vertical gradient, top colour to bottom colour.
SpriteRef Gradient(Color top, Color bottom) {
    auto img = std::make_shared<Engine::Image>(1, 256);
    for (int y = 0; y < 256; ++y) {
        Color c = Color::Lerp(top, bottom, y / 255.f);
        img->At(0, y) = Engine::Image::Pack(static_cast<uint8_t>(c.r * 255), static_cast<uint8_t>(c.g * 255),
                                            static_cast<uint8_t>(c.b * 255), 255);
    }
    auto s = std::make_shared<Sprite>();
    s->name = "menu-gradient";
    s->image = img;
    return s;
}

RectTransform* AddRect(GameObject* o, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchor(anchor);
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

UI::Text* AddLabel(GameObject* parent, const std::string& name, const std::string& text, float size, Color color,
                   FontStyle style = FontStyle::Bold) {
    auto* o = GameObject::Create(name, &parent->transform);
    o->AddComponent<RectTransform>()->Stretch();
    auto* t = o->AddComponent<UI::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->fontStyle = style;
    t->alignment = TextAnchor::MiddleCenter;
    return t;
}

UI::Button* MenuButton(GameObject* canvas, const std::string& name, const std::string& label, float y, Color color) {
    auto* o = GameObject::Create(name, &canvas->transform);
    AddRect(o, {0.5f, 0.5f}, {0, y}, {264, 68});
    // A darker lip under the face reads as a pressable key.
    auto* lip = GameObject::Create(name + "Lip", &o->transform);
    lip->AddComponent<RectTransform>()->Stretch(0, -5, 0, 5);
    auto* lipImage = lip->AddComponent<UI::Image>();
    lipImage->sprite = RoundedBox();
    lipImage->type = UI::Image::Type::Sliced;
    lipImage->color = {color.r * 0.55f, color.g * 0.55f, color.b * 0.6f, 1};
    lipImage->raycastTarget = false;
    lip->transform.SetAsFirstSibling();
    auto* face = GameObject::Create(name + "Face", &o->transform);
    face->AddComponent<RectTransform>()->Stretch();
    auto* faceImage = face->AddComponent<UI::Image>();
    faceImage->sprite = RoundedBox();
    faceImage->type = UI::Image::Type::Sliced;
    faceImage->color = color;
    faceImage->raycastTarget = false;
    auto* hit = o->AddComponent<UI::Image>();
    hit->color = Color::Clear();
    auto* button = o->AddComponent<UI::Button>();
    button->targetGraphic = faceImage;
    AddLabel(o, name + "Label", label, 26, Color::White())->shadow = true;
    return button;
}

}  // namespace

void BuildMainMenuScene() {
    auto* settings = GameObject::Create("GlobalSettings");
    settings->AddComponent<GlobalSettings>();
    auto* services = GameObject::Create("Services");
    AddAdsFacade(services);
    AddAnalyticsStarter(services);

    auto* cam = GameObject::Create("Main Camera");
    cam->transform.localPosition = {0, 0, -10};
    cam->AddComponent<Camera>()->orthographicSize = 8.12f;
    cam->AddComponent<AutoResolutionCamera>();

    auto* background = GameObject::Create("Background");
    auto* bgCanvas = background->AddComponent<Canvas>();
    bgCanvas->renderMode = RenderMode::ScreenSpaceCamera;
    bgCanvas->sortingOrder = -100;
    auto* bg = GameObject::Create("BackgroundImage", &background->transform);
    bg->AddComponent<RectTransform>()->Stretch();
    auto* bgImage = bg->AddComponent<UI::Image>();
    bgImage->sprite = Gradient(Color::Hex(0x2a2350), Color::Hex(0x0f1424));
    bgImage->raycastTarget = false;

    auto* canvasObject = GameObject::Create("MenuCanvas");
    canvasObject->AddComponent<Canvas>()->sortingOrder = 0;

    auto* title = GameObject::Create("Title", &canvasObject->transform);
    AddRect(title, {0.5f, 1}, {0, -190}, {360, 90});
    AddLabel(title, "TitleText", "Glimmerloom", 46, Color::Hex(0xffe9a8))->shadow = true;
    auto* tagline = GameObject::Create("Tagline", &canvasObject->transform);
    AddRect(tagline, {0.5f, 1}, {0, -250}, {340, 36});
    AddLabel(tagline, "TaglineText", "pop the glimmering gems", 18, Color::Hex(0xb9b3e6), FontStyle::Normal);

    auto* classic = MenuButton(canvasObject, "ClassicButton", "Classic", 10, Color::Hex(0x35b37e));
    classic->AddListener([] { Loader::Load(Loader::Scene::GlimmerGameScene); });
    MenuButton(canvasObject, "TimeRushButton", "Time Rush", -90, Color::Hex(0xe8793a));
    MenuButton(canvasObject, "MoreGamesButton", "More Games", -190, Color::Hex(0x4f7be0));
}

}  // namespace Corvane
