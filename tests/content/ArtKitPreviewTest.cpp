/*
 * Builds one game screen from the kit's sprites, draws it without a window at 375 by 812, saves it
 * as a PNG and samples one pixel of a button. The board and the praise are sprites seen by the
 * camera; the HUD and the dialog hang under one canvas, put together with Element and Label. The
 * picture is not compared with a stored one: what is checked is that it can be drawn and saved and
 * that the sampled button is green.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "content/ArtKit.h"
#include "platform/core/Camera.h"
#include "platform/core/Random.h"
#include "platform/core/Renderer.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UI.h"
#include "support/WorldFixture.h"

using Corvane::ArtKit;
using namespace Engine;

namespace {

// Draws the kit the way the game uses it (a board, a HUD, prop buttons, a dialog) through the
// real renderer. GLIMMER_ARTKIT_PREVIEW=/tmp/preview.png keeps a copy to look at.
class ArtKitPreviewTest : public Testing::WorldFixture {
protected:
    // Places one UI rectangle under parent. The anchor is a fraction of the parent, with y 0 at
    // the bottom and 1 at the top, and pos is an offset from it in canvas units. An empty sprite
    // name gives a rectangle without an image.
    RectTransform* Element(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                           const std::string& sprite, UI::Image::Type type = UI::Image::Type::Simple) {
        auto* go = GameObject::Create(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchor(anchor);
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        if (!sprite.empty()) {
            auto* img = go->AddComponent<UI::Image>();
            img->sprite = ArtKit::Get(sprite);
            img->type = type;
        }
        return rt;
    }
    void Label(Transform* parent, const std::string& text, float size) {
        auto* go = GameObject::Create("Label", parent);
        go->AddComponent<RectTransform>()->Stretch(0, 6, 0, 0);
        auto* t = go->AddComponent<UI::Text>();
        t->text = text;
        t->fontSize = size;
        t->fontStyle = FontStyle::Bold;
        t->alignment = TextAnchor::MiddleCenter;
        t->shadow = true;
    }
};

TEST_F(ArtKitPreviewTest, KitDrawnInAGameScreen) {
    auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    // A half height of 9 makes 18 units visible and about 8.3 across at 375 by 812, so the 10 by
    // 18 background fills the view and the board, 9 * 0.9 = 8.1 wide, fits.
    cam->orthographicSize = 9;
    cam->backgroundColor = Color::Hex(0x1B1433);
    auto* bg = GameObject::Create("Background")->AddComponent<SpriteRenderer>();
    bg->sprite = ArtKit::Get("background");
    bg->size = {10, 18};
    bg->sortingOrder = -10;
    // A 9 x 10 board of gems on tiles, a few prop gems among them.
    const char* props[] = {"gem_bomb", "gem_frozen", "gem_reorder", "gem_flash_blue", "gem_palette"};
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 9; ++x) {
            // Subtracting 4 centres the nine columns, from -3.6 to 3.6. Subtracting 6.5 puts the
            // rows from -5.85 to 2.25, which leaves room for the HUD above.
            Vector3 at{(x - 4) * 0.9f, (y - 6.5f) * 0.9f, 0};
            auto* tile = GameObject::Create("tile")->AddComponent<SpriteRenderer>();
            tile->sprite = ArtKit::Get("board_tile");
            tile->size = {0.9f, 0.9f};
            tile->transform().localPosition = at;
            auto* gem = GameObject::Create("gem")->AddComponent<SpriteRenderer>();
            // A pick below 5 gives a prop gem, about one in twelve; others take pick % 6, so 17
            // gives kind 5. The checks at the end do not depend on the result.
            int pick = Random::Range(0, 60);
            gem->sprite = pick < 5 ? ArtKit::Get(props[pick])
                                   : ArtKit::Get(std::string("gem_") + ArtKit::kGemKinds[static_cast<size_t>(pick % 6)]);
            gem->size = {0.86f, 0.86f};
            gem->sortingOrder = 1;
            gem->transform().localPosition = at;
        }
    }
    auto* praise = GameObject::Create("praise")->AddComponent<SpriteRenderer>();
    praise->sprite = ArtKit::Get("praise_amazing");
    praise->sortingOrder = 5;
    praise->transform().localPosition = {0, 3.6f, 0};

    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>()->sortingOrder = 10;
    Transform* root = &canvas->transform;
    // HUD: score boxes, the stage bar, the pause button.
    auto* score = Element("Score", root, {0.55f, 1}, {0, -34}, {150, 56}, "panel_inset", UI::Image::Type::Sliced);
    Label(&score->gameObject()->transform, "12480", 30);
    auto* best = Element("Best", root, {0.05f, 1}, {0, -42}, {96, 40}, "panel_inset", UI::Image::Type::Sliced);
    Label(&best->gameObject()->transform, "BEST 20115", 13);
    Element("BarFrame", root, {0.5f, 1}, {0, -110}, {300, 24}, "progress_frame", UI::Image::Type::Sliced);
    // Placed on the same anchor as the frame but 8 narrower and 6 less in height, so the frame's
    // edge stays visible. The fill of 0.62 shows about 181 of its 292 units.
    auto* fill = Element("BarFill", root, {0.5f, 1}, {0, -110}, {292, 18}, "progress_fill", UI::Image::Type::Filled);
    fill->GetComponent<UI::Image>()->fillAmount = 0.62f;
    auto* pause = Element("Pause", root, {0.88f, 1}, {0, -62}, {52, 52}, "button_round_blue");
    Element("Icon", &pause->gameObject()->transform, {0.5f, 0.5f}, {0, 3}, {30, 30}, "icon_pause");
    Element("Clear", root, {0.84f, 1}, {0, -160}, {70, 70}, "stage_clear");
    // Six prop buttons along the bottom, with count badges or the ad mark.
    const char* icons[] = {"icon_hammer", "icon_colour_change", "icon_bomb", "icon_flash", "icon_frozen", "icon_reorder"};
    for (int i = 0; i < 6; ++i) {
        // The anchors are the middles of six equal parts: at a width of 375 the buttons are 62.5
        // apart and 56 wide, so they do not touch.
        auto* b = Element("Prop", root, {(i + 0.5f) / 6.f, 0}, {0, 52}, {56, 56},
                          i == 2 ? "button_round_orange_pressed" : "button_round_purple");
        Element("Icon", &b->gameObject()->transform, {0.5f, 0.5f}, {0, 3}, {40, 40}, icons[i]);
        if (i == 2) Element("Ring", &b->gameObject()->transform, {0.5f, 0.5f}, {0, 0}, {70, 70}, "highlight_ring");
        if (i % 3 == 0) {
            Element("Ad", &b->gameObject()->transform, {1, 1}, {-6, -6}, {24, 24}, "icon_ad");
        } else {
            auto* badge = Element("Badge", &b->gameObject()->transform, {1, 1}, {-6, -6}, {24, 24}, "badge");
            Label(&badge->gameObject()->transform, std::to_string(i), 13);
        }
    }
    // A game-over dialog over a dimmed screen.
    auto* dim = Element("Dim", root, {0.5f, 0.5f}, {0, 0}, {375, 812}, "white");
    dim->GetComponent<UI::Image>()->color = Color{0.03f, 0.01f, 0.08f, 0.55f};
    auto* panel = Element("Panel", root, {0.5f, 0.5f}, {0, -60}, {300, 300}, "panel", UI::Image::Type::Sliced);
    Transform* p = &panel->gameObject()->transform;
    auto* header = Element("Header", p, {0.5f, 1}, {0, 0}, {240, 56}, "panel_header", UI::Image::Type::Sliced);
    Label(&header->gameObject()->transform, "GAME OVER", 20);
    Element("Record", p, {0.5f, 1}, {0, -56}, {140, 84}, "new_record");
    auto* restart = Element("RestartButton", p, {0.5f, 0}, {0, 88}, {220, 56}, "button_green", UI::Image::Type::Sliced);
    Label(&restart->gameObject()->transform, "Restart", 22);
    auto* home = Element("HomeButton", p, {0.25f, 0}, {0, 24}, {96, 52}, "button_grey", UI::Image::Type::Sliced);
    Element("Icon", &home->gameObject()->transform, {0.5f, 0.5f}, {0, 3}, {28, 28}, "icon_home");
    auto* again = Element("NewButton", p, {0.75f, 0}, {0, 24}, {96, 52}, "button_orange_pressed", UI::Image::Type::Sliced);
    Element("Icon", &again->gameObject()->transform, {0.5f, 0.5f}, {0, 0}, {28, 28}, "icon_restart");

    auto renderer = Renderer::CreateHeadless(375, 812);
    ASSERT_TRUE(renderer);
    // The hook runs during Step, so the scene has to be complete before the steps below and the
    // picture exists only after them.
    world().hooks.render = [&] { renderer->Render(); };
    Step(2);
    std::filesystem::create_directories(dataDir);
    std::string error;
    ASSERT_TRUE(renderer->SavePNG((dataDir / "preview.png").string(), error)) << error;
    if (const char* copy = std::getenv("GLIMMER_ARTKIT_PREVIEW")) renderer->SavePNG(copy, error);

    // The middle of a sliced button is its face colour, not the dialog behind it.
    Image frame = renderer->Capture();
    Rect r = restart->WindowRect();
    // Taken at half the width but at 0.3 of the height, away from the label in the middle.
    uint32_t mid = frame.At(static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height * 0.3f));
    // Red is the top byte and green the next: 0x40C050FF gives 64 and 192, which passes by a wide
    // margin.
    int red = mid >> 24, green = (mid >> 16) & 0xFF;
    EXPECT_GT(green, red + 40) << std::hex << mid;
    // The hook refers to the local renderer, so it is removed before the renderer goes away.
    world().hooks.render = nullptr;
}

}  // namespace
