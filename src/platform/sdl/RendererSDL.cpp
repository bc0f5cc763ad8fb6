/*
 * Draws one frame at a time through SDL2: world items sorted by order and depth, then an optional
 * grey fade, then the overlay canvases. Text passes from DrawText through LayoutText, which breaks
 * it into lines, to TextTexture, which renders each word, and is then copied word by word or, on a
 * software renderer, as one finished label. The caches share the frame counter: use stamps an
 * entry, and eviction at the end of Render drops the stale ones. On an off-screen target the
 * unchanged sprites at the back are restored from a saved copy. Init has to succeed before
 * anything is drawn.
 */
#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/core/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/ParticleSystem.h"
#include "platform/core/SafeFile.h"
#include "platform/sdl/RendererImpl.h"
#include "platform/core/Screen.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UI.h"
#include "platform/core/World.h"

namespace Engine {

namespace {

// Clears the frame when there is no main camera to give a colour.
constexpr Color kDefaultBackground = Color::Hex(0x141726);

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A font file: a regular file of a sane size (a FIFO or a device at its name would hang the start).
bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::optional<std::string> bytes;
    std::string error;
    if (!SafeFile::ReadAll(path, 64 * 1024 * 1024, bytes, error) || !bytes) return false;
    out.assign(bytes->begin(), bytes->end());
    // An empty file counts as a failure, so an empty fontData slot is the one sign of a missing
    // font.
    return !out.empty();
}

// The static initialiser runs once per process, so a failed start is logged once and not tried
// again. A library already started elsewhere is accepted as it is.
bool EnsureTtf() {
    static bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        Log::Warning(std::string("Text drawing is off: SDL_ttf could not start (") + TTF_GetError() + ")");
        return false;
    }();
    return ok;
}

// The grey fade of `n` pixels of the off-screen target in place (its alpha kept): each channel
// mixed from the pixel's luminance back towards itself by mix / 256, in fixed point.
GLIMMER_PIXEL_LOOP void AdjustSaturation(Uint32* __restrict row, int n, int mix) {
    for (int x = 0; x < n; ++x) {
        Uint32 p = row[x];
        int r = static_cast<int>((p >> 16) & 0xFF), g = static_cast<int>((p >> 8) & 0xFF), b = static_cast<int>(p & 0xFF);
        // The weights add up to 65536, so a grey pixel keeps its exact value; adding 32768 rounds
        // to nearest.
        int l = (13933 * r + 46871 * g + 4732 * b + 32768) >> 16;
        // With mix 128, r = 200 and l = 100 this gives 100 + ((100 * 128 + 128) >> 8) = 150. Mix 0
        // yields the luminance and 256 the old value; larger mixes push channels apart and can
        // leave 0..255, hence the clamp.
        r = std::clamp(l + (((r - l) * mix + 128) >> 8), 0, 255);
        g = std::clamp(l + (((g - l) * mix + 128) >> 8), 0, 255);
        b = std::clamp(l + (((b - l) * mix + 128) >> 8), 0, 255);
        row[x] = (p & 0xFF000000u) | (static_cast<Uint32>(r) << 16) | (static_cast<Uint32>(g) << 8) | static_cast<Uint32>(b);
    }
}

}  // namespace

// Returns the first match in search order, or an empty string when no directory has the file. The
// environment's directory comes first and so wins over the system ones.
std::string FindFontFile(bool bold) {
    std::string file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("GLIMMERLOOM_FONT_DIR")) dirs.emplace_back(env);
    dirs.insert(dirs.end(), {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
                             "/usr/local/share/fonts", "/usr/share/fonts/truetype"});
    for (auto& d : dirs) {
        std::error_code ec;
        auto p = std::filesystem::path(d) / file;
        // The error_code overload turns a directory that cannot be examined into "not found"
        // instead of an exception.
        if (std::filesystem::exists(p, ec)) return p.string();
    }
    return {};
}

// ---- lifetime ----

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is a complete type, because unique_ptr needs that to delete it.
Renderer::~Renderer() = default;

// The order matters: textures go before the renderer that made them, and the renderer before the
// surface it draws into. The font bytes are members and outlive this body, so the fonts reading
// from them are closed first.
Renderer::Impl::~Impl() {
    for (auto& [k, e] : textures) e.Release();
    for (auto& [k, e] : made) SDL_DestroyTexture(e.picture.texture);
    for (auto& [k, e] : texts) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        if (e.pixels) SDL_FreeSurface(e.pixels);
    }
    for (auto& [k, l] : labels) SDL_DestroyTexture(l.picture.texture);
    // Sizes that failed to open are cached as null.
    for (auto& [k, f] : fonts)
        if (f) TTF_CloseFont(f);
    if (post) SDL_DestroyTexture(post);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
}

// Draws into a plain memory surface without a window. On failure it returns null and fills `error`
// if one was passed; the half-built Impl then frees whatever it already holds.
std::unique_ptr<Renderer> Renderer::CreateHeadless(int width, int height, std::string* error) {
    auto impl = std::make_unique<Impl>();
    // The ARGB8888 layout is relied on later: AdjustSaturation works on this surface's pixels with
    // red at bit 16 and alpha at bit 24.
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!impl->surface) {
        if (error) *error = std::string("off-screen surface: ") + SDL_GetError();
        return nullptr;
    }
    impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    if (!impl->renderer) {
        if (error) *error = std::string("software renderer: ") + SDL_GetError();
        return nullptr;
    }
    if (!impl->Init(error)) return nullptr;
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

