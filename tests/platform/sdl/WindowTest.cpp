/*
 * Opens a real SDL window, feeds it made-up events and checks what the engine then reports. Events
 * wait in SDL's queue until PollEvents turns them into pause calls, input state or a quit request.
 * The last test opens windows with a remembered placement and reads it back.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/Screen.h"
#include "platform/sdl/Window.h"
#include "support/PresentationFixture.h"

using namespace Engine;

namespace {

// Records the pause calls in order, so a repeated or missing one shows.
struct PauseProbe : Component {
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

class WindowTest : public Testing::PresentationFixture {
protected:
    std::unique_ptr<Window> window;
    void SetUp() override {
        PresentationFixture::SetUp();
        std::string error;
        window = Window::Open(375, 812, error);  // the tests run with the dummy video driver
        // A skip in SetUp leaves out the test body, but TearDown still runs; resetting the empty
        // pointer there does nothing.
        if (!window) GTEST_SKIP() << "no video driver: " << error;
    }
    void TearDown() override {
        window.reset();
        PresentationFixture::TearDown();
    }
    // SDL copies the event into its queue, so a local one will do. The second argument counts for
    // window events alone.
    void Push(Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_WINDOWEVENT) e.window.event = windowEvent;
        SDL_PushEvent(&e);
    }
};

TEST_F(WindowTest, FocusAndCloseSendApplicationPause) {
    auto* probe = GameObject::Create("Probe")->AddComponent<PauseProbe>();
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);  // already paused: told once
    window->PollEvents();
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    window->PollEvents();
    EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Application::IsQuitRequested());
    Push(SDL_QUIT);
    window->PollEvents();
    // Quitting pauses once more, which lets components react before the end.
    EXPECT_EQ(probe->calls, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(Application::IsQuitRequested());
}

TEST_F(WindowTest, MouseEventsBecomeScreenPixelsWithYUp) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 0;
    SDL_PushEvent(&e);
    // The input frame begins before the events are read, so the press falls within the frame being
    // asked about.
    Input::BeginFrame();
    window->PollEvents();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_GT(Input::mousePosition().y, Screen::height - 2);  // the top row of the window
    EXPECT_EQ(Screen::width > 0, true);
}

}  // namespace

TEST_F(WindowTest, OpensWhereItWasLeftAndReportsTheWindowedSize) {
    window.reset();
    std::string error;
    window = Window::Open(375, 812, error, {300, 650, false});
    ASSERT_TRUE(window) << error;
    EXPECT_EQ(window->placement().width, 300);
    EXPECT_EQ(window->placement().height, 650);
    EXPECT_FALSE(window->placement().fullscreen);

    // Fullscreen keeps the windowed size to go back to.
    window->ToggleFullscreen();
    // Events raised by the switch are handled first, so the width below shows they did not
    // overwrite the windowed size.
    window->PollEvents();
    EXPECT_TRUE(window->placement().fullscreen);
    EXPECT_EQ(window->placement().width, 300);

    // A remembered size too small to play in is not used.
    window.reset();
    // The size is refused but the fullscreen flag beside it is still honoured.
    window = Window::Open(375, 812, error, {50, 60, true});
    ASSERT_TRUE(window) << error;
    EXPECT_GT(window->placement().width, 50);
    EXPECT_TRUE(window->placement().fullscreen);
}
