/*
 * Tests the text code a Replay is shared as: Encode writes it, Decode gives back an equal Replay
 * or nothing plus a message. The messages tell apart text that is no replay, a damaged code and
 * one made under other rules. Content is a separate matter, asked of a decoded Replay through
 * ContentMismatch.
 */
#include <gtest/gtest.h>

#include <string>

#include "gem/Replay.h"

using Corvane::Replay;
using Kind = Corvane::Replay::Input::Kind;

namespace {

Replay Sample() {
    Replay r;
    r.mode = Replay::Mode::TimeRush;
    r.seed = 0xfedcba9876543210ull;
    r.content = 0xdeadbeef;
    r.day = 20812;
    r.startLevel = 3;
    r.startScore = 5160;
    // Zeros between the filled slots show that positions in the stock survive, not just the
    // amounts.
    r.startStock = {0, 2, 0, 1, 0, 7};
    r.finalScore = 2147483647;
    r.finalStep = 90000;
    // Covers awkward inputs: two on the same step 12, whose order must hold, a long gap before
    // step 89999, and a tap with a negative coordinate.
    r.inputs = {{12, Kind::Tap, 0, 0}, {12, Kind::Prop, 5, 0}, {400, Kind::Tap, 9, 11}, {401, Kind::Palette, 3, 0},
                {700, Kind::Pause, 0, 0}, {1300, Kind::Resume, 0, 0}, {1301, Kind::Grant, 2, 0},
                {89999, Kind::Tap, -1, 20}};
    return r;
}

TEST(Replay, CodeRoundTripsEveryField) {
    // The default Replay covers the other end, with no inputs at all.
    for (Replay r : {Sample(), Replay{}}) {
        std::string code = r.Encode();
        ASSERT_EQ(code.rfind("GLR1-", 0), 0u) << code;
        EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_", 5),
                  std::string::npos)
            << "a code travels in an address: " << code;
        std::string error;
        auto back = Replay::Decode("  " + code + "\n", error);  // pasted with stray blanks
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, r);
    }
}

TEST(Replay, CodeIsCompact) {
    Replay r = Sample();
    r.inputs.clear();
    for (int i = 0; i < 300; ++i) r.inputs.push_back({i * 90, Kind::Tap, i % 9, i % 12});
    // The limit of 1500 characters covers the whole code, prefix and header fields included.
    EXPECT_LT(r.Encode().size(), 300u * 5);  // about four bytes a tap, in base64
}

TEST(Replay, DamagedCodesAreRefusedWithAMessage) {
    const std::string code = Sample().Encode();
    std::string flipped = code;
    // Swapping to B when the character is already A guarantees a real change, whatever the code
    // contains.
    flipped[code.size() / 2] = flipped[code.size() / 2] == 'A' ? 'B' : 'A';
    struct Case {
        std::string code;
        std::string says;
    };
    // The last case has the right prefix but over two million characters, and is turned down as no
    // replay at all rather than as damaged.
    for (const Case& c : {Case{"", "not a Glimmerloom replay"}, Case{"hello", "not a Glimmerloom replay"},
                          Case{"GLR1-", "damaged"}, Case{"GLR1-!!!!", "damaged"}, Case{flipped, "damaged"},
                          Case{code.substr(0, code.size() - 3), "damaged"}, Case{code + "AAAA", "damaged"},
                          Case{"GLR1-" + std::string(2u << 20, 'A'), "not a Glimmerloom replay"}}) {
        std::string error;
        EXPECT_FALSE(Replay::Decode(c.code, error)) << c.code.substr(0, 40);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(Replay, OtherContentIsNamed) {
    Replay r = Sample();
    // An empty string means the content matches.
    EXPECT_EQ(r.ContentMismatch(r.content), "");
    EXPECT_NE(r.ContentMismatch(r.content + 1).find("other levels or gems"), std::string::npos);
}

TEST(Replay, ACodeFromOtherRulesSaysSo) {
    Replay r = Sample();
    // Encode writes the version held in the Replay, not the constant, which lets the test produce
    // a code from other rules.
    r.rulesVersion = Replay::kRulesVersion + 1;
    std::string error;
    EXPECT_FALSE(Replay::Decode(r.Encode(), error));
    EXPECT_NE(error.find("another version of the game's rules"), std::string::npos) << error;
}

}  // namespace