// Expects `renderer` to be set already. Missing fonts are only logged, so the renderer still
// starts and draws everything but text; a texture that cannot be made is fatal.
bool Renderer::Impl::Init(std::string* error) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    // Only a software renderer keeps word pixels and finished labels; other renderers copy the
    // word textures directly.
    makeCopies = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    whiteImage = std::make_shared<Engine::Image>(1, 1, 0xFFFFFFFFu);
    whiteSprite.name = "white";
    whiteSprite.image = whiteImage;
    // Fetching the white sprite's entry also proves at the start that the renderer can make
    // textures.
    if (!EntryFor(whiteSprite)) {
        if (error) *error = std::string("texture: ") + SDL_GetError();
        return false;
    }
    if (EnsureTtf()) {
        for (int bold = 0; bold < 2; ++bold) {
            std::string path = FindFontFile(bold != 0);
            if (path.empty() || !ReadFile(path, fontData[bold])) fontData[bold].clear();
        }
        // Each weight stands in for the other when one is missing. After these two lines both
        // slots are filled or both are empty, which is why testing slot 0 is enough everywhere
        // else.
        if (fontData[1].empty()) fontData[1] = fontData[0];
        if (fontData[0].empty()) fontData[0] = fontData[1];
    }
    if (fontData[0].empty())
        Log::Warning("DejaVu Sans not found (install fonts-dejavu-core or set GLIMMERLOOM_FONT_DIR); texts are not drawn");
    RefreshSize();
    return true;
}

// A failed query or a zero size leaves the last good size in place, so later divisions and buffers
// do not see an empty target. The size is also published through Screen.
void Renderer::Impl::RefreshSize() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0) {
        width = w;
        height = h;
        Screen::width = w;
        Screen::height = h;
    }
}

int Renderer::width() const { return impl_->width; }
int Renderer::height() const { return impl_->height; }
bool Renderer::HasFonts() const { return !impl_->fontData[0].empty(); }
// The first figure counts pictures ever made, the second those held at the moment, labels
// included.
Renderer::MadeFigures Renderer::madeFigures() const { return {impl_->madeCount, impl_->made.size() + impl_->labels.size()}; }

// Without a window nothing is presented; the frame simply stays in the surface for Capture to
// read.
void Renderer::Render(bool present) {
    impl_->Render();
    if (impl_->window && present) SDL_RenderPresent(impl_->renderer);
}

// Reads the current target back as packed 32-bit pixels, so a row is width * 4 bytes. With a
// window, read before presenting, since SDL does not promise the back buffer's content afterwards.
Image Renderer::Capture() {
    Image img(impl_->width, impl_->height);
    SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, img.pixels.data(), img.width * 4);
    return img;
}

bool Renderer::SavePNG(const std::string& path, std::string& error) {
    Image img = Capture();
    // The surface borrows the pixels of `img` without copying them, so `img` has to live until the
    // file is written; freeing the surface leaves them alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(img.pixels.data(), img.width, img.height, 32, img.width * 4,
                                                        SDL_PIXELFORMAT_RGBA8888);
    if (!s) {
        error = "screenshot '" + path + "': " + SDL_GetError();
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        error = "screenshot '" + path + "' could not be written: " + IMG_GetError();
        return false;
    }
    return true;
}

// ---- resources ----

TTF_Font* Renderer::Impl::Font(int pixelSize, bool bold) {
    if (fontData[0].empty()) {
        return nullptr;
    }
    // Clamping comes before the key is built, so requests for 600 and 512 pixels share one font.
    pixelSize = std::clamp(pixelSize, 4, 512);
    auto key = std::make_pair(pixelSize, bold);
    auto it = fonts.find(key);
    // A cached null is returned too: a size that failed to open is not tried again.
    if (it != fonts.end()) return it->second;
    auto& data = fontData[bold ? 1 : 0];
    // The stream reads the font bytes in place, so fontData must not be changed or resized while a
    // font is open.
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    // The 1 hands the stream over to SDL_ttf, which closes it along with the font.
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!f && !fontsMissingWarned) {
        fontsMissingWarned = true;
        Log::Warning(std::string("Font could not be opened: ") + TTF_GetError());
    }
    fonts[key] = f;
    return f;
}

// Keeps one entry for each size, weight and string, shared by the layouts that use the same word.
// The entry owns its texture and surface until EvictTexts or the destructor frees them.
Renderer::Impl::TextEntry* Renderer::Impl::TextTexture(TTF_Font* font, int pixelSize, bool bold,
                                                       const std::string& text) {
    // Bold "Score" at 18 pixels becomes "18b:Score". The text comes last, so its own characters
    // cannot be mistaken for the prefix.
    std::string key = std::to_string(pixelSize) + (bold ? "b:" : "r:") + text;
    auto it = texts.find(key);
    if (it != texts.end()) {
        it->second.lastUsed = frame;
        return &it->second;
    }
    // Glyphs are rendered white so that one picture serves every colour: tinting happens by
    // multiplication when it is drawn.
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    TextEntry e;
    e.lastUsed = frame;
    if (s) {
        e.texture = SDL_CreateTextureFromSurface(renderer, s);
        e.w = s->w;
        e.h = s->h;
        // DrawLabel blends words from these pixels, so the entry keeps the surface where labels
        // are made and frees it otherwise.
        if (makeCopies)
            e.pixels = s;
        else
            SDL_FreeSurface(s);
        if (e.texture) {
            SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
        }
    }
    // An entry is stored even when rendering failed; with no texture it draws nothing and is not
    // retried each frame.
    return &(texts[key] = e);
}

// DrawText stamps every word of a layout it draws, so a word is at least as fresh as the layouts
// pointing at it. Dropping the layouts first, with the same age limit, therefore leaves no layout
// with a dangling word.
void Renderer::Impl::EvictTexts() {
    // Layouts first: they point at text textures, which a used layout keeps fresh.
    for (auto it = layouts.begin(); it != layouts.end();) {
        if (frame - it->second.lastUsed > kKeepFrames)
            it = layouts.erase(it);
        else
            ++it;
    }
    EvictPictures();
    DropStale(labels);
    for (auto it = texts.begin(); it != texts.end();) {
        if (frame - it->second.lastUsed > kKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            if (it->second.pixels) SDL_FreeSurface(it->second.pixels);
            it = texts.erase(it);
        } else {
            ++it;
        }
    }
}

