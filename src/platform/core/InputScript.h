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
    // Reads a regular file of at most kMaxFileBytes; a FIFO, a device or a folder is refused.
    static std::optional<InputScript> Load(const std::string& path, std::string& error);
    static constexpr size_t kMaxFileBytes = 64 * 1024 * 1024;
    // An error quotes at most this many characters of the bad line.
    static constexpr size_t kQuotedChars = 120;

    // Feeds the events of `frame` into Input (and pauses or resumes the world). Frames go
    // forward: the events are replayed in order from a cursor, and those of a frame that was
    // never applied are passed over.
    void Apply(int64_t frame);
    // Events not yet replayed or passed over.
    size_t Pending() const { return events_.size() - next_; }
    const std::vector<Event>& events() const { return events_; }
    // Frame of the last event (0 when empty).
    int64_t LastFrame() const;

private:
    std::vector<Event> events_;
    size_t next_ = 0;  // the first event not yet replayed
    std::vector<KeyCode> heldKeys_;
};

// Key code for a script key name ("escape", ...), or None.
KeyCode KeyFromName(const std::string& name);

}  // namespace Engine
