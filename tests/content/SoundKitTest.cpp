/*
 * Measures the clips SoundKit makes through their 16-bit samples: length, loudness, how they end
 * and whether the music loops. Clips are cached for the whole process, so a test that wants them
 * made again calls Clear first. MakeSilent stays in force until Clear, which is why the order of
 * the two calls matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "content/SoundKit.h"
#include "platform/core/Log.h"
#include "support/WorldFixture.h"

using Corvane::SoundKit;

namespace {

class SoundKitTest : public Testing::WorldFixture {};

int Peak(const Engine::AudioClip& c) {
    int peak = 0;
    // Taken as int, because the magnitude of -32768 does not fit into 16 bits.
    for (int16_t s : c.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

TEST_F(SoundKitTest, EveryClipHasItsLengthAndStaysBelowFullScale) {
    struct Expect {
        float minSeconds, maxSeconds;
    };
    // The beep must be shorter than the score count-up's 0.05 s beep interval; pops are short
    // because a group plays one per gem, 0.1 s apart.
    const std::map<std::string, Expect> lengths = {
        {"pop", {0.05f, 0.15f}},        {"pop_soft", {0.05f, 0.15f}},    {"pop_bright", {0.05f, 0.15f}},
        {"bulk_pop", {0.3f, 0.8f}},     {"stage_clear", {1.0f, 2.5f}},   {"level_up", {0.5f, 1.5f}},
        {"game_over", {1.0f, 2.5f}},    {"score_beep", {0.01f, 0.05f}},  {"ui_click", {0.01f, 0.08f}},
        {"refuse", {0.1f, 0.3f}},       {"reward", {0.3f, 1.2f}},       {"block_place", {0.05f, 0.3f}},  {"line_clear", {0.3f, 1.0f}},
        {"praise", {0.4f, 1.2f}},       {"music", {8.f, 40.f}},          {"hammer", {0.2f, 0.8f}},
        {"bomb", {0.5f, 1.5f}},         {"flash", {0.4f, 1.2f}},         {"freeze", {0.6f, 2.0f}},
        {"reorder", {0.4f, 1.2f}},
    };
    // Equal sizes together with the lookup in the loop make the table and the kit match name for
    // name: a clip added to one alone fails.
    ASSERT_EQ(lengths.size(), SoundKit::kClipNames.size());
    ASSERT_EQ(SoundKit::Names().size(), SoundKit::kClipNames.size());
    for (auto name : SoundKit::kClipNames) {
        SCOPED_TRACE(std::string(name));
        ASSERT_TRUE(lengths.count(std::string(name)));
        auto clip = SoundKit::Get(std::string(name));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->sampleRate, 44100);
        EXPECT_GE(clip->length(), lengths.at(std::string(name)).minSeconds);
        EXPECT_LE(clip->length(), lengths.at(std::string(name)).maxSeconds);
        int peak = Peak(*clip);
        // Full scale is 32767, so peaks have to lie between about 9830 and 31128.
        EXPECT_LT(peak, 32767 * 0.95) << "too close to clipping";
        EXPECT_GT(peak, 32767 * 0.3) << "too quiet";
        // The music runs on into its own start, so it must not fade out; the next test checks its
        // seam instead.
        if (name != "music") {
            EXPECT_LT(std::abs(clip->samples.back()), 200) << "ends with a click";
            // It has died away before its end rather than being cut off: its last tenth (at most
            // 25 ms) is quiet.
            int tail = 0;
            // 25 ms is 1102 samples at 44100 Hz. A clip of 0.05 s has 2205 samples, so its tenth,
            // 220, is used.
            size_t window = std::min<size_t>(clip->samples.size() / 10, clip->sampleRate / 40);
            for (size_t i = clip->samples.size() - window; i < clip->samples.size(); ++i)
                tail = std::max(tail, std::abs(static_cast<int>(clip->samples[i])));
            // The limit follows the clip's own loudness: a peak of 16000 allows a tail below 2000.
            EXPECT_LT(tail, peak / 8) << "cut off while still sounding";
        }
    }
}

TEST_F(SoundKitTest, MusicIsWholeBarsAndLoopsWithoutASeam) {
    auto music = SoundKit::Get("music");
    const size_t beat = 29400;  // 90 beats a minute at 44100 Hz
    // A bar is four beats, or 117600 samples, and a remainder would make the loop stumble.
    EXPECT_EQ(music->samples.size() % (4 * beat), 0u);
    int largestStep = 0;
    // Samples widen to int before the subtraction, so even a jump across the full range does not
    // overflow.
    for (size_t i = 1; i < music->samples.size(); ++i)
        largestStep = std::max(largestStep, std::abs(music->samples[i] - music->samples[i - 1]));
    int seam = std::abs(music->samples.front() - music->samples.back());
    EXPECT_LE(seam, largestStep) << "the jump from the end back to the start is bigger than any step inside";
    EXPECT_GT(std::abs(music->samples.front()) + std::abs(music->samples[100]), 0) << "the start should carry the end's tails";
}

TEST_F(SoundKitTest, SynthesisIsRepeatable) {
    std::map<std::string, std::vector<int16_t>> first;
    // Copies the samples, so the comparison after Clear does not lean on the cache.
    for (auto& name : SoundKit::Names()) first[name] = SoundKit::Get(name)->samples;
    SoundKit::Clear();
    // Every sample has to be equal, so any noise in a clip has to come out the same each time.
    for (auto& name : SoundKit::Names()) EXPECT_EQ(SoundKit::Get(name)->samples, first[name]) << name;
}

// A run nobody hears plays silent clips: a silent output times each voice by its clip's length,
// so the lengths must be the real ones.
TEST_F(SoundKitTest, SilentClipsKeepTheTrueLengths) {
    std::map<std::string, size_t> lengths;
    for (auto& name : SoundKit::Names()) lengths[name] = SoundKit::Get(name)->samples.size();
    SoundKit::Clear();
    // Has to follow Clear, which would switch the silence off again and, called first, removes the
    // audible clips from the cache.
    SoundKit::MakeSilent();
    for (auto& name : SoundKit::Names()) {
        auto clip = SoundKit::Get(name);
        EXPECT_EQ(clip->samples.size(), lengths[name]) << name;
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(Peak(*clip), 0) << name;
    }
    SoundKit::Clear();
    EXPECT_GT(Peak(*SoundKit::Get("pop")), 0) << "Clear ends the silence";
}

TEST_F(SoundKitTest, UnknownNameIsSilenceAndOneError) {
    Engine::Log::Capture log;
    auto a = SoundKit::Get("kazoo");
    // The second request must not log again; the count of one below depends on it.
    SoundKit::Get("kazoo");
    ASSERT_TRUE(a);
    EXPECT_GT(a->samples.size(), 0u);
    EXPECT_EQ(Peak(*a), 0);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("kazoo"), std::string::npos);
}

}  // namespace