// Breaks a text into measured lines, shrinking the font if a minimum size is given, and caches the
// result under all inputs that affect it. Glyphs are not rendered here; DrawText fills in each
// piece's entry on first use. The result is never null, but its font may be.
Renderer::Impl::TextLayout* Renderer::Impl::LayoutText(const std::string& text, bool rich, int px, bool bold,
                                                              float maxWidth, float maxHeight, bool wrap,
                                                              float lineSpacing, int minPx) {
    // Built in a kept string: looking a label up every frame allocates nothing.
    std::string& key = layoutKey;
    key.clear();
    auto number = [&key](long v) {
        char digits[24];
        key.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
    };
    // Bold, rich, wrapped "Hi" at 18 pixels, 100 wide, with spacing 1 and no minimum gives
    // "18btw400:100:0:|Hi". Widths are keyed in quarter pixels, so tiny float differences find the
    // same layout.
    number(px);
    key += bold ? 'b' : 'r';
    key += rich ? 't' : 'p';
    key += wrap ? 'w' : 'n';
    number(std::lround(maxWidth * 4));
    key += ':';
    number(std::lround(lineSpacing * 100));
    key += ':';
    number(minPx);
    key += ':';
    // Height matters only to best fit. Leaving it out otherwise lets boxes of different heights
    // share a layout.
    if (minPx > 0) number(std::lround(maxHeight * 4));
    key += '|';
    key += text;
    auto found = layouts.find(key);
    if (found != layouts.end()) {
        found->second.lastUsed = frame;
        return &found->second;
    }
    TextLayout out;
    out.lastUsed = frame;
    TTF_Font* font = Font(px, bold);
    // The empty layout is cached as well, and DrawText stops at its missing font.
    if (!font) return &(layouts[key] = std::move(out));

    // Words (with their trailing blank) in their run's colour; '\n' forces a break.
    struct Piece {
        std::string text;
        // Unset means the piece takes the label's own colour at drawing time, so recolouring needs
        // no new layout.
        std::optional<Color> color;
        int w = 0;
        bool newline = false;
    };
    std::vector<Piece> pieces;
    // Plain text is a single run without a colour, so any tags in it are drawn literally.
    std::vector<TextRun> runs = rich ? ParseColorTags(text) : std::vector<TextRun>{{text, std::nullopt}};
    for (auto& run : runs) {
        const std::string& str = run.text;
        size_t i = 0;
        while (i < str.size()) {
            if (str[i] == '\n') {
                pieces.push_back({"", run.color, 0, true});
                ++i;
                continue;
            }
            // Takes the word, then all blanks after it: "a  b" gives "a  " and "b". Leading blanks
            // form a piece of their own, so each turn takes at least one character.
            size_t j = i;
            while (j < str.size() && str[j] != ' ' && str[j] != '\n') ++j;
            while (j < str.size() && str[j] == ' ') ++j;
            pieces.push_back({str.substr(i, j - i), run.color, 0, false});
            i = j;
        }
    }
    // Measures and breaks all pieces anew for the given font, since best fit calls this once per
    // size tried.
    auto layout = [&](TTF_Font* f) {
        for (auto& p : pieces) {
            int w = 0, h = 0;
            if (!p.text.empty()) TTF_SizeUTF8(f, p.text.c_str(), &w, &h);
            p.w = w;
        }
        std::vector<TextLayout::Line> lines(1);
        // Lines break only at blanks: a word coloured letter by letter is several pieces.
        for (size_t i = 0; i < pieces.size();) {
            if (pieces[i].newline) {
                lines.emplace_back();
                ++i;
                continue;
            }
            // Gathers pieces up to one that ends in a blank, so a word split by colour tags moves
            // to the next line as a whole. Pieces other than breaks are never empty, which back()
            // relies on.
            size_t end = i;
            int width = 0;
            while (end < pieces.size() && !pieces[end].newline) {
                width += pieces[end].w;
                if (pieces[end++].text.back() == ' ') break;
            }
            // A word goes onto an empty line even if it is too wide, so an overlong word overflows
            // rather than leaving a blank line before it. Half a pixel of slack absorbs rounding:
            // at 100 wide, 60 + 40 stays and 60 + 41 breaks.
            if (wrap && !lines.back().pieces.empty() && lines.back().width + width > maxWidth + 0.5f) lines.emplace_back();
            for (; i < end; ++i) {
                // The entry stays null for now, so sizes rejected by best fit never cost a
                // texture.
                lines.back().pieces.push_back({pieces[i].text, pieces[i].color, pieces[i].w, nullptr});
                lines.back().width += pieces[i].w;
            }
        }
        // Trailing blanks do not count for alignment.
        for (auto& line : lines) {
            if (line.pieces.empty()) continue;
            const std::string& last = line.pieces.back().text;
            size_t end = last.find_last_not_of(' ');
            std::string trimmed = end == std::string::npos ? "" : last.substr(0, end + 1);
            int w = 0, h = 0;
            if (!trimmed.empty()) TTF_SizeUTF8(f, trimmed.c_str(), &w, &h);
            // Only the line's width shrinks, not the piece's: if the last piece is 20 wide and 15
            // without its blanks, the line loses 5.
            line.width -= line.pieces.back().w - w;
        }
        return lines;
    };
    out.lines = layout(font);
    // Best fit: smaller sizes until every line fits the box, down to the minimum.
    auto fits = [&](TTF_Font* f, const std::vector<TextLayout::Line>& ls) {
        if (TTF_FontLineSkip(f) * lineSpacing * ls.size() > maxHeight + 0.5f) return false;
        for (auto& l : ls)
            if (l.width > maxWidth + 0.5f) return false;
        return true;
    };
    // A minimum of 0 turns best fit off. Truncation lowers the size by at least one each turn, so
    // the loop ends: from 20 with a minimum of 14 it tries 18, 16 and 14. The minimum is accepted
    // even if the text still overflows.
    while (minPx > 0 && px > minPx && !fits(font, out.lines)) {
        px = std::max(minPx, static_cast<int>(px * 0.9f));
        TTF_Font* smaller = Font(px, bold);
        if (!smaller) break;
        font = smaller;
        out.lines = layout(font);
    }
    out.font = font;
    // Labels are keyed by this number, so a layout built again after eviction cannot pick up a
    // label made for an earlier one.
    out.id = ++nextLayoutId;
    out.px = px;
    out.lineSkip = static_cast<float>(TTF_FontLineSkip(font));
    // Stored under the size first asked for, not the shrunk one, so the next lookup skips the
    // fitting.
    return &(layouts[key] = std::move(out));
}

