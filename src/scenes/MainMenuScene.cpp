#include <cmath>
#include <memory>

#include "content/ArtKit.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "platform/UI.h"
#include "scenes/SceneBuilders.h"
#include "scenes/ServiceFacades.h"
#include "scenes/ToastBanner.h"
#include "shell/AutoResolutionCamera.h"
#include "shell/GlobalSettings.h"
#include "shell/Loader.h"

namespace Corvane {

namespace {

using namespace Engine;

// A rectangle anchored at `anchor`, pivoted at its centre.
RectTransform* AddRect(GameObject* o, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* rt = o->AddComponent<RectTransform>()->Place(anchor, position, size);
    rt->pivot = {0.5f, 0.5f};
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

UI::Button* MenuButton(GameObject* canvas, const std::string& name, const std::string& label, float y,
                       const std::string& colour) {
    auto* o = GameObject::Create(name, &canvas->transform);
    AddRect(o, {0.5f, 0.5f}, {0, y}, {268, 76});
    auto* face = o->AddComponent<UI::Image>();
    face->sprite = ArtKit::Get("button_" + colour);
    face->type = UI::Image::Type::Sliced;
    auto* button = o->AddComponent<UI::Button>();
    button->transition = UI::Button::Transition::SpriteSwap;
    button->spriteState.pressedSprite = ArtKit::Get("button_" + colour + "_pressed");
    button->pressedScale = 1;  // the pressed picture already sits down on its lip
    auto* text = AddLabel(o, name + "Label", label, 27, Color::White());
    text->shadow = true;
    text->rectTransform()->Stretch(0, 8, 0, 0);  // centred on the face, above the lip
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
    bgImage->sprite = ArtKit::Get("background");
    bgImage->envelope = true;
    bgImage->raycastTarget = false;

    auto* canvasObject = GameObject::Create("MenuCanvas");
    canvasObject->AddComponent<Canvas>()->sortingOrder = 0;

    // A few gems drifting behind the title give the menu the game's own look.
    const struct {
        const char* kind;
        Vector2 at;
        float size, angle;
    } decor[] = {{"red", {-140, -96}, 54, -12},  {"yellow", {138, -118}, 46, 10}, {"blue", {-112, -330}, 40, 8},
                 {"green", {128, -318}, 50, -8}, {"purple", {-150, 250}, 44, 14}, {"cyan", {150, 236}, 40, -10},
                 {"orange", {-70, 300}, 34, 0},  {"pink", {92, 330}, 36, 6}};
    for (auto& d : decor) {
        auto* g = GameObject::Create(std::string("Decor_") + d.kind, &canvasObject->transform);
        AddRect(g, {0.5f, d.at.y > 0 ? 0.f : 1.f}, {d.at.x, d.at.y > 0 ? d.at.y - 200 : d.at.y}, {d.size, d.size});
        g->transform.localRotation = d.angle;
        auto* img = g->AddComponent<UI::Image>();
        img->sprite = ArtKit::Get(std::string("gem_") + d.kind);
        img->color = {1, 1, 1, 0.55f};
        img->raycastTarget = false;
    }

    auto* title = GameObject::Create("Title", &canvasObject->transform);
    AddRect(title, {0.5f, 1}, {0, -200}, {350, 92});
    auto* titleImage = title->AddComponent<UI::Image>();
    titleImage->sprite = ArtKit::Get("title");
    titleImage->preserveAspect = true;
    titleImage->raycastTarget = false;
    auto* tagline = GameObject::Create("Tagline", &canvasObject->transform);
    AddRect(tagline, {0.5f, 1}, {0, -262}, {340, 36});
    AddLabel(tagline, "TaglineText", "pop the glimmering gems", 18, Color::Hex(0xc9c2f0), FontStyle::Normal);

    auto* classic = MenuButton(canvasObject, "ClassicButton", "Classic", 10, "green");
    classic->AddListener([] { Loader::Load(Loader::Scene::GlimmerGameScene); });
    MenuButton(canvasObject, "TimeRushButton", "Time Rush", -92, "orange");
    MenuButton(canvasObject, "MoreGamesButton", "More Games", -194, "blue");
    AddToastBanner(canvasObject);
}

}  // namespace Corvane
