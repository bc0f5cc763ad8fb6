/*
 * Checks what a caller sees when a press and its release fall within one frame, for the mouse and
 * for touches. BeginFrame marks the frame borders: it clears the previous edges and brings in an
 * ending that was held back. Input is static state shared by the whole process, so the fixture
 * resets it before and after each test.
 */
#include <gtest/gtest.h>

#include "platform/core/Input.h"

using Engine::Input;
using Engine::TouchPhase;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, ClickShorterThanAFrameIsHeldForOneFrameThenReleased) {
    Input::BeginFrame();
    Input::PressMouseButton(0);
    // The release comes in the frame of the press, so it is held back: this frame reports down and
    // held, and the next one reports up.
    Input::ReleaseMouseButton(0);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));

    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, OrdinaryClickReleasesInTheFrameOfTheRelease) {
    Input::BeginFrame();
    Input::PressMouseButton(0);
    // The frame border between press and release leaves nothing to hold back, so the release shows
    // at once.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::ReleaseMouseButton(0);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, TapShorterThanAFrameBeginsThenEndsWhereTheFingerLifted) {
    for (TouchPhase end : {TouchPhase::Ended, TouchPhase::Canceled}) {
        Input::Reset();
        Input::BeginFrame();
        Input::FeedTouch(3, TouchPhase::Began, {10, 20});
        // Same finger id, so there is still one touch. Its end waits for the next frame, because a
        // reader polling once per frame would otherwise miss the Began phase.
        Input::FeedTouch(3, end, {12, 20});
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

        Input::BeginFrame();
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, end);
        // The delayed end carries the lift position, x 12, not the 10 where the touch began.
        EXPECT_EQ(Input::GetTouch(0).position, (Engine::Vector2{12, 20}));

        Input::BeginFrame();
        EXPECT_EQ(Input::touchCount(), 0);
    }
}

}  // namespace