void Renderer::Impl::DrawText(const std::string& text, bool rich, Color color, float pixelSize, bool bold,
                              TextAnchor anchor, SDL_FRect box, bool wrap, float lineSpacing, float scale, int shadow,
                              float minPixelSize) {
    // Also keeps the divisions by scale below valid.
    if (text.empty() || color.a <= 0 || pixelSize < 1 || scale <= 0) return;
    // The layout is made in unscaled units and scaled only when drawn: a box 200 wide at scale 2
    // wraps at 100.
    TextLayout* layout = LayoutText(text, rich, static_cast<int>(std::lround(pixelSize)), bold, box.w / scale,
                                    box.h / scale, wrap, lineSpacing, static_cast<int>(std::lround(minPixelSize)));
    if (!layout->font) return;
    float lineH = layout->lineSkip * lineSpacing * scale;
    float totalH = lineH * layout->lines.size();
    // Anchors count row by row from the top left, so 5 means column 2 and row 1: right-aligned,
    // vertically centred.
    int col = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    float y = row == 0 ? box.y : row == 1 ? box.y + (box.h - totalH) / 2 : box.y + box.h - totalH;
    // Unscaled in software: the words as one finished label (the renderer would cut each word's
    // box to whole pixels, so the label keeps those places).
    if (makeCopies && scale == 1) {
        labelParts.clear();
        bool ready = true;
        for (auto& line : layout->lines) {
            float x = col == 0 ? box.x : col == 1 ? box.x + (box.w - line.width) / 2 : box.x + box.w - line.width;
            for (auto& p : line.pieces) {
                if (!p.text.empty()) {
                    if (!p.entry) p.entry = TextTexture(layout->font, layout->px, bold, p.text);
                    p.entry->lastUsed = frame;
                    // A word with a texture but no kept pixels cannot go into a label, so the
                    // whole text falls back to separate copies. A word with neither has nothing to
                    // draw and does not stand in the way.
                    if (!p.entry->pixels) ready = ready && !p.entry->texture;
                    if (p.entry->pixels) {
                        Color c = p.color ? *p.color : Color::White();
                        // The label's own alpha is left out here and applied when the finished
                        // picture is copied, so a fading text reuses one picture. A tagged piece
                        // keeps its own alpha.
                        if (!p.color) c.r = color.r, c.g = color.g, c.b = color.b;
                        // The shadow goes in ahead of its word and so lies beneath it, offset half
                        // as far right as down.
                        if (shadow > 0) {
                            float o = static_cast<float>(shadow);
                            labelParts.push_back({p.entry, static_cast<int>(x + o * 0.5f), static_cast<int>(y + o),
                                                  Color{0, 0, 0, c.a * 0.45f}});
                        }
                        labelParts.push_back({p.entry, static_cast<int>(x), static_cast<int>(y), c});
                    }
                }
                // Advances by the full measured width, trailing blanks included, so the gaps
                // between words remain.
                x += static_cast<float>(p.w);
            }
            y += lineH;
        }
        if (ready && (labelParts.empty() || DrawLabel(layout->id, color, shadow, color.a))) return;
        // The loop above moved y down line by line; the word-by-word path has to start from the
        // top again.
        y = row == 0 ? box.y : row == 1 ? box.y + (box.h - totalH) / 2 : box.y + box.h - totalH;
    }
    for (auto& line : layout->lines) {
        float lw = line.width * scale;
        float x = col == 0 ? box.x : col == 1 ? box.x + (box.w - lw) / 2 : box.x + box.w - lw;
        for (auto& p : line.pieces) {
            if (!p.text.empty()) {
                if (!p.entry) p.entry = TextTexture(layout->font, layout->px, bold, p.text);
                p.entry->lastUsed = frame;
                const TextEntry* e = p.entry;
                // There is no finished picture to fade here, so the label's alpha is multiplied
                // into each piece's own.
                Color c = p.color ? Color{p.color->r, p.color->g, p.color->b, p.color->a * color.a} : color;
                if (e->texture) {
                    SDL_FRect d{x, y, e->w * scale, e->h * scale};
                    if (shadow > 0) {
                        SDL_SetTextureColorMod(e->texture, 0, 0, 0);
                        SDL_SetTextureAlphaMod(e->texture, Channel(c.a * 0.45f));
                        float o = static_cast<float>(shadow);
                        SDL_FRect sd{d.x + o * 0.5f, d.y + o, d.w, d.h};
                        SDL_RenderCopyF(renderer, e->texture, nullptr, &sd);
                    }
                    // The texture is shared with other texts and was just blackened by the shadow,
                    // so its colour and alpha are set anew before each copy.
                    SDL_SetTextureColorMod(e->texture, Channel(c.r), Channel(c.g), Channel(c.b));
                    SDL_SetTextureAlphaMod(e->texture, Channel(c.a));
                    SDL_RenderCopyF(renderer, e->texture, nullptr, &d);
                }
            }
            x += p.w * scale;
        }
        y += lineH;
    }
}

