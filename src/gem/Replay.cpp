/*
 * Packs a replay into a shareable text code and unpacks it again. Encode writes the fields in a
 * fixed order into a byte string, appends a checksum of those bytes and spells the result in
 * base64 behind the prefix; Decode goes backwards, settling prefix, checksum, format and rules
 * version before it reads the other fields. The layout is written down nowhere else, so a field
 * added, moved or resized in one must change identically in the other, with a new kFormat to tell
 * older codes apart.
 */
#include "gem/Replay.h"

#include <limits>

namespace Corvane {

namespace {

constexpr const char* kPrefix = "GLR1-";
constexpr uint8_t kFormat = 1;
// A code longer than this is not one of ours (a long game is a few kilobytes).
constexpr size_t kMaxCodeLength = 1 << 20;
// The high bit keeps this marker apart from the Input::Kind values, which are written in the same
// position of an input.
constexpr uint8_t kSmallTap = 0x80;
// A character's position is its value. FromBase64 works out the same values from character ranges,
// so the two must change together.
constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Any change to the arithmetic makes existing codes read as damaged. The multiplication wraps
// modulo 2^32, as unsigned arithmetic does.
uint32_t Checksum(const std::string& bytes) {
    uint32_t hash = 2166136261u;  // 32-bit FNV-1a
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

// Seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes AC 02, and
// 0 still takes one byte.
void PutVarint(std::string& out, uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7f) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

// Folds the sign into the lowest bit, so 0, -1, 1, -2 become 0, 1, 2, 3 and small negative numbers
// stay short.
void PutSigned(std::string& out, int64_t value) {
    PutVarint(out, (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63));  // zigzag
}

// Holds a reference, so the string must outlive the reader. A failed read does not restore the
// position; callers stop at the first false.
class Reader {
public:
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}
    bool Varint(uint64_t& value) {
        value = 0;
        // Ten bytes are enough for 64 bits; a tenth that still announces another makes the read
        // fail.
        for (int shift = 0; shift < 64; shift += 7) {
            if (at_ >= bytes_.size()) return false;
            auto byte = static_cast<uint8_t>(bytes_[at_++]);
            value |= static_cast<uint64_t>(byte & 0x7f) << shift;
            if (!(byte & 0x80)) return true;
        }
        return false;
    }
    bool Signed(int64_t& value) {
        uint64_t raw = 0;
        if (!Varint(raw)) return false;
        // Undoes the zigzag: raw 3 gives 1 ^ -1, which is -2.
        value = static_cast<int64_t>(raw >> 1) ^ -static_cast<int64_t>(raw & 1);
        return true;
    }
    template <typename T>
    bool Int(T& value) {
        int64_t raw = 0;
        // The range is tested in 64 bits before narrowing, so an oversized number fails instead of
        // wrapping into a plausible one.
        if (!Signed(raw) || raw < std::numeric_limits<T>::min() || raw > std::numeric_limits<T>::max()) return false;
        value = static_cast<T>(raw);
        return true;
    }
    bool Byte(uint8_t& value) {
        if (at_ >= bytes_.size()) return false;
        value = static_cast<uint8_t>(bytes_[at_++]);
        return true;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    const std::string& bytes_;
    size_t at_ = 0;
};

// Three bytes become four characters, without '=' padding. Bits already written drift up and out
// of the buffer; the mask keeps them out of later characters.
std::string ToBase64(const std::string& bytes) {
    std::string out;
    uint32_t buffer = 0;
    int bits = 0;
    for (unsigned char c : bytes) {
        buffer = (buffer << 8) | c;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out.push_back(kAlphabet[(buffer >> bits) & 0x3f]);
        }
    }
    // One or two final bytes leave 2 or 4 bits, filled up with zeros on the right: the single byte
    // FF becomes "_w".
    if (bits > 0) out.push_back(kAlphabet[(buffer << (6 - bits)) & 0x3f]);
    return out;
}

std::optional<std::string> FromBase64(const std::string& text) {
    std::string out;
    uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        int value = -1;
        if (c >= 'A' && c <= 'Z') value = c - 'A';
        else if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
        else if (c >= '0' && c <= '9') value = c - '0' + 52;
        else if (c == '-') value = 62;
        else if (c == '_') value = 63;
        // Whitespace inside the code and '=' padding are refused here too; Trimmed only cuts the
        // ends.
        if (value < 0) return std::nullopt;
        buffer = (buffer << 6) | static_cast<uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xff));
        }
    }
    return out;
}

std::string Trimmed(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

}  // namespace

const char* Replay::ModeName(Mode mode) {
    switch (mode) {
        case Mode::Classic: return "classic";
        case Mode::TimeRush: return "timerush";
        case Mode::Daily: return "daily";
    }
    // Reached only by a value outside the enum. The names also form the best-game file names in
    // ReplayStore, so renaming one orphans the file stored under it.
    return "classic";
}

std::string Replay::ContentMismatch(uint32_t current) const {
    // Decode does not make this comparison: it accepts a replay of other content, and the caller
    // has to ask here before playing it.
    if (current == content) return "";
    return "This replay was recorded with other levels or gems than this game has, and would not play the same";
}

