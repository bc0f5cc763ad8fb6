#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "platform/core/Math.h"

namespace Engine {

enum class KeyCode { None, Escape, Back, F11, Space, Return, Backspace, Left, Right, Up, Down, F3, F4, G,
                     Tab, Shift, Alpha1, Alpha2, Alpha3, Count };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on a touchscreen, as seen in this frame. Positions are screen pixels, origin bottom-left.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

// Per-frame keyboard, mouse and touch state; the backend (or a test) feeds it, the game reads it.
//
// Usage:  if (Input::GetMouseButtonDown(0)) { Vector3 p = Input::mousePosition(); ... }
// Screen positions are pixels with the origin at the bottom-left, y up (window y is flipped).
// A feeder calls BeginFrame() once per frame, then the Press/Release/Set/Feed calls.
class Input {
public:
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // The press of `key` has been answered: GetKeyDown reads false for the rest of the frame.
    static void UseKeyDown(KeyCode key);

    // Mouse: button 0 is the left (primary) button, 1 the right, 2 the middle.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // Pointer position in screen pixels (z is 0).
    static Vector3 mousePosition();
    // Whether a mouse has moved or pressed at all; until then there is no pointer to hover with.
    static bool mouseSeen();

    // Touches active this frame, including those that ended in it.
    static int touchCount();
    static Touch GetTouch(int index);
    static bool touchSupported;  // set by the backend when a touchscreen is present

    // Called once at the start of every frame before the backend feeds new events: clears the
    // this-frame flags, drops ended touches and marks the rest stationary.
    static void BeginFrame();
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    static void SetMousePosition(Vector2 screen);
    static void PressMouseButton(int button);
    static void ReleaseMouseButton(int button);
    // Feeds a touch event; Began adds the finger, Moved/Ended/Canceled update it.
    static void FeedTouch(int fingerId, TouchPhase phase, Vector2 screen);
    static void Reset();
};

}  // namespace Engine