// Folds each value in by xor and multiply, so swapping two of them changes the result. Alpha is
// not part of the key, as it does not change the picture.
size_t Renderer::Impl::LabelKeyHash::operator()(const LabelKey& k) const {
    uint64_t h = (1469598103934665603ull ^ k.layout) * 1099511628211ull;
    h = (h ^ k.color) * 1099511628211ull;
    h = (h ^ k.places) * 1099511628211ull;
    return static_cast<size_t>((h ^ static_cast<uint32_t>(k.shadow)) * 1099511628211ull);
}

// Needs labelParts filled with at least one part, each having pixels. Finds or builds the picture
// of all words together, then copies it with the label's alpha. Returns false if no picture could
// be made, and DrawText then draws the words singly.
bool Renderer::Impl::DrawLabel(uint64_t layout, Color color, int shadow, float alpha) {
    int left = labelParts.front().x, top = labelParts.front().y, right = left, bottom = top;
    for (const LabelPart& p : labelParts) {
        left = std::min(left, p.x), top = std::min(top, p.y);
        right = std::max(right, p.x + p.entry->w), bottom = std::max(bottom, p.y + p.entry->h);
    }
    // The words' places relative to each other: a label moved by whole pixels stays the same picture.
    uint32_t places = 2166136261u;
    for (const LabelPart& p : labelParts)
        places = ((places ^ static_cast<uint32_t>(p.x - left)) * 16777619u ^ static_cast<uint32_t>(p.y - top)) * 16777619u;
    // The colour is packed as RRGGBB. Colours from tags need no place here: they belong to the
    // text, which the layout id already covers.
    LabelKey key{layout, (static_cast<uint32_t>(Channel(color.r)) << 16) | (static_cast<uint32_t>(Channel(color.g)) << 8) | Channel(color.b),
                 places, shadow};
    auto it = labels.find(key);
    if (it == labels.end()) {
        int w = right - left, h = bottom - top;
        SDL_Texture* texture = nullptr;
        SDL_Surface* out = Draft(w, h, texture);
        if (!out) return false;
        // The blending below reads what is already in the picture, so it must start fully
        // transparent.
        SDL_FillRect(out, nullptr, 0);
        // Each word over what is there, as the renderer blends it, but into a transparent picture:
        // blending that picture once gives the target what blending the words one by one would.
        for (const LabelPart& p : labelParts) {
            const SDL_Surface* glyphs = p.entry->pixels;
            const int mr = Channel(p.color.r), mg = Channel(p.color.g), mb = Channel(p.color.b), ma = Channel(p.color.a);
            for (int y = 0; y < glyphs->h; ++y) {
                const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(glyphs->pixels) + static_cast<size_t>(y) * glyphs->pitch);
                // The box spans every part, so these offsets are never negative and each glyph row
                // fits in the picture.
                auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + static_cast<size_t>(p.y - top + y) * out->pitch) + (p.x - left);
                for (int x = 0; x < glyphs->w; ++x) {
                    int sa = static_cast<int>((src[x] >> 24) & 0xFF) * ma / 255;
                    // Besides saving work, this keeps oa above zero for the division below.
                    if (sa == 0) continue;
                    int sr = static_cast<int>((src[x] >> 16) & 0xFF) * mr / 255, sg = static_cast<int>((src[x] >> 8) & 0xFF) * mg / 255,
                        sb = static_cast<int>(src[x] & 0xFF) * mb / 255;
                    Uint32 d = dst[x];
                    // Source-over blending with unmultiplied colours: what lies beneath keeps its
                    // alpha times (255 - sa) / 255. A white word at sa = 128 over opaque black
                    // gives da = 127, oa = 255 and a channel of 255 * 128 / 255 = 128.
                    float da = ((d >> 24) & 0xFF) * (255.f - sa) / 255.f, oa = sa + da;
                    auto mix = [&](int s, int shift) {
                        return static_cast<Uint32>(std::lround((s * sa + ((d >> shift) & 0xFF) * da) / oa));
                    };
                    dst[x] = (static_cast<Uint32>(std::lround(oa)) << 24) | (mix(sr, 16) << 16) | (mix(sg, 8) << 8) | mix(sb, 0);
                }
            }
        }
        Picture picture = Finish(texture, out);
        if (!picture.texture) return false;
        it = labels.emplace(key, MadeEntry{picture, frame, frame}).first;
        ++madeCount;
    }
    it->second.lastUsed = frame;
    const Picture& p = it->second.picture;
    // The colours are already in the picture, so it is copied with white and only the alpha
    // varies.
    Copy(p, Color{1, 1, 1, alpha}, nullptr, SDL_FRect{static_cast<float>(left), static_cast<float>(top), static_cast<float>(p.w), static_cast<float>(p.h)});
    return true;
}

// ---- the frame ----

void Renderer::Impl::Render() {
    // Advanced first, so that everything used during this frame carries the same stamp when
    // EvictTexts compares ages.
    ++frame;
    RefreshSize();
    Camera* cam = Camera::main();
    Color bg = cam ? cam->backgroundColor : kDefaultBackground;
    DrawWorld(bg);
    // Like a camera's post-processing: overlay canvases (HUD, dialogs) stay in colour.
    if (auto* fx = World::Instance().FindObjectOfType<ColorAdjustments>(); fx && fx->enabled() && fx->saturation != 0)
        ApplyColorAdjustment(fx->saturation);
    // Camera canvases were already drawn by DrawWorld, so the fade covers them, unlike these.
    for (Canvas* c : SortedCanvases())
        if (c->renderMode == RenderMode::ScreenSpaceOverlay) DrawCanvas(*c);
    // Comes last, when everything still in use has been stamped for this frame.
    EvictTexts();
}