std::string Replay::Encode() const {
    std::string bytes;
    bytes.push_back(static_cast<char>(kFormat));
    PutVarint(bytes, static_cast<uint64_t>(rulesVersion));
    PutVarint(bytes, content);
    bytes.push_back(static_cast<char>(mode));
    // Eight fixed bytes, lowest first whatever the machine's byte order; a large seed as a varint
    // could take ten.
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>((seed >> (8 * i)) & 0xff));
    PutSigned(bytes, day);
    PutSigned(bytes, startLevel);
    PutSigned(bytes, startScore);
    for (int stock : startStock) PutSigned(bytes, stock);
    PutSigned(bytes, finalScore);
    PutSigned(bytes, finalStep);
    PutVarint(bytes, inputs.size());
    int64_t previous = 0;
    for (const Input& input : inputs) {
        // Steps 100, 130, 130 are stored as 100, 30, 0. A step lower than the one before would
        // wrap to a huge gap, which Decode refuses.
        PutVarint(bytes, static_cast<uint64_t>(input.step - previous));  // steps only grow: the gaps stay small
        previous = input.step;
        if (input.kind == Input::Kind::Tap && input.a >= 0 && input.a < 16 && input.b >= 0 && input.b < 16) {
            bytes.push_back(static_cast<char>(kSmallTap));  // a cell of a board up to 16 x 16 in one byte
            // Column nibble first: a = 3, b = 5 gives 0x35.
            bytes.push_back(static_cast<char>(input.a << 4 | input.b));
            continue;
        }
        bytes.push_back(static_cast<char>(input.kind));
        PutSigned(bytes, input.a);
        // For the other kinds b is not stored and comes back as 0.
        if (input.kind == Input::Kind::Tap) PutSigned(bytes, input.b);
    }
    uint32_t sum = Checksum(bytes);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((sum >> (8 * i)) & 0xff));
    return kPrefix + ToBase64(bytes);
}

std::optional<Replay> Replay::Decode(const std::string& rawCode, std::string& error) {
    const std::string damaged = "This replay code is damaged or incomplete";
    std::string code = Trimmed(rawCode);
    const std::string prefix = kPrefix;
    if (code.size() > kMaxCodeLength || code.compare(0, prefix.size(), prefix) != 0) {
        error = "This is not a Glimmerloom replay code";
        return std::nullopt;
    }
    auto bytes = FromBase64(code.substr(prefix.size()));
    // Four checksum bytes and at least one byte of body; this also keeps the subtraction below
    // from wrapping.
    if (!bytes || bytes->size() < 5) {
        error = damaged;
        return std::nullopt;
    }
    std::string body = bytes->substr(0, bytes->size() - 4);
    uint32_t stored = 0;
    for (int i = 0; i < 4; ++i) stored |= static_cast<uint32_t>(static_cast<uint8_t>((*bytes)[body.size() + i])) << (8 * i);
    // Tested before any field is read, so a mistyped code is reported as damaged and not as one
    // from another version.
    if (stored != Checksum(body)) {
        error = damaged;
        return std::nullopt;
    }
    Reader in(body);
    Replay replay;
    uint8_t format = 0, mode = 0;
    uint64_t rules = 0;
    if (!in.Byte(format) || format != kFormat || !in.Varint(rules)) {
        error = "This replay code comes from another version of Glimmerloom";
        return std::nullopt;
    }
    if (rules != static_cast<uint64_t>(kRulesVersion)) {
        error = "This replay was recorded with another version of the game's rules (" + std::to_string(rules) +
                ", this game has " + std::to_string(kRulesVersion) + ") and would not play the same";
        return std::nullopt;
    }
    replay.rulesVersion = kRulesVersion;
    uint64_t content = 0;
    // From here a failure only clears ok. The && chains then stop reading, and whatever was cast
    // or stored meanwhile is dropped with the replay at the end.
    bool ok = in.Varint(content) && content <= UINT32_MAX && in.Byte(mode) && mode <= static_cast<uint8_t>(Mode::Daily);
    replay.mode = static_cast<Mode>(mode);
    replay.content = static_cast<uint32_t>(content);
    for (int i = 0; ok && i < 8; ++i) {
        uint8_t byte = 0;
        ok = in.Byte(byte);
        replay.seed |= static_cast<uint64_t>(byte) << (8 * i);
    }
    ok = ok && in.Int(replay.day) && in.Int(replay.startLevel) && replay.startLevel >= 1 && in.Int(replay.startScore) &&
         replay.startScore >= 0;
    for (int& stock : replay.startStock) ok = ok && in.Int(stock) && stock >= 0;
    uint64_t count = 0;
    ok = ok && in.Int(replay.finalScore) && in.Int(replay.finalStep) && replay.finalStep >= 0 && in.Varint(count) &&
         count <= body.size();  // every input takes at least one byte
    int64_t step = 0;
    for (uint64_t i = 0; ok && i < count; ++i) {
        Input input;
        uint64_t gap = 0;
        uint8_t kind = 0;
        // Limiting the gap to what is left before finalStep keeps step from passing it or
        // overflowing: at step 130 of 200, a gap of 71 is refused.
        ok = in.Varint(gap) && gap <= static_cast<uint64_t>(replay.finalStep - step) && in.Byte(kind);
        if (ok && kind == kSmallTap) {
            uint8_t cell = 0;
            ok = in.Byte(cell);
            input.a = cell >> 4;
            input.b = cell & 15;
        } else {
            // Kinds above Grant are refused, apart from the small-tap marker handled above, whose
            // input keeps the default kind Tap.
            ok = ok && kind <= static_cast<uint8_t>(Input::Kind::Grant) && in.Int(input.a);
            input.kind = static_cast<Input::Kind>(kind);
            if (ok && input.kind == Input::Kind::Tap) ok = in.Int(input.b);
        }
        step += static_cast<int64_t>(gap);
        input.step = step;
        if (ok) replay.inputs.push_back(input);
    }
    // Bytes left over after the last input also count as damage.
    if (!ok || !in.AtEnd()) {
        error = damaged;
        return std::nullopt;
    }
    return replay;
}

}  // namespace Corvane
