#include <cmath>
#include <memory>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "scenes/SceneBuilders.h"
#include "scenes/ServiceFacades.h"
#include "scenes/Widgets.h"
#include "shell/AutoResolutionCamera.h"
#include "shell/GlobalSettings.h"
#include "shell/Loader.h"

namespace Corvane {

namespace {

using namespace Engine;

UI::Button* MenuButton(GameObject* canvas, const std::string& name, const std::string& label, float y,
                       const std::string& colour) {
    return Widgets::PressButton(canvas, name, label, colour, {0, y}, {268, 76}, 27);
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
    auto* bgImage = Widgets::Picture(UI::Filler(background, "BackgroundImage"), "background");
    bgImage->envelope = true;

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
        auto* g = Widgets::Box(canvasObject, std::string("Decor_") + d.kind, {0.5f, d.at.y > 0 ? 0.f : 1.f},
                               {d.at.x, d.at.y > 0 ? d.at.y - 200 : d.at.y}, {d.size, d.size});
        g->transform.localRotation = d.angle;
        Widgets::Picture(g, std::string("gem_") + d.kind)->color = {1, 1, 1, 0.55f};
    }

    auto* title = Widgets::Box(canvasObject, "Title", {0.5f, 1}, {0, -200}, {350, 92});
    Widgets::Picture(title, "title")->preserveAspect = true;
    auto* tagline = Widgets::Box(canvasObject, "Tagline", {0.5f, 1}, {0, -262}, {340, 36});
    UI::Label(tagline, "TaglineText", "pop the glimmering gems", {18, Color::Hex(0xc9c2f0)});

    auto* classic = MenuButton(canvasObject, "ClassicButton", "Classic", 10, "green");
    classic->AddListener([] { Loader::Load(Loader::Scene::GlimmerGameScene); });
    MenuButton(canvasObject, "TimeRushButton", "Time Rush", -92, "orange");
    MenuButton(canvasObject, "MoreGamesButton", "More Games", -194, "blue");
    Widgets::AddToast(canvasObject);
}

}  // namespace Corvane