// Collects the enabled items, sorts them back to front, works out each sprite's drawing values and
// compares them with the last frame's. Leading sprites that did not change are taken from the
// backdrop copy; the rest is drawn in order. The lists are members, so their memory is reused from
// frame to frame.
void Renderer::Impl::DrawWorld(Color clear) {
    World& world = World::Instance();
    Camera* cam = Camera::main();
    std::vector<DrawItem>& items = drawItems;
    items.clear();
    size_t seq = 0;
    world.FindObjectsOfType(sprites);
    for (auto* s : sprites)
        if (s->enabled()) items.push_back({s->sortingOrder, s->transform().position().z, seq++, s, DrawItem::Sprite});
    world.FindObjectsOfType(textMeshes);
    for (auto* t : textMeshes)
        if (t->enabled()) items.push_back({t->sortingOrder, t->transform().position().z, seq++, t, DrawItem::Text});
    world.FindObjectsOfType(particleSystems);
    for (auto* p : particleSystems)
        if (p->enabled()) items.push_back({p->sortingOrder, p->transform().position().z, seq++, p, DrawItem::Particles});
    // The huge depth places a camera canvas behind the items that share its sorting order, because
    // larger z is drawn first.
    for (Canvas* c : SortedCanvases())
        if (c->renderMode == RenderMode::ScreenSpaceCamera)
            items.push_back({c->sortingOrder, 1e9f, seq++, c, DrawItem::CameraCanvas});
    // The sequence number makes the order total, so a plain sort is stable (and allocates nothing).
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        return a.seq < b.seq;
    });
    // Without a camera the view is 10 units high around the origin: at a height of 500 pixels one
    // pixel is 0.02 units.
    const WorldToPixel toPixel{cam ? cam->UnitsPerPixel() : 2 * 5.f / std::max(1, height),
                               cam ? cam->transform().position() : Vector3{}, width, height};
    const float k = toPixel.k;
    // What each sprite draws is worked out first: the run of sprites at the back that draws just
    // as in the last frame (the backdrop, mostly) is restored from a copy instead of drawn again.
    calls.clear();
    for (auto& item : items) {
        WorldCall call;
        call.item = item;
        if (item.kind == DrawItem::Sprite) {
            auto* s = static_cast<SpriteRenderer*>(item.c);
            Vector2 size = s->DrawSize();
            Vector3 scale = s->transform().lossyScale();
            float w = size.x * scale.x / k, h = size.y * scale.y / k;
            // A negative scale mirrors the sprite, so together with its own flip flag it cancels
            // out. The sign is used here, before the sizes are made positive.
            int flip = (s->flipX != (w < 0) ? SDL_FLIP_HORIZONTAL : 0) | (s->flipY != (h < 0) ? SDL_FLIP_VERTICAL : 0);
            w = std::abs(w);
            h = std::abs(h);
            Vector2 c = toPixel(s->transform().position());
            const Sprite* sp = s->sprite.get();
            bool border = sp && (sp->border[0] > 0 || sp->border[1] > 0 || sp->border[2] > 0 || sp->border[3] > 0);
            call.sprite = sp;
            call.pixels = sp ? sp->image.get() : nullptr;
            call.version = sp ? sp->version : 0;
            call.color = s->color;
            call.box = SDL_FRect{c.x - w / 2, c.y - h / 2, w, h};
            call.sliced = s->sliced && border;
            // The sign changes because SDL turns clockwise. DrawSliced takes neither angle nor
            // flip, so both are zeroed and cannot make two equal calls look different.
            call.angle = call.sliced ? 0 : -s->transform().rotation();
            call.flip = call.sliced ? 0 : flip;
            call.unitsToPixels = std::abs(scale.x) * s->borderScale / k;
        }
        calls.push_back(call);
    }
    // Counts the leading calls equal to the last frame's. A new clear colour or size leaves it at
    // 0, which also discards the saved backdrop.
    size_t stable = 0;
    // Only the off-screen target's pixels are at hand; a window's are the driver's.
    if (makeCopies && surface && clear == lastClear && width == lastWidth && height == lastHeight)
        while (stable < calls.size() && stable < lastCalls.size() && calls[stable].SameAs(lastCalls[stable])) ++stable;
    // With 40 calls saved and 45 stable, the copy is restored, calls 40 to 44 are drawn and a new
    // copy of 45 is saved. With only 30 stable, the copy holds something outdated, so the target
    // is cleared and drawing starts at 0.
    size_t start = 0;
    if (backdropCalls > 0 && backdropCalls <= stable) {
        CopyBackdrop(false);
        // These pictures are not drawn this frame, only present in the copy; without the stamp
        // they would age and be evicted.
        for (MadeEntry* used : backdropMade) used->lastUsed = frame;
        start = backdropCalls;
    } else {
        backdropCalls = 0;
        backdropMade.clear();
        SDL_SetRenderDrawColor(renderer, Channel(clear.r), Channel(clear.g), Channel(clear.b), 255);
        SDL_RenderClear(renderer);
    }
    // What is drawn below `stable` goes into the backdrop, and its made pictures with it.
    drawingBackdrop = start < stable;
    for (size_t i = start; i < calls.size(); ++i) {
        // The copy has to be taken before the first changed call is drawn, or that item would be
        // baked into the backdrop.
        if (i == stable) {
            drawingBackdrop = false;
            if (stable > backdropCalls) CopyBackdrop(true), backdropCalls = stable;
        }
        DrawCall(calls[i], toPixel);
    }
    drawingBackdrop = false;
    // When every call is stable the loop ends before reaching `stable`, so the copy is taken here.
    if (stable == calls.size() && stable > backdropCalls) CopyBackdrop(true), backdropCalls = stable;
    // Swapping keeps the memory of both lists; `calls` is cleared at the start of the next
    // comparison.
    std::swap(calls, lastCalls);
    lastClear = clear;
    lastWidth = width;
    lastHeight = height;
}

