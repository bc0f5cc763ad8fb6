#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Sprite.h"

namespace Engine {

// A full-screen colour adjustment of the camera's picture; saturation 0 leaves colours unchanged,
// -100 makes it grey (the time-rush game-over fade). Like post-processing, it covers the world and
// camera-mode canvases; overlay canvases (HUD, dialogs) are drawn after it and keep their colours.
//
// Usage:  auto* fx = GameObject::Create("Volume")->AddComponent<ColorAdjustments>(); fx->saturation = -50;
class ColorAdjustments : public Component {
public:
    float saturation = 0;  // -100 .. 100
};

// Draws the world and its canvases. One drawing path serves the window and the headless
// off-screen surface, so a screenshot shows exactly the window's layout.
//
// Usage (headless):  auto r = Renderer::CreateHeadless(375, 812);
//                    world.hooks.render = [&] { r->Render(); };
//                    ... r->SavePNG("out.png", error);
// Order: world sprites, world texts, particles and camera-mode canvases by sortingOrder, then
// the colour adjustment, then overlay canvases by sortingOrder.
class Renderer {
public:
    // Software drawing into an off-screen surface; needs no display. Null (and `error`) on failure.
    static std::unique_ptr<Renderer> CreateHeadless(int width, int height, std::string* error = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the current world; a window's renderer also shows the frame unless `present` is false.
    void Render(bool present = true);
    // Writes the last frame as a PNG; false with a message naming the file on failure.
    bool SavePNG(const std::string& path, std::string& error);
    // The last frame's pixels.
    Image Capture();
    int width() const;
    int height() const;
    // Whether the DejaVu fonts were found (without them texts are not drawn, with one warning).
    bool HasFonts() const;
    // Pictures made at their drawn size in software (scaled, turned and composed copies, finished
    // labels): how many were made since the renderer was created, and how many it keeps now.
    struct MadeFigures {
        uint64_t made = 0;
        size_t kept = 0;
    };
    MadeFigures madeFigures() const;

    struct Impl;

private:
    friend class Window;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Path of a DejaVu Sans font file (bold or regular), or empty when none is found.
// $GLIMMERLOOM_FONT_DIR is searched first, then the usual system folders.
std::string FindFontFile(bool bold);

}  // namespace Engine
