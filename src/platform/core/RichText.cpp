/*
 * Turns tagged text into coloured runs in three passes. The text is first cut into literal,
 * opening and closing tokens, then a stack of token indices marks which tags pair up, and a last
 * pass emits the text while a stack of colours tracks the innermost open tag. Pairing has to
 * finish before anything is emitted, because whether an opening tag is markup or plain text
 * depends on what follows it.
 */
#include "platform/core/RichText.h"

#include <cctype>

namespace Engine {
namespace {

struct Token {
    enum Kind { Literal, Open, Close } kind;
    std::string text;  // the literal text, or the tag as written
    Color color;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reads an opening tag at `pos`; returns its length, or 0 when the text there is no valid tag.
size_t MatchOpen(const std::string& s, size_t pos, Color& color) {
    static const std::string head = "<color";
    if (s.compare(pos, head.size(), head) != 0) return 0;
    size_t i = pos + head.size();
    if (i >= s.size() || (s[i] != ' ' && s[i] != '=')) return 0;
    ++i;
    if (i >= s.size() || s[i] != '#') return 0;
    ++i;
    size_t start = i;
    while (i < s.size() && HexDigit(s[i]) >= 0) ++i;
    size_t digits = i - start;
    if ((digits != 6 && digits != 8) || i >= s.size() || s[i] != '>') return 0;
    // Two hex digits become one channel from 0 to 1: "80" is 8 * 16 + 0 = 128, and 128 / 255 is
    // about 0.5.
    auto byte = [&](size_t at) { return (HexDigit(s[at]) * 16 + HexDigit(s[at + 1])) / 255.f; };
    color = {byte(start), byte(start + 2), byte(start + 4), digits == 8 ? byte(start + 6) : 1.f};
    return i + 1 - pos;
}

std::vector<Token> Tokenize(const std::string& s) {
    static const std::string close = "</color>";
    std::vector<Token> tokens;
    auto literal = [&](const std::string& text) {
        if (!tokens.empty() && tokens.back().kind == Token::Literal)
            tokens.back().text += text;
        else
            tokens.push_back({Token::Literal, text, {}});
    };
    size_t i = 0;
    while (i < s.size()) {
        size_t lt = s.find('<', i);
        if (lt == std::string::npos) {
            literal(s.substr(i));
            break;
        }
        if (lt > i) literal(s.substr(i, lt - i));
        Color c;
        if (size_t n = MatchOpen(s, lt, c)) {
            tokens.push_back({Token::Open, s.substr(lt, n), c});
            i = lt + n;
        } else if (s.compare(lt, close.size(), close) == 0) {
            tokens.push_back({Token::Close, close, {}});
            i = lt + close.size();
        } else {
            // Consumes just the "<", so a tag starting right after it is still found:
            // "<<color=#FF0000>" gives a literal "<" and then an opening tag.
            literal("<");
            i = lt + 1;
        }
    }
    return tokens;
}

}  // namespace

std::vector<TextRun> ParseColorTags(const std::string& text) {
    std::vector<Token> tokens = Tokenize(text);
    // Pair the tags; any left unpaired turns back into literal text.
    std::vector<size_t> open;
    std::vector<bool> paired(tokens.size(), false);
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Open) open.push_back(i);
        if (tokens[i].kind == Token::Close && !open.empty()) {
            // A closing tag takes the latest opening one still waiting. With two opened and one
            // closed, the inner pair colours its text and the outer tag is left as literal text.
            paired[i] = paired[open.back()] = true;
            open.pop_back();
        }
    }
    std::vector<TextRun> runs;
    std::vector<Color> stack;
    auto emit = [&](const std::string& piece) {
        std::optional<Color> c;
        if (!stack.empty()) c = stack.back();
        // Neighbouring pieces of one colour merge, so an unpaired tag kept as text does not split
        // its run.
        if (!runs.empty() && runs.back().color == c)
            runs.back().text += piece;
        else
            runs.push_back({piece, c});
    };
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == Token::Literal || !paired[i]) {
            emit(t.text);
        } else if (t.kind == Token::Open) {
            stack.push_back(t.color);
        } else {
            // The stack can't be empty here: a paired closing tag comes after its opening one,
            // which pushed a colour, and unpaired tags never reach either branch.
            stack.pop_back();
        }
    }
    std::erase_if(runs, [](const TextRun& r) { return r.text.empty(); });
    return runs;
}

std::string StripColorTags(const std::string& text) {
    std::string out;
    for (auto& r : ParseColorTags(text)) out += r.text;
    return out;
}

}  // namespace Engine