// The picture is compared by pointers and version, not by content, so pixels changed in place
// under the same version count as unchanged.
bool Renderer::Impl::WorldCall::SameAs(const WorldCall& o) const {
    // Only sprites are kept: texts, particles and camera canvases are drawn every frame.
    return item.kind == DrawItem::Sprite && o.item.kind == DrawItem::Sprite && item.c == o.item.c && sprite == o.sprite &&
           pixels == o.pixels && version == o.version && color == o.color && box.x == o.box.x && box.y == o.box.y &&
           box.w == o.box.w && box.h == o.box.h && angle == o.angle && flip == o.flip && sliced == o.sliced &&
           unitsToPixels == o.unitsToPixels;
}

// Copies the whole surface, row padding included. It is called only with stable calls, which
// implies a surface of unchanged size, so the saved bytes fit. The copy is taken before the
// saturation pass, so restoring it does not fade the sprites twice.
void Renderer::Impl::CopyBackdrop(bool save) {
    SDL_RenderFlush(renderer);  // queued copies land in the surface first
    size_t bytes = static_cast<size_t>(surface->pitch) * static_cast<size_t>(surface->h);
    if (save) {
        backdrop.resize(bytes);
        std::memcpy(backdrop.data(), surface->pixels, bytes);
    } else {
        std::memcpy(surface->pixels, backdrop.data(), bytes);
    }
}

// Sprites are drawn from the values DrawWorld worked out; texts, particles and canvases read their
// components now.
void Renderer::Impl::DrawCall(const WorldCall& call, const WorldToPixel& toPixel) {
    const DrawItem& item = call.item;
    if (item.kind == DrawItem::Sprite) {
        if (call.sliced)
            DrawSliced(*call.sprite, call.color, call.box, call.unitsToPixels);
        else
            DrawSprite(call.sprite, call.color, call.box, call.angle, static_cast<SDL_RendererFlip>(call.flip));
    } else if (item.kind == DrawItem::Text) {
        auto* t = static_cast<TextMesh*>(item.c);
        Vector3 scale = t->transform().lossyScale();
        float s = std::abs(scale.y);
        // The font size is in world units: 0.5 at 0.02 units per pixel gives 25 pixels.
        float px = t->fontSize / toPixel.k;
        Vector2 c = toPixel(t->transform().position());
        // The label's box is centred on its position; alignment picks the side that sits there.
        float big = 4096;
        int col = static_cast<int>(t->alignment) % 3, row = static_cast<int>(t->alignment) / 3;
        // Wrapping and best fit are off, so the box only serves alignment: its left edge, centre
        // or right edge lies on the position, and likewise vertically.
        SDL_FRect box{col == 0 ? c.x : col == 1 ? c.x - big / 2 : c.x - big, row == 0 ? c.y : row == 1 ? c.y - big / 2 : c.y - big,
                      big, big};
        DrawText(t->text, t->richText, t->color, px, t->fontStyle == FontStyle::Bold, t->alignment, box, false, 1, s,
                 t->outline ? std::max(1, static_cast<int>(px * s / 14)) : 0, 0);
    } else if (item.kind == DrawItem::Particles) {
        auto* p = static_cast<ParticleSystem*>(item.c);
        // Particles simulated in world space already hold world positions; the others are offset
        // by their system's position.
        Vector3 origin = p->simulationSpace == ParticleSystem::SimulationSpace::World ? Vector3{} : p->transform().position();
        for (auto& part : p->particles()) {
            Vector2 c = toPixel(origin + part.position);
            float w = part.size / toPixel.k;
            DrawSprite(p->sprite.get(), part.color, SDL_FRect{c.x - w / 2, c.y - w / 2, w, w}, -part.rotation, SDL_FLIP_NONE);
        }
    } else {
        DrawCanvas(*static_cast<Canvas*>(item.c));
    }
}

void Renderer::Impl::DrawCanvas(Canvas& canvas) {
    DrawUITree(*canvas.gameObject(), UIFrame::ForCanvas(&canvas), canvas.scaleFactor(), 1);
}

// Draws an object's own components before its children, so children cover their parent. Group
// alphas multiply on the way down: 0.5 inside 0.5 gives 0.25, and zero skips the whole subtree.
void Renderer::Impl::DrawUITree(GameObject& o, const UIFrame& frameIn, float s, float alpha) {
    if (!o.activeInHierarchy() || o.IsDestroyed()) return;
    if (auto* g = o.GetComponent<CanvasGroup>(); g && g->enabled()) alpha *= Clamp01(g->alpha);
    if (alpha <= 0) return;
    UIFrame frame = frameIn;
    // The pressed scale goes into this local frame, from which the child frames are derived, so a
    // button's caption shrinks or grows with it.
    if (auto* b = o.GetComponent<UI::Button>(); b && b->IsPressed() && b->pressedScale != 1) frame.scale = frame.scale * b->pressedScale;
    for (auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (auto* img = dynamic_cast<UI::Image*>(c.get()))
            DrawImage(*img, frame, s, alpha);
        else if (auto* txt = dynamic_cast<UI::Text*>(c.get()))
            DrawUIText(*txt, frame, s, alpha);
    }
    for (Transform* child : o.transform.children()) {
        GameObject* g = child->gameObject();
        if (g->activeInHierarchy()) DrawUITree(*g, frame.Child(*g), s, alpha);
    }
}

