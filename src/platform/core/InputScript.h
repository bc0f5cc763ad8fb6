#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Input.h"

namespace Engine {

// A replayable script of pointer and application events, one per line:
//   FRAME down X Y | FRAME move X Y | FRAME up X Y   (window pixels, origin top-left, y down)
//   FRAME key NAME                                   (escape, back, space, return, backspace, f11, left, right, up, down,
//                                                    tab, shift, 1, 2, 3, ...; "shift+NAME" holds Shift with it)
//   FRAME pause | FRAME resume                       (the application goes to the background and back)
// FRAME is the frame number, counting from 1 for the first frame. Blank lines and lines starting
// with '#' are skipped. A key is held for one frame.
//
// Usage:  auto script = InputScript::Load(path, error);   // nullopt: `error` names the line
//         hooks.pollInput = [&] { Input::BeginFrame(); script->Apply(Time::frameCount); ... };
class InputScript {
public:
    enum class Kind { Down, Move, Up, Key, Pause, Resume };
    struct Event {
        int64_t frame = 0;
        Kind kind = Kind::Move;
        float x = 0, y = 0;
        KeyCode key = KeyCode::None;
        bool shift = false;  // "shift+NAME": Shift is held with the key
        int line = 0;
    };

    static std::optional<InputScript> Parse(const std::string& text, const std::string& sourceName, std::string& error);
    static std::optional<InputScript> Load(const std::string& path, std::string& error);

    // Feeds the events of `frame` into Input (and pauses or resumes the world).
    void Apply(int64_t frame);
    const std::vector<Event>& events() const { return events_; }
    // Frame of the last event (0 when empty).
    int64_t LastFrame() const;

private:
    std::vector<Event> events_;
    std::vector<KeyCode> heldKeys_;
};

// Key code for a script key name ("escape", ...), or None.
KeyCode KeyFromName(const std::string& name);

}  // namespace Engine
