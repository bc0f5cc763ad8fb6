/*
 * Checks the daily game's calendar and its one scored attempt a day. Dates become day numbers
 * counted from 1970-01-01, and the tests set today's number by hand to step through several days.
 * Beginning a game counts the day toward the streak, saved progress carries an unfinished attempt
 * on, and finishing it turns later games that day into practice.
 */
#include <gtest/gtest.h>

#include "classic/DailyBoard.h"
#include "classic/GlimmerRepository.h"
#include "support/WorldFixture.h"

using Corvane::DailyBoard;
using Corvane::GlimmerRepository;

namespace {

class DailyBoardTest : public Testing::WorldFixture {};

TEST_F(DailyBoardTest, DatesReadAsUtcDayNumbers) {
    struct Case {
        const char* text;
        std::optional<int> day;
    };
    // Accepted text needs padded fields, a real calendar day and nothing after it: 2024 has a 29
    // February and 2026 does not. Days before 1970 are refused as well.
    for (const Case& c : {Case{"1970-01-01", 0}, Case{"2026-12-25", 20812}, Case{"2024-02-29", 19782},
                          Case{"2026-02-29", std::nullopt}, Case{"2026-13-01", std::nullopt}, Case{"2026-1-01", std::nullopt},
                          Case{"2026-12-25x", std::nullopt}, Case{"", std::nullopt}, Case{"1969-12-31", std::nullopt},
                          Case{"abcd-ef-gh", std::nullopt}}) {
        EXPECT_EQ(DailyBoard::ParseDate(c.text), c.day) << c.text;
        // Valid days must also turn back into the same text.
        if (c.day) {
            EXPECT_EQ(DailyBoard::DateText(*c.day), c.text);
        }
    }
}

TEST_F(DailyBoardTest, OneScoredAttemptADayAndAStreakOfDaysInARow) {
    const int day = *DailyBoard::ParseDate("2026-12-25");
    DailyBoard::SetToday(day);
    EXPECT_EQ(DailyBoard::Streak(), 0);
    EXPECT_TRUE(DailyBoard::Begin());
    // The streak grows when the attempt begins, before any score exists.
    EXPECT_EQ(DailyBoard::Streak(), 1);
    GlimmerRepository::Daily().Save(800, 2);  // left at stage 2: the attempt goes on when back
    EXPECT_TRUE(DailyBoard::Begin());
    EXPECT_EQ(GlimmerRepository::Daily().GetLevel(), 2);
    DailyBoard::Finish(1234);
    EXPECT_FALSE(DailyBoard::Begin());  // practice from now on today
    DailyBoard::Finish(99999);          // a practice game scores nothing
    EXPECT_EQ(DailyBoard::LastScore(), 1234);
    // The classic game in progress is never touched.
    EXPECT_FALSE(Engine::PreferenceStore::HasKey(GlimmerRepository::KEY_LEVEL));

    DailyBoard::SetToday(day + 1);
    EXPECT_EQ(DailyBoard::Streak(), 1);  // still alive until today's is missed
    EXPECT_TRUE(DailyBoard::Begin());
    EXPECT_EQ(DailyBoard::Streak(), 2);
    EXPECT_EQ(GlimmerRepository::Daily().GetLevel(), 1);  // a new day starts over

    // Day + 2 was skipped, which breaks the streak; the next game starts it again at 1.
    DailyBoard::SetToday(day + 3);
    EXPECT_EQ(DailyBoard::Streak(), 0);
    EXPECT_TRUE(DailyBoard::Begin());
    EXPECT_EQ(DailyBoard::Streak(), 1);
}

}  // namespace
