#pragma once
#include <array>
#include <cstddef>

namespace Engine {

enum class KeyCode { None, Escape, Back, F11, Space, Return, Backspace, Left, Right, Up, Down, Count };

// Per-frame keyboard state; the backend (or a test) feeds it, the game reads it.
class Input {
public:
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // Called once at the start of every frame before the backend feeds new events.
    static void BeginFrame();
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    static void Reset();
};

}  // namespace Engine
