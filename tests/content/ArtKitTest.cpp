/*
 * Checks the sprites ArtKit draws, mostly by reading their pixels. Finished sprites sit in a cache
 * that belongs to the class and not to a test, so a test that compares two drawings keeps the
 * first ones in a map, calls Clear and asks for them again. Many tests loop over Names() or a list
 * of kinds, so a newly added sprite comes under them without an edit here. Where a failure has to
 * be reported, or must not occur, a log capture is opened before the calls it watches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "content/ArtKit.h"
#include "platform/sdl/ImageIO.h"
#include "platform/core/Log.h"
#include "support/WorldFixture.h"

using Corvane::ArtKit;

namespace {

class ArtKitTest : public Testing::WorldFixture {};

// A pixel is packed red, green, blue, alpha from the top byte down: 0xFF0000FF is opaque red and
// gives 255 here.
uint8_t AlphaAt(const Engine::Image& img, int x, int y) { return img.At(x, y) & 0xFF; }

std::vector<bool> Mask(const Engine::Image& img) {
    std::vector<bool> m(img.pixels.size());
    // Half opacity is the cut: alpha 127 is outside and 128 inside. Colour is dropped, so two
    // masks differ only where the shapes do.
    for (size_t i = 0; i < m.size(); ++i) m[i] = (img.pixels[i] & 0xFF) >= 128;
    return m;
}

TEST_F(ArtKitTest, EveryListedNameIsDrawnAndNothingElse) {
    // A set swallows repeats, so its size drops below the list's when a name occurs twice.
    // Comparing only the two sets would hide that.
    std::set<std::string> listed(ArtKit::kSpriteNames.begin(), ArtKit::kSpriteNames.end());
    EXPECT_EQ(listed.size(), ArtKit::kSpriteNames.size()) << "a name is listed twice";
    std::set<std::string> drawn(ArtKit::Names().begin(), ArtKit::Names().end());
    EXPECT_EQ(drawn.size(), ArtKit::Names().size()) << "a name is drawn twice";
    EXPECT_EQ(listed, drawn);
    for (auto* kind : ArtKit::kGemKinds) {
        EXPECT_TRUE(ArtKit::Has(std::string("gem_") + kind)) << kind;
        EXPECT_TRUE(ArtKit::Has(std::string("gem_flash_") + kind)) << kind;
    }
    for (auto* colour : ArtKit::kButtonColours)
        for (auto* form : {"button_", "button_round_"})
            for (auto* state : {"", "_pressed"})
                EXPECT_TRUE(ArtKit::Has(std::string(form) + colour + state)) << form << colour << state;
}

// The pictures a window draws after its first frame are the ones it would have drawn up front,
// and one already handed out (maybe on screen) stays the one Get returns.
TEST_F(ArtKitTest, PicturesDrawnInTheBackgroundMatchThoseDrawnAtOnce) {
    // Starts from an empty cache, so gem_red is drawn on demand before the worker begins.
    ArtKit::Clear();
    Engine::SpriteRef early = ArtKit::Get("gem_red");
    ArtKit::BuildInBackground();
    ArtKit::BuildInBackground();  // once is enough; a second call starts nothing
    // The worker may be busy at this point, so either side may draw panel. Whichever picture is
    // handed out has to survive Build.
    Engine::SpriteRef meanwhile = ArtKit::Get("panel");
    ArtKit::Build();  // takes in what the worker drew
    // Compares references, not pixels: a second picture with equal content would fail.
    EXPECT_EQ(ArtKit::Get("gem_red"), early);
    EXPECT_EQ(ArtKit::Get("panel"), meanwhile);
    std::map<std::string, Engine::SpriteRef> later;
    // Holding the references keeps the old pictures readable after Clear, and stops a new one from
    // reusing an old address and passing for the same.
    for (const std::string& name : ArtKit::Names()) later[name] = ArtKit::Get(name);
    ArtKit::Clear();
    for (const std::string& name : ArtKit::Names()) {
        Engine::SpriteRef now = ArtKit::Get(name);
        // Without this check the pixel comparison below could be a picture against itself and
        // prove nothing.
        ASSERT_NE(later[name], now) << name << " was not drawn again";
        EXPECT_EQ(later[name]->image->pixels, now->image->pixels) << name;
        EXPECT_EQ(later[name]->worldSize, now->worldSize) << name;
    }
}

// A run that never shows a picture makes each with the size, border and world size it would
// have painted, and blank pixels; painting again afterwards gives the pictures as before.
TEST_F(ArtKitTest, UnpaintedPicturesKeepEverySizeOfThePaintedOnes) {
    ArtKit::Clear();
    std::map<std::string, Engine::SpriteRef> painted;
    for (const std::string& name : ArtKit::Names()) painted[name] = ArtKit::Get(name);
    ArtKit::Clear();
    // The paint switch outlives the test. Left off, it would give blank pictures to tests that run
    // later in the same process.
    struct PaintAgain {
        ~PaintAgain() { ArtKit::PaintPictures(true); }
    } paintAgain;  // also when an assertion below fails
    ArtKit::PaintPictures(false);
    for (const std::string& name : ArtKit::Names()) {
        SCOPED_TRACE(name);
        Engine::SpriteRef blank = ArtKit::Get(name), was = painted[name];
        EXPECT_EQ(blank->image->width, was->image->width);
        EXPECT_EQ(blank->image->height, was->image->height);
        EXPECT_EQ(blank->image->pixels.size(), was->image->pixels.size());
        EXPECT_EQ(blank->worldSize, was->worldSize);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(blank->border[i], was->border[i]);
        // The zeros have to number as many as all the pixels, so one painted pixel is enough to
        // fail.
        EXPECT_EQ(std::count(blank->image->pixels.begin(), blank->image->pixels.end(), 0u),
                  static_cast<std::ptrdiff_t>(blank->image->pixels.size()));
    }
    ArtKit::PaintPictures(true);
    // The cache holds blank pictures by now; emptying it makes the next Get paint gem_red anew.
    ArtKit::Clear();
    EXPECT_EQ(ArtKit::Get("gem_red")->image->pixels, painted["gem_red"]->image->pixels);
}

TEST_F(ArtKitTest, EverySpriteHasPixelsASizeAndTransparentCorners) {
    // Only these fill their whole picture.
    const std::set<std::string> fullBleed = {"white", "background"};
    // Opened before Build, so that errors raised while drawing reach the check at the end.
    Engine::Log::Capture log;
    ArtKit::Build();  // on all cores
    for (const std::string& name : ArtKit::Names()) {
        SCOPED_TRACE(name);
        Engine::SpriteRef s = ArtKit::Get(name);
        ASSERT_TRUE(s && s->image);
        EXPECT_EQ(s->name, name);
        const Engine::Image& img = *s->image;
        ASSERT_GT(img.width, 0);
        // The corner and edge reads below go by width and height, so a mismatch has to stop the
        // test here.
        ASSERT_EQ(img.pixels.size(), static_cast<size_t>(img.width) * img.height);
        EXPECT_GT(s->worldSize.x, 0);
        EXPECT_GT(s->worldSize.y, 0);
        int opaque = 0;
        // Counts pixels more than a quarter opaque. A picture of 100 by 100 has 10000 pixels and
        // needs over 200 of them.
        for (uint32_t p : img.pixels) opaque += (p & 0xFF) > 64;
        EXPECT_GT(opaque, static_cast<int>(img.pixels.size() / 50)) << "almost nothing drawn";
        if (fullBleed.count(name)) continue;
        for (auto [x, y] : {std::pair{0, 0}, {img.width - 1, 0}, {0, img.height - 1}, {img.width - 1, img.height - 1}})
            EXPECT_EQ(AlphaAt(img, x, y), 0) << "corner " << x << "," << y;
        // Nothing is cut off by the picture's edge.
        int edge = 0;
        // The unary plus turns the uint8_t into an int, as std::max over a braced list needs one
        // common type.
        for (int x = 0; x < img.width; ++x) edge = std::max({edge, +AlphaAt(img, x, 0), +AlphaAt(img, x, img.height - 1)});
        for (int y = 0; y < img.height; ++y) edge = std::max({edge, +AlphaAt(img, 0, y), +AlphaAt(img, img.width - 1, y)});
        // A faint fringe of alpha 15 or less may reach the border.
        EXPECT_LT(edge, 16) << "touches the edge";
    }
    EXPECT_TRUE(log.Errors().empty());
}

// Compares two outlines by the pixels both cover, divided by those either covers. Masks of 1000
// pixels each that share 900 cover 1100 together, which gives 0.82 and passes; sharing 950 gives
// 950 / 1050, or 0.90, and fails.
TEST_F(ArtKitTest, GemKindsDifferInOutlineNotOnlyInColour) {
    std::vector<std::vector<bool>> masks;
    for (auto* kind : ArtKit::kGemKinds) masks.push_back(Mask(*ArtKit::Get(std::string("gem_") + kind)->image));
    for (size_t a = 0; a < masks.size(); ++a) {
        // Starting at a + 1 visits each pair once and never sets a mask against itself.
        for (size_t b = a + 1; b < masks.size(); ++b) {
            int both = 0, either = 0;
            // The index runs over the first mask and is used on both, so the gem pictures need the
            // same pixel count.
            for (size_t i = 0; i < masks[a].size(); ++i) {
                both += masks[a][i] && masks[b][i];
                either += masks[a][i] || masks[b][i];
            }
            EXPECT_LT(static_cast<float>(both) / either, 0.85f)
                << ArtKit::kGemKinds[a] << " and " << ArtKit::kGemKinds[b] << " look alike";
        }
    }
}

TEST_F(ArtKitTest, NineSliceBordersLeaveAMiddle) {
    ArtKit::Build();
    int sliced = 0;
    for (const std::string& name : ArtKit::Names()) {
        auto s = ArtKit::Get(name);
        float l = s->border[0], b = s->border[1], r = s->border[2], t = s->border[3];
        // Four zero borders mark a sprite that is not sliced.
        if (l + b + r + t == 0) continue;
        ++sliced;
        // Strictly less, so something is left to stretch: borders of 20 and 20 fail on a width of
        // 40 and pass on 41.
        EXPECT_LT(l + r, s->image->width) << name;
        EXPECT_LT(b + t, s->image->height) << name;
    }
    // Keeps the loop from passing on nothing if the borders were lost.
    EXPECT_GE(sliced, 10);  // buttons, panels, bars
}

TEST_F(ArtKitTest, TintableSpritesAreColourless) {
    for (auto* name : {"block_cell", "block_line", "block_glow", "particle_dot", "particle_star", "particle_snow",
                       "white", "icon_pause", "icon_home", "icon_sound_on"}) {
        SCOPED_TRACE(name);
        for (uint32_t p : ArtKit::Get(name)->image->pixels) {
            // A fully transparent pixel shows no colour, so its other bytes do not matter.
            if ((p & 0xFF) == 0) continue;
            int r = p >> 24, g = (p >> 16) & 0xFF, b = (p >> 8) & 0xFF;
            // Grey has equal channels, and the two differences together may reach 40: 200, 190,
            // 180 gives 20 and passes, 255, 200, 200 gives 55 and fails. The assertion ends the
            // test at the first coloured pixel instead of reporting thousands.
            ASSERT_LE(std::abs(r - g) + std::abs(g - b), 40) << std::hex << p;
        }
    }
}

TEST_F(ArtKitTest, UnknownNameGivesAVisibleStandInAndOneError) {
    Engine::Log::Capture log;
    auto a = ArtKit::Get("gem_tartan");
    auto b = ArtKit::Get("gem_tartan");
    ASSERT_TRUE(a && a->image);
    EXPECT_EQ(a, b);
    EXPECT_GT(a->image->width, 0);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("gem_tartan"), std::string::npos);
    EXPECT_FALSE(ArtKit::Has("gem_tartan"));
}

TEST_F(ArtKitTest, ContactSheetIsWrittenAsPng) {
    Engine::Image sheet = ArtKit::ContactSheet();
    // SavePng does not create folders, as the next test shows, so this has to come first.
    std::filesystem::create_directories(dataDir);
    auto path = (dataDir / "artkit.png").string();
    ASSERT_TRUE(Engine::SavePng(sheet, path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    // GLIMMER_ARTKIT_SHEET=/tmp/artkit.png keeps a copy to look at.
    if (const char* copy = std::getenv("GLIMMER_ARTKIT_SHEET")) Engine::SavePng(sheet, copy);
}

TEST_F(ArtKitTest, SavePngReportsAnUnwritablePath) {
    Engine::Log::Capture log;
    Engine::Image img(4, 4, 0xFFFFFFFFu);
    EXPECT_FALSE(Engine::SavePng(img, (dataDir / "no-such-folder" / "x.png").string()));
    EXPECT_FALSE(Engine::SavePng(Engine::Image{}, (dataDir / "empty.png").string()));
    // One error for the path and one for the default-constructed image.
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_NE(log.Errors()[0].find("no-such-folder"), std::string::npos);
}

}  // namespace

// The page's icons: a rounded tile with see-through corners, or an opaque square for the phone
// to cut (maskable, touch icon); either way gems in the middle, at every size asked for.
TEST_F(ArtKitTest, AppIconsAreTilesOrOpaqueSquaresWithGemsInside) {
    for (int size : {16, 32, 180, 512}) {
        for (bool fullBleed : {false, true}) {
            SCOPED_TRACE(std::to_string(size) + (fullBleed ? " full bleed" : " tile"));
            Engine::Image icon = ArtKit::AppIcon(size, fullBleed);
            ASSERT_EQ(icon.width, size);
            ASSERT_EQ(icon.height, size);
            for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
                EXPECT_EQ(AlphaAt(icon, x, y), fullBleed ? 255 : 0) << x << "," << y;
            EXPECT_EQ(AlphaAt(icon, size / 2, size / 10), 255);
            // A gem's red where the picture's first gem sits, not the violet backdrop.
            int gx = size < 64 ? size / 2 : size * 3 / 10, gy = size < 64 ? size / 2 : size * 3 / 10;
            uint32_t gem = icon.At(gx, gy), backdrop = icon.At(size / 2, size / 10);
            // The top byte is red and the third one blue, so which of the two is larger tells the
            // gem from the backdrop.
            EXPECT_GT(gem >> 24, (gem >> 8) & 0xFF) << "not red at the gem";
            EXPECT_LT(backdrop >> 24, (backdrop >> 8) & 0xFF) << "the backdrop is not violet";
        }
    }
}
