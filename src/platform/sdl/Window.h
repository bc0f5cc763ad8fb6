#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Renderer.h"

namespace Engine {

// Where the player left the window: its windowed size in window points, and fullscreen.
struct WindowPlacement {
    int width = 0;  // 0: none remembered
    int height = 0;
    bool fullscreen = false;
};

// The desktop window: portrait, resizable, high-DPI aware, sized to fit the desktop.
// PollEvents feeds Input (mouse, touch, keys) and handles the application's own events:
// closing sends OnApplicationPause(true) to every component and requests quit; losing focus or
// minimising sends OnApplicationPause(true), coming back false; F11 toggles fullscreen.
// In the browser none of these pause: the page's frame loop does on visibility. Touch follows the first
// finger down until it lifts; further fingers are ignored.
// SIGINT and SIGTERM are not window events: the frame loop handles them (Application::InterruptSignal).
//
// Usage:  auto win = Window::Open(375, 812, error);
//         hooks.pollInput = [&] { Input::BeginFrame(); win->PollEvents(); EventSystem::Process(); };
//         hooks.render = [&] { win->renderer().Render(); };
class Window {
public:
    using Placement = WindowPlacement;

    // `designWidth` x `designHeight` is scaled to fit the usable desktop area, unless `remembered`
    // holds a size that still fits the desktop.
    static std::unique_ptr<Window> Open(int designWidth, int designHeight, std::string& error,
                                        const Placement& remembered = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void PollEvents();
    Renderer& renderer() { return *renderer_; }
    void ToggleFullscreen();
    // The size to remember: the last windowed size, even while fullscreen.
    Placement placement() const;

private:
    Window() = default;
    struct Sdl;
    std::unique_ptr<Sdl> sdl_;
    std::unique_ptr<Renderer> renderer_;
    bool paused_ = false;
    std::optional<int64_t> primaryFinger_;  // the one finger fed to Input
};

}  // namespace Engine
