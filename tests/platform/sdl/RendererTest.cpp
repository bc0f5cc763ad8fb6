/*
 * Builds small scenes, draws them without a window and checks the pixels that come back. A test
 * adds objects to the fixture's world, calls Render, then reads the frame through Capture or
 * PixelAt, so a change shows after the next Render. World units map to pixels at a known scale,
 * with y up in the world and down in the image, which lets expected positions be worked out by
 * hand. Where no colour is known beforehand, whole frames are compared: with another label's, with
 * SDL's own fill, or with a new renderer's. Two tests also count the copies kept between frames.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/Camera.h"
#include "platform/core/Renderer.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UI.h"
#include "support/PresentationFixture.h"

using namespace Engine;

namespace {

// A pixel holds red in its top byte, then green, then blue, with alpha lowest: 0xE04020FF gives
// 0xE0, 0x40 and 0x20.
uint8_t R(uint32_t p) { return p >> 24; }
uint8_t G(uint32_t p) { return (p >> 16) & 0xFF; }
uint8_t B(uint32_t p) { return (p >> 8) & 0xFF; }

class RendererTest : public Testing::PresentationFixture {
protected:
    // Owned by the fixture and replaceable: one test swaps in a larger target, and TearDown
    // releases whichever is held.
    std::unique_ptr<Renderer> renderer;
    void SetUp() override {
        PresentationFixture::SetUp();
        std::string error;
        renderer = Renderer::CreateHeadless(200, 100, &error);
        // A fatal failure ends SetUp and gtest then leaves out the test body, so no test runs with
        // a null renderer.
        ASSERT_NE(renderer, nullptr) << error;
        auto* cam = GameObject::Create("Main Camera");
        // The size is half the view's height: 5 gives 10 units over 100 pixels. The width then
        // shows x from -10 to 10, with the origin at pixel (100, 50).
        cam->AddComponent<Camera>()->orthographicSize = 5;  // 10 pixels per unit
        cam->GetComponent<Camera>()->backgroundColor = Color::Black();
    }
    void TearDown() override {
        // Released before the base fixture takes down what it set up first.
        renderer.reset();
        PresentationFixture::TearDown();
    }
    // `at` is the centre in world units. Without a sprite the box is a plain rectangle of its
    // colour; at the origin it covers x 90 to 110 and y 40 to 60.
    SpriteRenderer* Box(Vector3 at, Color c, int order) {
        auto* o = GameObject::Create("Box");
        o->transform.localPosition = at;
        auto* r = o->AddComponent<SpriteRenderer>();
        r->color = c;
        r->size = {2, 2};
        r->sortingOrder = order;
        return r;
    }
    // Reads the last rendered frame, (0, 0) being the top left. A call captures the whole image,
    // so loops over many pixels take one Capture and read from that.
    uint32_t PixelAt(int x, int y) {
        Image img = renderer->Capture();
        return img.At(x, y);
    }
    // The reference size equals the target's, so a UI unit is a pixel. The canvas is returned, not
    // the label: destroying it takes the label along, and tests reach the text as its child 0.
    GameObject* Label(const std::string& text) {
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>()->referenceResolution = {200, 100};
        auto* o = GameObject::Create("Label", &canvas->transform);
        o->AddComponent<RectTransform>()->Stretch();
        auto* t = o->AddComponent<UI::Text>();
        t->text = text;
        t->fontSize = 40;
        t->alignment = TextAnchor::MiddleCenter;
        return canvas;
    }
};

// Along y = 50 red spans 90 to 110, green 95 to 115, blue and white 85 to 105. So 100 lies under
// all four, 108 is past white and blue, and 113 is past red.
TEST_F(RendererTest, SpritesDrawBackToFrontBySortingOrderThenDepth) {
    Box({0, 0, 0}, Color::Hex(0xFF0000), 1);
    Box({0.5f, 0, 0}, Color::Hex(0x00FF00), 0);  // lower order: beneath the red one
    Box({-0.5f, 0, 0}, Color::Hex(0x0000FF), 1);
    Box({-0.5f, 0, -1}, Color::Hex(0xFFFFFF), 1);  // same order, nearer the camera: on top
    renderer->Render();
    EXPECT_EQ(R(PixelAt(100, 50)), 255);
    EXPECT_EQ(G(PixelAt(100, 50)), 255);  // white wins the centre
    uint32_t right = PixelAt(108, 50);     // only red and green reach here; red is above
    EXPECT_EQ(R(right), 255);
    EXPECT_EQ(G(right), 0);
    EXPECT_EQ(G(PixelAt(113, 50)), 255);  // green's own edge
    EXPECT_EQ(R(PixelAt(5, 5)), 0);       // background
}

TEST_F(RendererTest, SpriteAlphaBlendsOverWhatIsBeneath) {
    Box({0, 0, 0}, Color::Hex(0xFFFFFF), 0);
    Box({0, 0, 0}, Color{0, 0, 0, 0.5f}, 1);
    renderer->Render();
    // Half-transparent black over white leaves 255 * 0.5 = 127.5; the tolerance allows for
    // rounding.
    EXPECT_NEAR(R(PixelAt(100, 50)), 128, 2);
}

TEST_F(RendererTest, TaggedRunsDrawInTheirColourWithoutTheTagText) {
    if (!renderer->HasFonts()) GTEST_SKIP() << "DejaVu fonts are not installed";
    // Renders one label and returns the frame. The canvas is destroyed and a step run before the
    // next call, so the next label has the picture to itself and whole frames can be compared.
    auto draw = [&](const std::string& text, Color color, bool rich = true) {
        GameObject* c = Label(text);
        auto* label = c->transform.GetChild(0)->gameObject()->GetComponent<UI::Text>();
        label->color = color;
        label->richText = rich;
        renderer->Render();
        Image img = renderer->Capture();
        Destroy(c);
        Step();
        return img;
    };
    Image tagged = draw("<color=#FF0000>AB</color>", Color::White());
    Image plainRed = draw("AB", Color::Hex(0xFF0000));
    EXPECT_EQ(tagged.pixels, plainRed.pixels);
    // Two blank frames would be equal as well, so some red ink has to be found.
    int reddish = 0;
    for (uint32_t p : tagged.pixels) reddish += R(p) > 128 && G(p) < 40 ? 1 : 0;
    EXPECT_GT(reddish, 50);

    // Without its closing tag the markup is shown as typed, just as with richText off.
    Image unclosed = draw("<color=#FF0000>AB", Color::White());
    Image literal = draw("<color=#FF0000>AB", Color::White(), false);
    EXPECT_EQ(unclosed.pixels, literal.pixels);
    // A tag may also have a blank in place of the equals sign. The x outside it keeps the label's
    // white, so both colours must appear; the thresholds leave out blended edge pixels.
    Image rich = draw("x<color #00FF00>y</color>", Color::White());
    int green = 0, white = 0;
    for (uint32_t p : rich.pixels) {
        green += G(p) > 128 && R(p) < 40 ? 1 : 0;
        white += R(p) > 200 && G(p) > 200 && B(p) > 200 ? 1 : 0;
    }
    EXPECT_GT(green, 20);
    EXPECT_GT(white, 20);
}

TEST_F(RendererTest, LongTextWrapsInsideItsBoxAndAlignsToItsCorner) {
    if (!renderer->HasFonts()) GTEST_SKIP() << "DejaVu fonts are not installed";
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>()->referenceResolution = {200, 100};
    auto* o = GameObject::Create("Label", &canvas->transform);
    auto* rt = o->AddComponent<RectTransform>();
    // Anchor and pivot share the top left corner, so the position counts from there with y up: 20
    // right, 10 down. An 80 by 88 box then covers x 20 to 99 and y 10 to 97, the ranges tested
    // below.
    rt->SetAnchor({0, 1});
    rt->pivot = {0, 1};
    rt->anchoredPosition = {20, -10};
    rt->sizeDelta = {80, 88};  // five lines fit
    auto* t = o->AddComponent<UI::Text>();
    t->text = "many short words wrap onto lines";
    t->fontSize = 14;
    t->alignment = TextAnchor::UpperRight;
    renderer->Render();
    Image img = renderer->Capture();
    int inside = 0, outside = 0, maxX = 0, minY = 100;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // Faint edge pixels count as blank, so a soft fringe is not taken for ink outside the
            // box.
            if (R(img.At(x, y)) < 60) continue;
            bool in = x >= 20 && x < 100 && y >= 10 && y < 98;
            (in ? inside : outside) += 1;
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
        }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
    EXPECT_GE(maxX, 94);  // right-aligned lines end at the box's right edge
    EXPECT_LE(minY, 16);  // the first line sits at the top

    // Best fit shrinks a number too long for its box until it fits.
    t->text = "1234567890";
    // Ten digits at size 40 are far wider than 80 pixels, and with wrap off they cannot be split
    // over lines, so shrinking is the way left to fit.
    t->fontSize = 40;
    t->wrap = false;
    t->bestFit = true;
    renderer->Render();
    img = renderer->Capture();
    inside = outside = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (R(img.At(x, y)) >= 60) (x >= 20 && x < 100 && y >= 10 && y < 98 ? inside : outside) += 1;
    // Text that vanished would also leave nothing outside, hence the lower bound.
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
}

TEST_F(RendererTest, WordsColouredLetterByLetterWrapOnlyAtBlanks) {
    if (!renderer->HasFonts()) GTEST_SKIP() << "DejaVu fonts are not installed";
    GameObject* canvas = Label("STAGE");
    auto* t = canvas->transform.GetChild(0)->gameObject()->GetComponent<UI::Text>();
    t->fontSize = 20;
    t->alignment = TextAnchor::UpperLeft;
    // Renders and returns the last column with ink, which is about the text's width since it
    // starts at the left edge. Red alone is enough to look at: white and yellow both have it in
    // full.
    auto rightmost = [&] {
        renderer->Render();
        Image img = renderer->Capture();
        int maxX = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (R(img.At(x, y)) > 60) maxX = std::max(maxX, x);
        return maxX;
    };
    // Measured while the label still spans the canvas, so the word stands on one line.
    int word = rightmost();
    auto* rt = t->rectTransform();
    // Between stretched anchors sizeDelta would be added to the canvas's size; with both anchors
    // on one corner it is the box's own size.
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->pivot = {0, 1};
    rt->sizeDelta = {static_cast<float>(word) + 28, 100};  // room for one word, a blank and a letter
    std::string perLetter;
    bool odd = false;  // alternating colours keep every letter a run of its own
    // The flag flips before the choice, so S is white, T yellow, A white and so on, the blank
    // included.
    for (char c : std::string("STAGE STAGE"))
        perLetter += std::string((odd = !odd) ? "<color #FFFFFF>" : "<color #FFFF00>") + c + "</color>";
    t->text = perLetter;
    // If a line could break where the colour changes, the second S would follow the blank on the
    // first line and its ink would pass word + 5.
    EXPECT_LE(rightmost(), word + 5);  // letter by letter loses a little kerning, never a whole letter
}

// A translucent plain box (a dialog's dim backdrop) is blended by the renderer itself on the
// off-screen target: pixel for pixel what SDL's own software fill makes of the same picture.
TEST_F(RendererTest, TranslucentPlainBoxBlendsAsSdlsOwnFill) {
    auto noise = std::make_shared<Image>(200, 100);
    // A fixed seed gives the same noise in every run. The lowest byte is alpha, and setting its
    // lower four bits keeps it between 15 and 255.
    uint32_t seed = 12345;
    for (uint32_t& p : noise->pixels) p = (seed = seed * 1664525u + 1013904223u) | 0x0F;  // some see-through
    auto sprite = std::make_shared<Sprite>();
    sprite->image = noise;
    SpriteRenderer* back = Box({0, 0, 0}, Color::White(), 0);
    back->sprite = sprite;
    back->size = {20, 10};
    struct Case {
        Vector3 at;       // world units, 10 pixels each, the screen's centre at 0
        Vector2 size;
        Color color;
    };
    // The third box has its left edge at 100 - 95 - 20 = -15 and its top at 50 - 46 - 15 = -11, so
    // 25 by 19 of its 40 by 30 pixels are on the target. Alpha runs from 0.02, which is 5 of 255,
    // to 0.99, which is 252.
    const Case cases[] = {
        {{0, 0, 0}, {20, 10}, Color{0.02f, 0.02f, 0.08f, 0.65f}},    // the whole target
        {{0.335f, 0.215f, 0}, {3.07f, 2.53f}, Color{1, 0.5f, 0.25f, 0.5f}},  // fractional pixels
        {{-9.5f, 4.6f, 0}, {4, 3}, Color{0.9f, 0.9f, 0.9f, 0.02f}},  // over the top left corner
        {{9.2f, -4.5f, 0}, {3, 3}, Color{0, 0, 0, 0.99f}},            // over the bottom right one
    };
    for (const Case& c : cases) {
        SpriteRenderer* box = Box(c.at, c.color, 1);
        box->size = c.size;
        // The same box is off for one render and on for the next, so the two frames differ by its
        // blend alone.
        box->SetEnabled(false);
        renderer->Render();
        Image before = renderer->Capture();
        box->SetEnabled(true);
        renderer->Render();
        Image after = renderer->Capture();
        // SDL's fill of the same box (cut to whole pixels as SDL cuts it) over the same picture.
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(before.pixels.data(), 200, 100, 32, 800, SDL_PIXELFORMAT_RGBA8888);
        // `from` borrows the pixels of `before` at a pitch of 800, 200 pixels of 4 bytes, so
        // `before` must outlive it. The converted surface has pixels of its own to draw on, which
        // leaves `before` intact for the counts below.
        SDL_Surface* target = SDL_ConvertSurfaceFormat(from, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(sdl, nullptr) << SDL_GetError();
        // Rounds instead of cutting off: 0.5 becomes 127.5 and then 128.
        auto channel = [](float v) { return static_cast<Uint8>(std::lround(v * 255)); };
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl, channel(c.color.r), channel(c.color.g), channel(c.color.b), channel(c.color.a));
        // The centre goes to pixels with y turned over, then half the size comes off. The second
        // case gives about left 88, top 35.2, width 30.7 and height 25.3.
        SDL_FRect rect{100 + c.at.x * 10 - c.size.x * 5, 50 - c.at.y * 10 - c.size.y * 5, c.size.x * 10, c.size.y * 10};
        SDL_RenderFillRectF(sdl, &rect);
        // SDL may hold draw calls in a queue, so they are flushed before the surface's pixels are
        // read.
        SDL_RenderFlush(sdl);
        Image expected(200, 100);
        // Both formats have eight bits a channel, so the way back to Image's layout loses nothing.
        SDL_ConvertPixels(200, 100, SDL_PIXELFORMAT_ARGB8888, target->pixels, target->pitch, SDL_PIXELFORMAT_RGBA8888,
                          expected.pixels.data(), 800);
        // The renderer draws into `target`, so it goes before the surface does.
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(target);
        SDL_FreeSurface(from);
        // No wrong pixels would prove little if the box had not been drawn at all; `changed` shows
        // it left a mark even at the lowest alpha.
        size_t changed = 0, wrong = 0;
        for (size_t i = 0; i < after.pixels.size(); ++i) {
            changed += after.pixels[i] != before.pixels[i];
            wrong += after.pixels[i] != expected.pixels[i];
        }
        EXPECT_GT(changed, 0u) << "box at " << c.at.x << ", " << c.at.y;
        EXPECT_EQ(wrong, 0u) << "box at " << c.at.x << ", " << c.at.y;
        // Taken out so that the next case is drawn over the noise alone.
        box->gameObject()->SetActive(false);
    }
}

TEST_F(RendererTest, FullSaturationCutMakesTheFrameGrey) {
    Box({0, 0, 0}, Color::Hex(0xE04020), 0);
    auto* fx = GameObject::Create("Volume")->AddComponent<ColorAdjustments>();
    renderer->Render();
    uint32_t before = PixelAt(100, 50);
    EXPECT_GT(R(before), G(before) + 100);
    fx->saturation = -100;
    auto* canvas = GameObject::Create("Dialog");
    canvas->AddComponent<Canvas>()->referenceResolution = {200, 100};
    auto* panel = GameObject::Create("Panel", &canvas->transform);
    auto* rt = panel->AddComponent<RectTransform>();
    rt->SetAnchor({0, 0});
    rt->pivot = {0, 0};
    // The panel covers x 0 to 20 and y 80 to 100 of the image: (5, 95) is inside it, and the box
    // in the middle stays uncovered.
    rt->sizeDelta = {20, 20};
    panel->AddComponent<UI::Image>()->color = Color::Hex(0x00FF00);
    renderer->Render();
    uint32_t grey = PixelAt(100, 50);
    EXPECT_NEAR(R(grey), G(grey), 1);
    EXPECT_NEAR(G(grey), B(grey), 1);
    // The weights give about 95.7. A plain mean of the three channels would be about 106.7 and
    // fail.
    EXPECT_NEAR(R(grey), 0.2126 * 0xE0 + 0.7152 * 0x40 + 0.0722 * 0x20, 2);  // keeps its lightness
    uint32_t dialog = PixelAt(5, 95);  // overlay UI keeps its colour
    EXPECT_EQ(G(dialog), 255);
    EXPECT_EQ(R(dialog), 0);
    // A value halfway to grey would be about 160 red and 80 green; the bounds are looser, asking
    // that red drops yet keeps a clear lead.
    fx->saturation = -50;
    renderer->Render();
    uint32_t half = PixelAt(100, 50);
    EXPECT_GT(R(half), G(half) + 40);
    EXPECT_LT(R(half), R(before));
}

TEST_F(RendererTest, FilledImageDrawsOnlyItsShare) {
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>()->referenceResolution = {200, 100};
    auto* o = GameObject::Create("Bar", &canvas->transform);
    o->AddComponent<RectTransform>()->Stretch();
    auto* img = o->AddComponent<UI::Image>();
    img->type = UI::Image::Type::Filled;
    // A quarter of 200 is 50 columns from the left, so 10 is inside the fill and 60 beyond it.
    img->fillAmount = 0.25f;
    renderer->Render();
    EXPECT_EQ(R(PixelAt(10, 50)), 255);
    EXPECT_EQ(R(PixelAt(60, 50)), 0);
}

TEST_F(RendererTest, EnvelopeCoversTheBoxAndCropsTheSides) {
    auto picture = std::make_shared<Image>(4, 1);
    picture->At(0, 0) = Image::Pack(255, 0, 0, 255);
    picture->At(1, 0) = picture->At(2, 0) = Image::Pack(0, 255, 0, 255);
    picture->At(3, 0) = Image::Pack(0, 0, 255, 255);
    auto sprite = std::make_shared<Sprite>();
    sprite->image = picture;
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>()->referenceResolution = {200, 100};
    auto* o = GameObject::Create("Back", &canvas->transform);
    auto* rt = o->AddComponent<RectTransform>();
    rt->sizeDelta = {100, 100};  // a square box in the middle
    auto* img = o->AddComponent<UI::Image>();
    img->sprite = sprite;
    // To cover the box the 4 by 1 picture grows to 400 by 100 and its middle 100 columns show,
    // source 1.5 to 2.5, all green. Stretched to the box instead, red would fill x 50 to 75 and
    // the sample at 52 would fail.
    img->envelope = true;
    renderer->Render();
    for (int x : {52, 100, 147}) {
        uint32_t p = PixelAt(x, 50);
        EXPECT_EQ(G(p), 255) << x;
        EXPECT_EQ(R(p), 0) << x;
    }
    EXPECT_EQ(G(PixelAt(30, 50)), 0);  // nothing outside the box
}

// The renderer keeps what it can between frames (copies at drawn sizes, the unchanged backdrop);
// whatever changed, a frame must come out as a fresh renderer draws it.
TEST_F(RendererTest, AFrameDrawnAfterOthersMatchesTheSameFrameDrawnAfresh) {
    auto picture = std::make_shared<Image>(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {  // a disc with soft edges, so blending and scaling both show
            // The distance is from the middle of the 16 pixels. Alpha is 255 at a distance of 6,
            // 128 at 7 and 0 at 8, a rim about two pixels wide.
            float d = std::hypot(x - 7.5f, y - 7.5f);
            auto a = static_cast<uint8_t>(std::clamp((8 - d) * 128, 0.f, 255.f));
            picture->At(x, y) = Image::Pack(static_cast<uint8_t>(x * 16), 200, static_cast<uint8_t>(y * 16), a);
        }
    auto disc = std::make_shared<Sprite>();
    disc->image = picture;
    // Borders of 4 cut the 12 by 12 picture into nine equal parts. The middle one is transparent,
    // so what lies beneath shows through it.
    auto framePicture = std::make_shared<Image>(12, 12, Image::Pack(90, 60, 200, 255));
    for (int i = 4; i < 8; ++i)
        for (int j = 4; j < 8; ++j) framePicture->At(i, j) = Image::Pack(0, 0, 0, 0);
    auto frame = std::make_shared<Sprite>();
    frame->image = framePicture;
    frame->worldSize = {1.2f, 1.2f};
    for (float& b : frame->border) b = 4;

    SpriteRenderer* back = Box({0, 0, 0}, Color::Hex(0x203040), 0);
    back->size = {20, 10};
    SpriteRenderer* sliced = Box({-3, 0, 0}, Color::White(), 1);
    sliced->sprite = frame;
    sliced->sliced = true;
    sliced->size = {7.3f, 5.1f};
    std::vector<SpriteRenderer*> discs;
    for (int i = 0; i < 6; ++i) {
        // The discs sit at x -4.5, -2.8, -1.1, 0.6, 2.3 and 4, the odd ones translucent. At 13.7
        // pixels across, the 16 pixel picture has to be scaled by an uneven factor.
        SpriteRenderer* d = Box({-4.5f + 1.7f * i, 1.5f, 0}, i % 2 ? Color{1, 1, 1, 0.6f} : Color::White(), 2);
        d->sprite = disc;
        d->size = {1.37f, 1.37f};
        discs.push_back(d);
    }
    SpriteRenderer* front = Box({2, -2, 0}, Color{1, 0.5f, 0, 0.5f}, 3);
    discs[1]->transform().localRotation = 30;
    GameObject* canvas = Label("Gem 12");
    auto* label = canvas->transform.GetChild(0)->gameObject()->GetComponent<UI::Text>();
    label->shadow = true;
    label->fontSize = 24;
    auto* labelBox = label->gameObject()->GetComponent<RectTransform>();

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes pile up: one is applied to the scene the earlier ones left, so their order is
    // part of the test. The lambdas refer to the test's locals and must not outlive them.
    const std::vector<Change> changes = {
        {"nothing (the backdrop is kept)", [] {}},
        {"nothing again", [] {}},
        {"a disc's colour", [&] { discs[2]->color = Color{0.3f, 1, 1, 1}; }},
        {"the back box moves by a fraction of a pixel", [&] { back->transform().localPosition.x += 0.013f; }},
        {"the front box goes", [&] { front->SetEnabled(false); }},
        {"the nine-slice grows", [&] { sliced->size = {8.1f, 5.5f}; }},
        {"a disc is scaled", [&] { discs[4]->transform().localScale = {1.3f, 1.3f, 1}; }},
        {"the picture's pixels change", [&] {
             auto changed = std::make_shared<Image>(*picture);
             // Keeps alpha in the low byte and paints the rest red, so the disc's shape stays and
             // its colour alone tells old from new.
             for (uint32_t& p : changed->pixels) p = (p & 0xFF) | Image::Pack(255, 0, 0, 0);
             disc->image = changed;
             // The sprite object stays the same while its picture is swapped, and the version goes
             // up with the swap. A disc still drawn from the old pixels would differ from the
             // fresh frame.
             ++disc->version;
         }},
        {"a disc turns on", [&] { discs[1]->transform().localRotation = 75; }},
        {"a disc turns back to nothing", [&] { discs[1]->transform().localRotation = 0; }},
        {"the label's colour", [&] { label->color = Color::Hex(0xFF4040); }},
        {"the label fades", [&] { label->color.a = 0.5f; }},
        {"the label moves by a fraction of a pixel", [&] { labelBox->anchoredPosition.x += 0.4f; }},
        {"the label's text", [&] { label->text = "Gem 13"; }},
        {"a new sprite in the middle of the order", [&] { Box({0, -1, 0}, Color::Hex(0x00FF00), 1); }},
        {"the clear colour", [&] { Camera::main()->backgroundColor = Color::Hex(0x400000); }},
        {"nothing after all that", [] {}},
    };
    // Gives the lasting renderer a frame to build on, so even the first entry, which changes
    // nothing, tests a later frame.
    renderer->Render();
    for (const Change& change : changes) {
        change.apply();
        Step();
        renderer->Render();
        // Draws the same world with no earlier frames behind it. The comparison is exact, so one
        // differing pixel fails.
        auto fresh = Renderer::CreateHeadless(200, 100);
        ASSERT_NE(fresh, nullptr);
        fresh->Render();
        EXPECT_EQ(renderer->Capture().pixels, fresh->Capture().pixels) << "after: " << change.what;
    }
}

// A picture under the kept backdrop is in use while the backdrop is restored: its copy stays, so
// when the backdrop has to be drawn again, long after, nothing is made again.
TEST_F(RendererTest, APictureUnderTheKeptBackdropStaysMade) {
    auto sprite = std::make_shared<Sprite>();
    sprite->image = std::make_shared<Image>(16, 16, Image::Pack(40, 120, 200, 255));
    SpriteRenderer* back = Box({0, 0, 0}, Color::White(), 0);
    back->sprite = sprite;
    back->size = {13.7f, 7.3f};  // drawn scaled: a copy made at that size
    renderer->Render();
    const uint64_t made = renderer->madeFigures().made;
    EXPECT_EQ(made, 1u);
    // Nothing changes for 400 frames. If restoring the backdrop did not count as using its
    // picture, the copy could age out here.
    for (int i = 0; i < 400; ++i) {  // the backdrop is restored frame after frame
        Step();
        renderer->Render();
    }
    Camera::main()->backgroundColor = Color::Hex(0x102030);  // so it is drawn anew
    Step();
    renderer->Render();
    // `made` is a running total, so a higher number would mean the copy was lost and built again.
    EXPECT_EQ(renderer->madeFigures().made, made);
    EXPECT_EQ(renderer->madeFigures().kept, 1u);
}

// A big picture drawn at a new size every frame (a panel scaling in) keeps no copy of each size;
// small ones (a spark turned through angle steps) are kept for the next time.
TEST_F(RendererTest, CopiesOfABigPictureAtPassingSizesAreNotKept) {
    renderer.reset();
    renderer = Renderer::CreateHeadless(400, 400);  // 40 pixels a unit
    ASSERT_NE(renderer, nullptr);
    auto sprite = std::make_shared<Sprite>();
    sprite->image = std::make_shared<Image>(16, 16, Image::Pack(200, 80, 40, 255));
    SpriteRenderer* panel = Box({0, 0, 0}, Color::White(), 0);
    panel->sprite = sprite;
    SpriteRenderer* spark = Box({3, 3, 0}, Color::White(), 1);
    spark->sprite = sprite;
    spark->size = {1, 1};
    for (int i = 1; i <= 30; ++i) {
        panel->size = {4 + 0.05f * i, 4 + 0.05f * i};  // 162 .. 220 pixels
        // The angles run from 7 to 210 degrees without a repeat, so 30 frames need 30 copies of
        // the spark.
        spark->transform().localRotation = 7.f * i;
        Step();
        renderer->Render();
    }
    Renderer::MadeFigures figures = renderer->madeFigures();
    // Thirty panel sizes and thirty spark angles make 60.
    EXPECT_EQ(figures.made, 60u);
    EXPECT_GE(figures.kept, 30u);  // every turned spark
    EXPECT_LE(figures.kept, 32u);  // and the panel's last sizes only
}

// Drawing in software, a turned sprite is a copy made once per angle step: it must still turn
// clockwise on screen about its centre, the way the transform's rotation says.
TEST_F(RendererTest, TurnedSpriteTurnsAboutItsCentre) {
    auto halves = std::make_shared<Image>(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) halves->At(x, y) = x < 10 ? Image::Pack(255, 0, 0, 255) : Image::Pack(0, 255, 0, 255);
    auto sprite = std::make_shared<Sprite>();
    sprite->image = halves;
    // The box is 20 pixels wide like its picture, so nothing is scaled and turning alone moves the
    // colours.
    SpriteRenderer* box = Box({0, 0, 0}, Color::White(), 0);
    box->sprite = sprite;
    const struct {
        float rotation;  // counter-clockwise degrees, as a transform has them
        int redX, redY, greenX, greenY;
    } cases[] = {
        {0, 92, 50, 108, 50},     // red on the left
        {-90, 100, 42, 100, 58},  // a quarter clockwise: red on top
        {90, 100, 58, 100, 42},
        {180, 108, 50, 92, 50},
        {-45, 95, 45, 105, 55},
    };
    for (const auto& c : cases) {
        box->transform().localRotation = c.rotation;
        Step();
        renderer->Render();
        Image img = renderer->Capture();
        EXPECT_GT(R(img.At(c.redX, c.redY)), 200) << c.rotation;
        EXPECT_LT(G(img.At(c.redX, c.redY)), 60) << c.rotation;
        EXPECT_GT(G(img.At(c.greenX, c.greenY)), 200) << c.rotation;
        // Turned by 45 degrees the square reaches 14.1 pixels from its centre, to about y 35.9 and
        // x 85.9. Row 33 and column 83 therefore stay black at all the angles tested, unless the
        // picture turns about another point or grows.
        EXPECT_EQ(R(img.At(100, 33)) + G(img.At(100, 33)), 0) << "nothing beyond the top corner: " << c.rotation;
        EXPECT_EQ(R(img.At(83, 50)) + G(img.At(83, 50)), 0) << "nothing beyond the left corner: " << c.rotation;
    }
}

TEST_F(RendererTest, ScreenshotIsAPngOfTheTargetSize) {
    Box({0, 0, 0}, Color::Hex(0xFF0000), 0);
    renderer->Render();
    std::string error;
    auto path = (dataDir / "shot.png").string();
    // SavePNG does not make missing folders, as the failing call below shows, so this one has to
    // exist first.
    std::filesystem::create_directories(dataDir);
    ASSERT_TRUE(renderer->SavePNG(path, error)) << error;
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    EXPECT_FALSE(renderer->SavePNG((dataDir / "missing" / "dir" / "x.png").string(), error));
    // The message has to name the file that could not be written.
    EXPECT_NE(error.find("x.png"), std::string::npos);
}

}  // namespace
