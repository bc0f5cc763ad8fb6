// The tap intake both gem modes share: one rule for pointer and key presses, one answer to a lone gem.
#include <gtest/gtest.h>

#include "classic/ClassicFixture.h"
#include "gem/GemActionAI.h"
#include "timerush/TimeRushFixture.h"

namespace {

template <class ModeFixture>
class TapIntake : public ModeFixture {
protected:
    void TearDown() override {
        matchSub.Reset();
        refuseSub.Reset();
        ModeFixture::TearDown();
    }
    void Listen() {
        matchSub = this->hub->OnMatchingStart.Subscribe([this](Corvane::AIEventManager*, const auto&) { ++matchings; });
        refuseSub = Corvane::GemTurnCycle::OnTapRefused.Subscribe([this] { ++refusals; });
    }
    // A button over the whole screen, with the mouse pointer resting on it above cell (x, y).
    void RestPointerOnAButtonOver(Corvane::BaseLevelGrid* grid, int x, int y) {
        auto* canvasObject = this->world().CreateObject("Canvas");
        canvasObject->template AddComponent<Engine::Canvas>();
        auto* cover = this->world().CreateObject("Cover", &canvasObject->transform);
        cover->template AddComponent<Engine::RectTransform>()->Stretch();
        cover->template AddComponent<Engine::UI::Image>();
        Engine::Vector3 screen = this->camera->WorldToScreenPoint(grid->grid->GetWorldPosition(x, y));
        this->pending.push_back([screen] { Engine::Input::SetMousePosition({screen.x, screen.y}); });
        this->Step();
    }
    // The keyboard cursor's press on cell (x, y), and the frame after it, where a removal starts.
    void KeyTap(Corvane::BaseLevelGrid* grid, int x, int y) {
        Engine::Vector3 world = grid->grid->GetWorldPosition(x, y);
        this->userInput->PressAt({world.x, world.y});
        this->Step(2);
    }
    int matchings = 0;
    int refusals = 0;
    Engine::Subscription matchSub, refuseSub;
};

// Each mode's board with the bottom row "BBA": a pair on the left, a lone A on the right.
class ClassicMode : public TapIntake<Testing::ClassicFixture> {
protected:
    void Begin() {
        Start({{"AAB", "AAB", "BBA"}}, {100000});
        ASSERT_TRUE(RunUntilWaiting());
        Listen();
    }
    Corvane::BaseLevelGrid* Grid() const { return board; }
};

class TimeRushMode : public TapIntake<Testing::TimeRushFixture> {
protected:
    void Begin() {
        Create();
        Step();
        growup->StopGroup();
        Listen();
        Draw({"........", "........", "........", "........", "........", "........", "........", "........", "........",
              "BBA....."});
    }
    Corvane::BaseLevelGrid* Grid() const { return rush; }
};

template <class Mode>
class TapIntakeTest : public Mode {};
using Modes = ::testing::Types<ClassicMode, TimeRushMode>;
TYPED_TEST_SUITE(TapIntakeTest, Modes);

TYPED_TEST(TapIntakeTest, AKeyTapActsWhileThePointerRestsOnAButton) {
    this->Begin();
    this->RestPointerOnAButtonOver(this->Grid(), 0, 0);
    this->TapCell(0, 0);
    EXPECT_EQ(this->matchings, 0) << "a pointer press on the button stays with the button";
    this->KeyTap(this->Grid(), 0, 0);
    EXPECT_EQ(this->matchings, 1);
}

// Both modes ignore a lone gem by their rules and show it the same way: a wobble and one refusal.
TYPED_TEST(TapIntakeTest, ALoneGemIsRefusedAndAnEmptyCellIsNot) {
    this->Begin();
    this->TapCell(2, 0);
    this->TapCell(5, 1);  // outside the classic board, an empty cell of the time-rush one
    EXPECT_EQ(this->refusals, 1);
    EXPECT_EQ(this->matchings, 0);
    EXPECT_EQ(this->ai->state, decltype(this->ai->state)::WaitingForUser);
}

}  // namespace