void Renderer::Impl::DrawImage(UI::Image& image, const UIFrame& frame, float s, float alpha) {
    Rect r = frame.CanvasRect();
    // Canvas y points up and SDL's down: at height 600 and factor 1, a rectangle at y 100 and 50
    // high has its top at 450.
    SDL_FRect dst{r.x * s, height - (r.y + r.height) * s, r.width * s, r.height * s};
    Color color = Multiply(image.color, image.tint);
    color.a *= alpha;
    const Sprite* sprite = image.overrideSprite ? image.overrideSprite.get() : image.sprite.get();
    // The size checks protect the ratios below from dividing by zero.
    if (image.envelope && image.type == UI::Image::Type::Simple && sprite && dst.w > 0 && dst.h > 0) {
        // Cover the box and crop the picture's overflow, keeping its proportions.
        TextureEntry* entry = EntryFor(*sprite);
        if (entry && color.a > 0) {
            float iw = static_cast<float>(sprite->image->width), ih = static_cast<float>(sprite->image->height);
            // A 200x100 picture in a square box is relatively too wide, so its full height is kept
            // and the middle 100 columns are taken, from x = 50.
            SDL_Rect src{0, 0, static_cast<int>(iw), static_cast<int>(ih)};
            if (dst.w / dst.h > iw / ih)
                src.h = std::max(1, static_cast<int>(std::lround(iw * dst.h / dst.w))), src.y = (static_cast<int>(ih) - src.h) / 2;
            else
                src.w = std::max(1, static_cast<int>(std::lround(ih * dst.w / dst.h))), src.x = (static_cast<int>(iw) - src.w) / 2;
            CopyPart(*entry, src, color, dst);
        }
        return;
    }
    if (image.preserveAspect && sprite && sprite->image && sprite->image->height > 0) {
        float aspect = static_cast<float>(sprite->image->width) / sprite->image->height;
        // The opposite of covering: the box shrinks around its centre until the whole picture
        // fits. A 2:1 picture in 100x100 becomes 100x50, moved down by 25.
        if (dst.w / dst.h > aspect) {
            float w = dst.h * aspect;
            dst.x += (dst.w - w) / 2;
            dst.w = w;
        } else {
            float h = dst.w / aspect;
            dst.y += (dst.h - h) / 2;
            dst.h = h;
        }
    }
    using T = UI::Image::Type;
    // A sliced image whose sprite has no border falls through to plain stretching.
    bool hasBorder = sprite && (sprite->border[0] > 0 || sprite->border[1] > 0 || sprite->border[2] > 0 || sprite->border[3] > 0);
    if (image.type == T::Filled)
        DrawFilled(sprite, color, dst, static_cast<int>(image.fillMethod), image.fillOrigin, image.fillAmount);
    else if (image.type == T::Sliced && hasBorder)
        DrawSliced(*sprite, color, dst, s * std::abs(frame.scale.x));
    else
        DrawSprite(sprite, color, dst, -image.transform().localRotation, SDL_FLIP_NONE);
}

void Renderer::Impl::DrawUIText(UI::Text& text, const UIFrame& frame, float s, float alpha) {
    Rect r = frame.CanvasRect();
    SDL_FRect box{r.x * s, height - (r.y + r.height) * s, r.width * s, r.height * s};
    float scale = std::abs(frame.scale.y);
    Color color = Multiply(text.color, text.tint);
    color.a *= alpha;
    int shadow = text.shadow ? std::max(1, static_cast<int>(text.fontSize * s * scale / 14)) : 0;
    // The canvas factor goes into the font size, but the frame's scale is passed separately, so a
    // pressed button scales existing glyphs instead of opening another font size. A minimum of 0
    // turns best fit off.
    DrawText(text.text, text.richText, color, text.fontSize * s, text.fontStyle == FontStyle::Bold, text.alignment, box,
             text.wrap, text.lineSpacing, scale, shadow, text.bestFit ? text.minFontSize * s : 0);
}

void Renderer::Impl::ApplyColorAdjustment(float saturation) {
    float k = 1 + std::clamp(saturation, -100.f, 100.f) / 100.f;  // 0 = grey, 1 = unchanged
    // Fixed point: the luminance weights in 1/65536, the mix in 1/256.
    const int mix = static_cast<int>(std::lround(k * 256));
    auto adjust = [mix](int r, int g, int b, int& outR, int& outG, int& outB) {
        int l = (13933 * r + 46871 * g + 4732 * b + 32768) >> 16;
        auto ch = [&](int v) { return std::clamp(l + (((v - l) * mix + 128) >> 8), 0, 255); };
        outR = ch(r), outG = ch(g), outB = ch(b);
    };
    if (surface) {
        // The off-screen target is at hand: adjusted where it lies, without a read-back or a copy.
        SDL_RenderFlush(renderer);
        for (int y = 0; y < surface->h; ++y)
            AdjustSaturation(reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch),
                             surface->w, mix);
        return;
    }
    // The streaming texture is kept between frames and remade only when the output size changes or
    // none exists yet.
    if (!post || postW != width || postH != height) {
        if (post) SDL_DestroyTexture(post);
        post = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        postW = width;
        postH = height;
        if (!post) return;
    }
    postPixels.resize(static_cast<size_t>(width) * height);
    // If the read-back fails, the frame stays on screen unadjusted.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, postPixels.data(), width * 4) != 0) return;
    for (Uint32& p : postPixels) {
        int r, g, b;
        adjust((p >> 24) & 0xFF, (p >> 16) & 0xFF, (p >> 8) & 0xFF, r, g, b);
        // In RGBA8888 red is the top byte. Alpha is forced to opaque because this picture replaces
        // the whole frame.
        p = (static_cast<Uint32>(r) << 24) | (static_cast<Uint32>(g) << 16) | (static_cast<Uint32>(b) << 8) | 0xFF;
    }
    SDL_UpdateTexture(post, nullptr, postPixels.data(), width * 4);
    // Without blending, the adjusted pixels overwrite the old ones instead of mixing with them.
    SDL_SetTextureBlendMode(post, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, post, nullptr, nullptr);
}

}  // namespace Engine
