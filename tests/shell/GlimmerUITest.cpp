/*
 * Checks the arithmetic and text behind the score count-up, the coloured stage banner, the palette
 * shuffle and the choice of praise tier. Most tests call static functions with plain values and
 * need no world; the banner text test creates a component, so it uses the world fixture. The
 * count-up tests carry the state themselves: the caller keeps the shown value and the time since
 * the target last changed, and passes both to every step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "classic/PraiseSpawnerManager.h"
#include "platform/core/Log.h"
#include "shell/GlimmerUI.h"
#include "support/WorldFixture.h"

namespace {

using Corvane::GlimmerUI;
using Corvane::MissonTargetUI;

TEST(GlimmerUICountUp, GlidesWithoutOvershootAndLandsWithinTwoSecondsOfTheLastChange) {
    // 0 -> 45, then 65 one second later, at 60 frames a second.
    int shown = 0, target = 45, maxShown = 0;
    float time = 0;
    bool reached45 = false;
    int frameAt65 = -1;
    // Four seconds: one towards 45 and three towards 65, a second more than the count-up may take.
    for (int frame = 0; frame < 60 * 4; ++frame) {
        if (frame == 60) {
            target = 65;
            time = 0;
        }
        time += 1.f / 60;
        // The result is the start of the next step while time keeps growing, so the steps
        // compound. From 0 to 45 the first frame adds 45 * (1/60) / 2 = 0.375, which rounds to 0;
        // the second adds 0.75, which rounds to 1.
        shown = GlimmerUI::CountUpStep(shown, target, time, 2);
        maxShown = std::max(maxShown, shown);
        reached45 = reached45 || shown >= 45;
        if (shown == 65 && frameAt65 < 0) frameAt65 = frame;
    }
    EXPECT_LE(maxShown, 65);
    EXPECT_TRUE(reached45);
    ASSERT_GE(frameAt65, 0);
    EXPECT_LE(frameAt65 - 60, 120);
    EXPECT_EQ(shown, 65);
}

// Expected values are shown + (target - shown) * time / 2, rounded. 0.2f is slightly above 0.2, so
// 5 * 0.2f / 2 worked out in double lies just over 0.5 and would round to 1; the expected 0 needs
// it treated as an exact half.
TEST(GlimmerUICountUp, RoundsHalvesToEvenAndCountsDownToo) {
    struct Case {
        int shown, target;
        float time;
        int expected;
    } cases[] = {
        {0, 5, 2, 5},       // the clock has run out: exactly the target
        {0, 1, 3, 1},
        {0, 5, 1, 2},       // half way: 2.5 rounds to the even 2
        {0, 3, 1, 2},       // 1.5 rounds to 2
        {0, 5, 0.2f, 0},    // 0.5 rounds to the even 0
        {0, 15, 0.2f, 2},   // 1.5 rounds to 2
        {0, 25, 0.2f, 2},   // 2.5 rounds to 2
        {1500, 0, 1, 750},  // a new game after a high score counts down
        {1500, 1500, 0, 1500},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GlimmerUI::CountUpStep(c.shown, c.target, c.time, 2), c.expected) << c.shown << "->" << c.target << " at " << c.time;
}

// A float alone cannot carry these values: 123456789 would become 123456792. The largest gap,
// 4294967295, does not fit in an int either, so the subtraction needs a wider type.
TEST(GlimmerUICountUp, CountsExactlyUpToTheTopOfTheRange) {
    struct Case {
        int shown, target;
        float time;
        int expected;
    } cases[] = {
        {0, 2147483647, 2, 2147483647},
        {0, 123456789, 2, 123456789},
        {0, 123456789, 1, 61728394},           // 61728394.5 rounds to the even value
        {2147483647, 0, 1, 1073741824},         // 1073741823.5 rounds to the even value
        {-2147483647 - 1, 2147483647, 1, 0},   // the largest gap: -0.5 rounds to 0
        {2147483000, 2147483647, 0.5f, 2147483162},  // 161.75 of 647 points
    };
    for (const auto& c : cases)
        EXPECT_EQ(GlimmerUI::CountUpStep(c.shown, c.target, c.time, 2), c.expected) << c.shown << "->" << c.target << " at " << c.time;
    // Frame by frame from 0 the count only climbs and lands on the stored score itself.
    int shown = 0;
    float time = 0;
    // 150 frames are 2.5 seconds, so the clock passes the 2 second duration and the last steps
    // must return the target itself.
    for (int frame = 0; frame < 150; ++frame) {
        time += 1.f / 60;
        int next = GlimmerUI::CountUpStep(shown, 2147483647, time, 2);
        ASSERT_GE(next, shown) << frame;
        shown = next;
    }
    EXPECT_EQ(shown, 2147483647);
}

class MissonTargetUITest : public Testing::WorldFixture {};

TEST_F(MissonTargetUITest, StageTextHasOneColouredPiecePerCharacterCyclingTheShuffledPalette) {
    auto* banner = world().CreateObject("Banner")->AddComponent<MissonTargetUI>();
    // Three distinct colours for eight characters, so characters 0, 3 and 6 share a colour
    // whichever order the shuffle picks.
    banner->randomColorArray = {Engine::Color::Hex(0xFF0000), Engine::Color::Hex(0x00FF00), Engine::Color::Hex(0x0000FF)};
    std::string text = banner->SetLevelText(12);
    // Group 1 is the colour and group 2 the character; the dot also matches the space in "STAGE
    // 12".
    std::regex piece("<color #([0-9A-F]{6})>(.)</color>");
    std::vector<std::string> colours, chars;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), piece); it != std::sregex_iterator(); ++it) {
        colours.push_back((*it)[1]);
        chars.push_back((*it)[2]);
    }
    // This has to be an ASSERT, since the lines below index colours up to 6.
    ASSERT_EQ(chars, (std::vector<std::string>{"S", "T", "A", "G", "E", " ", "1", "2"}));
    EXPECT_EQ(colours[0], colours[3]);
    EXPECT_EQ(colours[0], colours[6]);
    EXPECT_NE(colours[0], colours[1]);
    EXPECT_NE(colours[1], colours[2]);
    // The scene's palette itself is left in order.
    EXPECT_EQ(MissonTargetUI::ColorHex(banner->randomColorArray[0]), "FF0000");
}

TEST(MissonTargetUIShuffle, IsAPermutationAndVariesWithTheRandomSource) {
    std::vector<Engine::Color> palette;
    // The colours run from 0x100000 to 0x600000, so the first hex digit, 1 to 6, identifies each
    // one.
    for (unsigned i = 0; i < 6; ++i) palette.push_back(Engine::Color::Hex(0x100000 * (i + 1)));
    std::set<std::string> orders;
    for (int run = 0; run < 20; ++run) {
        auto shuffled = MissonTargetUI::ShuffleArray(palette);
        std::string order;
        for (auto& c : shuffled) order += MissonTargetUI::ColorHex(c).substr(0, 1);
        std::string sorted = order;
        std::sort(sorted.begin(), sorted.end());
        // Sorting the digits shows that no colour was lost or repeated, whatever the order.
        EXPECT_EQ(sorted, "123456");
        orders.insert(order);
    }
    // Six colours have 720 orders, so 20 random shuffles giving five or fewer different ones is
    // practically impossible.
    EXPECT_GT(orders.size(), 5u);
}

TEST(PraiseTierChoice, LastTierBelowTheGroupSize) {
    // Sized up front and never grown, because array keeps pointers to its elements.
    std::vector<Corvane::PriaseSO> tiers(4);
    int counts[] = {5, 8, 12, 20};
    std::vector<const Corvane::PriaseSO*> array;
    for (int i = 0; i < 4; ++i) {
        tiers[i].count = counts[i];
        array.push_back(&tiers[i]);
    }
    // A tier's count must be strictly below the group size: 8 still gets tier 0 and 9 gets tier 1.
    // A group of 5 is above no count and falls back to the first tier.
    struct Case {
        int group, tier;
    } cases[] = {{5, 0}, {8, 0}, {9, 1}, {12, 1}, {13, 2}, {20, 2}, {21, 3}, {60, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(Corvane::PraiseSpawnerManager::GetPriaseSOByCount(array, c.group), array[c.tier]) << c.group;

    // The capture must exist before the call so that it holds the error logged for an empty array.
    Engine::Log::Capture capture;
    EXPECT_EQ(Corvane::PraiseSpawnerManager::GetPriaseSOByCount({}, 6), nullptr);
    EXPECT_EQ(capture.Errors(), (std::vector<std::string>{"please set match count praise text array"}));
}

}  // namespace
