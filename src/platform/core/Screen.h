#pragma once

namespace Engine {

// Size of the drawing surface in pixels: the window's drawable area, or the off-screen target of
// a headless run. The renderer sets it; tests may set it directly.
struct Screen {
    static int width;
    static int height;
    static void Reset() {
        width = 375;
        height = 812;
    }
};

}  // namespace Engine
