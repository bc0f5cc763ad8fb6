/*
 * Parses a text script of timed input events and replays it frame by frame. Load reads the file
 * and hands its text to Parse, which rejects the whole script at the first bad line and otherwise
 * returns events sorted by frame. Apply then walks them with a cursor that only moves forward,
 * feeding Input or the World. It needs to be called once per frame, after Input::BeginFrame, even
 * when no events remain, because it also releases the keys pressed by the previous call.
 */
#include "platform/core/InputScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

#include "platform/core/SafeFile.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"

namespace Engine {

KeyCode KeyFromName(const std::string& raw) {
    std::string name = raw;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    static const std::pair<const char*, KeyCode> keys[] = {
        {"escape", KeyCode::Escape}, {"back", KeyCode::Back},   {"space", KeyCode::Space},
        {"return", KeyCode::Return}, {"enter", KeyCode::Return}, {"backspace", KeyCode::Backspace},
        {"f11", KeyCode::F11},       {"left", KeyCode::Left},   {"right", KeyCode::Right},
        {"up", KeyCode::Up},         {"down", KeyCode::Down},   {"f3", KeyCode::F3},
        {"f4", KeyCode::F4},         {"g", KeyCode::G},         {"tab", KeyCode::Tab},
        {"shift", KeyCode::Shift},   {"1", KeyCode::Alpha1},    {"2", KeyCode::Alpha2},
        {"3", KeyCode::Alpha3},
    };
    // Names are compared in lower case; None doubles as the not-found result, which Parse treats
    // as an error.
    for (auto& [n, k] : keys)
        if (name == n) return k;
    return KeyCode::None;
}

namespace {

// A window coordinate: a finite decimal number ("12", "-3.5", "1e2"); no hex, no inf or nan.
// The shape is checked by hand and read in the classic locale: libc++ 13 (the browser build)
// has no floating-point std::from_chars.
bool ParseNumber(const std::string& s, float& out) {
    size_t i = s.empty() || s[0] != '-' ? 0 : 1;
    auto digits = [&] {
        size_t from = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        return i - from;
    };
    // Counts digits on both sides of the point, so "5." and ".5" pass with a count of 1, while "-"
    // and "." stop at 0.
    size_t mantissa = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    if (i != s.size()) return false;
    std::istringstream in(s);
    in.imbue(std::locale::classic());
    double value = 0;
    // The range is checked as a double before narrowing: 1e39 is finite here but does not fit a
    // float.
    if (!(in >> value) || !std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(value);
    return true;
}

// A frame: whole decimal digits only, from 1.
bool ParseFrame(const std::string& s, int64_t& out) {
    // from_chars stops at the first character that is not a digit, so "12x" yields 12 but is
    // refused because end falls short of the text's end. A number too large for int64_t is refused
    // through ec.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, 10);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty() && s[0] != '-' && out >= 1;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& source, std::string& error) {
    InputScript script;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts blank and comment lines too, so errors give the line's position in the text.
        ++number;
        // Removes the carriage return of CRLF text, which would otherwise end up in the quoted
        // error line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty() || w[0][0] == '#') continue;
        auto fail = [&](const std::string& why) {
            std::string quoted = line.size() > kQuotedChars ? line.substr(0, kQuotedChars) + "..." : line;
            error = source + " line " + std::to_string(number) + ": " + why + " in '" + quoted + "'";
            return std::nullopt;
        };
        Event e;
        e.line = number;
        if (!ParseFrame(w[0], e.frame)) return fail("the frame must be a whole number from 1");
        if (w.size() < 2) return fail("missing event (down, move, up, key, pause or resume)");
        const std::string& cmd = w[1];
        if (cmd == "down" || cmd == "move" || cmd == "up") {
            if (w.size() != 4) return fail("'" + cmd + "' needs X and Y");
            if (!ParseNumber(w[2], e.x) || !ParseNumber(w[3], e.y)) return fail("X and Y must be numbers");
            e.kind = cmd == "down" ? Kind::Down : cmd == "move" ? Kind::Move : Kind::Up;
        } else if (cmd == "key") {
            if (w.size() != 3) return fail("'key' needs one key name");
            std::string name = w[2];
            // The prefix is 6 characters and something must follow it: "shift+tab" becomes Shift
            // plus "tab". A bare "shift+" is left whole and fails as an unknown key.
            if (name.size() > 6 && (name.rfind("shift+", 0) == 0 || name.rfind("Shift+", 0) == 0)) {
                e.shift = true;
                name = name.substr(6);
            }
            e.key = KeyFromName(name);
            if (e.key == KeyCode::None) return fail("unknown key '" + w[2] + "'");
            e.kind = Kind::Key;
        } else if (cmd == "pause" || cmd == "resume") {
            if (w.size() != 2) return fail("'" + cmd + "' takes no arguments");
            e.kind = cmd == "pause" ? Kind::Pause : Kind::Resume;
        } else {
            return fail("unknown event '" + cmd + "'");
        }
        script.events_.push_back(e);
    }
    // Script lines may come in any frame order, but Apply's cursor and LastFrame need ascending
    // frames. The sort is stable so that a down and an up of the same frame keep their written
    // order.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::optional<std::string> text;
    std::string why;
    // A read that succeeds without giving text is a failure as well; with no reason supplied it is
    // reported as a missing file.
    if (!SafeFile::ReadAll(path, kMaxFileBytes, text, why) || !text) {
        error = "input script '" + path + "' could not be read (" + (why.empty() ? "there is no such file" : why) + ")";
        return std::nullopt;
    }
    return Parse(*text, "input script '" + path + "'", error);
}

int64_t InputScript::LastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

void InputScript::Apply(int64_t frame) {
    // Releasing before the new events lets a key scripted for frames 5 and 6 count as a fresh
    // press in 6, since PressKey sets no down flag for a key still held.
    for (KeyCode k : heldKeys_) Input::ReleaseKey(k);
    heldKeys_.clear();
    while (next_ < events_.size() && events_[next_].frame < frame) ++next_;  // frames never applied
    for (; next_ < events_.size() && events_[next_].frame == frame; ++next_) {
        const Event& e = events_[next_];
        // Script y runs down from the top, Input's y runs up: with a height of 720, y 100 becomes
        // 620.
        Vector2 screen{e.x, Screen::height - e.y};
        switch (e.kind) {
            case Kind::Down:
                Input::SetMousePosition(screen);
                Input::PressMouseButton(0);
                break;
            case Kind::Move:
                Input::SetMousePosition(screen);
                break;
            case Kind::Up:
                Input::SetMousePosition(screen);
                Input::ReleaseMouseButton(0);
                break;
            case Kind::Key:
                if (e.shift) {
                    Input::PressKey(KeyCode::Shift);
                    heldKeys_.push_back(KeyCode::Shift);
                }
                Input::PressKey(e.key);
                heldKeys_.push_back(e.key);
                break;
            case Kind::Pause:
                World::Instance().SendApplicationPause(true);
                break;
            case Kind::Resume:
                World::Instance().SendApplicationPause(false);
                break;
        }
    }
}

}  // namespace Engine
