/*
 * Checks the parser that cuts a string with colour tags into runs of text, and the function that
 * strips such tags. Each table row pairs an input with the runs expected from it, and one loop
 * compares the number of runs, then text, then colour. A tag that is malformed or has no partner
 * stays in the text as written.
 */
#include <gtest/gtest.h>

#include "platform/core/RichText.h"

using Engine::Color;
using Engine::ParseColorTags;
using Engine::TextRun;

namespace {

const Color kRed = Color::Hex(0xFF0000);
const Color kGreen = Color::Hex(0x00FF00);

// The name only labels failures; a run whose colour is nullopt is text outside any valid tag.
struct Case {
    const char* name;
    std::string input;
    std::vector<TextRun> runs;
};

TEST(ColorTags, SplitsTaggedRunsAndKeepsBadTagsAsText) {
    // In the nested row, closing the inner tag brings red back, giving red, green, red. With one
    // of two unclosed, the inner pair still colours b while the outer opener joins the a before it
    // as plain text.
    const Case cases[] = {
        {"plain", "Score 100", {{"Score 100", std::nullopt}}},
        {"blank form", "a<color #FF0000>b</color>c", {{"a", std::nullopt}, {"b", kRed}, {"c", std::nullopt}}},
        {"equals form", "<color=#00ff00>12</color>/30", {{"12", kGreen}, {"/30", std::nullopt}}},
        {"nested", "<color=#FF0000>a<color=#00FF00>b</color>c</color>", {{"a", kRed}, {"b", kGreen}, {"c", kRed}}},
        {"alpha byte", "<color=#FF000080>x</color>", {{"x", Color{1, 0, 0, 128 / 255.f}}}},
        {"unclosed", "<color=#FF0000>late", {{"<color=#FF0000>late", std::nullopt}}},
        {"stray close", "a</color>b", {{"a</color>b", std::nullopt}}},
        {"short colour", "<color=#F00>x</color>", {{"<color=#F00>x</color>", std::nullopt}}},
        {"bad hex", "<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", std::nullopt}}},
        {"no bracket end", "<color=#FF0000 x</color>", {{"<color=#FF0000 x</color>", std::nullopt}}},
        {"other tag", "<b>x</b>", {{"<b>x</b>", std::nullopt}}},
        {"lone bracket at end", "3 <", {{"3 <", std::nullopt}}},
        {"one of two unclosed", "<color=#FF0000>a<color=#00FF00>b</color>",
         {{"<color=#FF0000>a", std::nullopt}, {"b", kGreen}}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        auto runs = ParseColorTags(c.input);
        // Stops the test on a mismatch, since the loop below indexes both lists with the same i.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.name;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text) << c.name << " run " << i;
            // Past this point both runs have a colour or neither has, so both can be dereferenced.
            ASSERT_EQ(runs[i].color.has_value(), c.runs[i].color.has_value()) << c.name << " run " << i;
            if (runs[i].color) {
                // One step of a colour byte is about 0.0039, so the tolerance of 0.001 still
                // catches a channel that is off by one.
                EXPECT_NEAR(runs[i].color->r, c.runs[i].color->r, 1e-3) << c.name;
                EXPECT_NEAR(runs[i].color->g, c.runs[i].color->g, 1e-3) << c.name;
                EXPECT_NEAR(runs[i].color->a, c.runs[i].color->a, 1e-3) << c.name;
            }
        }
    }
}

TEST(ColorTags, StripLeavesOnlyTheVisibleText) {
    EXPECT_EQ(Engine::StripColorTags("Best <color #FFD700>1200</color> pts"), "Best 1200 pts");
    EXPECT_EQ(Engine::StripColorTags("<color=#12>"), "<color=#12>");
}

}  // namespace
