#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/AppOptions.h"
#include "platform/core/InputScript.h"
#include "platform/core/Renderer.h"
#include "platform/sdl/Window.h"

namespace Corvane {

// One run of the game, from start-up to shutdown, stepped one frame at a time by a frame loop:
// the desktop's (app/FrameLoop.cpp) or the browser's (app/WebFrameLoop.cpp). It lives on the
// heap, because the browser calls each frame long after the call that started the run returned.
class GameRun {
public:
    static constexpr float kFixedStep = 1.f / 60.f;

    // Loads the content, opens the window (or the off-screen surface) and the first scene.
    // Returns nullptr with `exitCode` set when the run cannot start.
    static std::unique_ptr<GameRun> Start(const AppOptions& options, const std::string& executablePath, int& exitCode);
    // Runs one frame unless the game has quit or reached --frames; false when the run is to end.
    // A window run draws it unless `draw` is false (a frame loop catching up on lost time).
    bool Frame(bool draw = true);
    // Writes the screenshot and state dump, saves, and shuts everything down; the exit code.
    int Finish();

    const AppOptions& options() const { return options_; }

private:
    explicit GameRun(AppOptions options) : options_(std::move(options)) {}
    Engine::Renderer* renderer() const;

    AppOptions options_;
    std::optional<Engine::InputScript> script_;
    std::unique_ptr<Engine::Window> window_;
    std::unique_ptr<Engine::Renderer> offscreen_;
    int64_t frame_ = 0;
    bool drewLastFrame_ = false;
    bool drawFrame_ = true;
};

}  // namespace Corvane
