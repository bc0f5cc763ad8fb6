/*
 * Draws each frame through an SDL renderer and owns the textures, fonts and text layouts kept
 * between frames. Render clears the target, draws the sorted world pass, applies the colour
 * adjustment if there is one, draws the overlay canvases and then evicts old cache entries. World
 * positions are converted with the camera's units per pixel and canvas rectangles with the canvas
 * scale; both conversions flip y, because SDL rows run downwards. Cached text is stamped with the
 * frame counter and pictures are held by weak pointers, which is how the eviction knows what to
 * drop.
 */
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/ParticleSystem.h"
#include "platform/RendererImpl.h"
#include "platform/Screen.h"
#include "platform/SpriteRenderer.h"
#include "platform/UI.h"
#include "platform/World.h"

namespace Engine {

namespace {

constexpr Color kDefaultBackground = Color::Hex(0x141726);
// Text textures unused this many frames are dropped.
constexpr int64_t kTextKeepFrames = 120;

// Clamped first, because a value above 1 would wrap around in a Uint8. 0.5 becomes 127.5 and
// rounds to 128.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); }

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file counts as a failure, so an empty buffer can stand for "no font" everywhere
    // else.
    return !out.empty();
}

bool EnsureTtf() {
    // The static runs the start-up once; a failure is remembered and the warning appears a single
    // time.
    static bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        Log::Warning(std::string("Text drawing is off: SDL_ttf could not start (") + TTF_GetError() + ")");
        return false;
    }();
    return ok;
}

}  // namespace

std::string FindFontFile(bool bold) {
    std::string file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::vector<std::string> dirs;
    // The folder from the environment is searched first, so it overrides an installed font.
    if (const char* env = std::getenv("GLIMMERLOOM_FONT_DIR")) dirs.emplace_back(env);
    dirs.insert(dirs.end(), {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
                             "/usr/local/share/fonts", "/usr/share/fonts/truetype"});
    for (auto& d : dirs) {
        std::error_code ec;
        auto p = std::filesystem::path(d) / file;
        if (std::filesystem::exists(p, ec)) return p.string();
    }
    return {};
}

// ---- lifetime ----

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Renderer::~Renderer() = default;

Renderer::Impl::~Impl() {
    // Order matters: textures belong to the renderer and go before it, and the surface goes last
    // because the software renderer draws into it. Fonts are closed here while fontData, which
    // they read from, still exists; members are destroyed only after this body.
    for (auto& [k, e] : textures) e.Release();
    for (auto& [k, e] : texts)
        if (e.texture) SDL_DestroyTexture(e.texture);
    for (auto& [k, f] : fonts)
        if (f) TTF_CloseFont(f);
    if (white) SDL_DestroyTexture(white);
    if (post) SDL_DestroyTexture(post);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
}

std::unique_ptr<Renderer> Renderer::CreateHeadless(int width, int height, std::string* error) {
    auto impl = std::make_unique<Impl>();
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    // On each early return the destructor of impl frees whatever was created so far. The error
    // text is copied before that happens.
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

bool Renderer::Impl::Init(std::string* error) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    white = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!white) {
        if (error) *error = std::string("texture: ") + SDL_GetError();
        return false;
    }
    // One white pixel of 4 bytes; the colour modulation of a draw turns it into a flat box of any
    // colour.
    Uint32 px = 0xFFFFFFFFu;
    SDL_UpdateTexture(white, nullptr, &px, 4);
    SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
    if (EnsureTtf()) {
        for (int bold = 0; bold < 2; ++bold) {
            std::string path = FindFontFile(bold != 0);
            if (path.empty() || !ReadFile(path, fontData[bold])) fontData[bold].clear();
        }
        // A single weight found stands in for both. From here on an empty fontData[0] means there
        // is no font at all, which is what HasFonts and Font test.
        if (fontData[1].empty()) fontData[1] = fontData[0];
        if (fontData[0].empty()) fontData[0] = fontData[1];
    }
    if (fontData[0].empty())
        Log::Warning("DejaVu Sans not found (install fonts-dejavu-core or set GLIMMERLOOM_FONT_DIR); texts are not drawn");
    RefreshSize();
    return true;
}

void Renderer::Impl::RefreshSize() {
    int w = 0, h = 0;
    // A failed query or an empty size keeps the last good size, for instance while a window has no
    // area.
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

void Renderer::Render(bool present) {
    impl_->Render();
    // Without a window the picture simply stays in the surface, where Capture can read it.
    if (impl_->window && present) SDL_RenderPresent(impl_->renderer);
}

Image Renderer::Capture() {
    Image img(impl_->width, impl_->height);
    // The pitch is 4 bytes per pixel. In this format red is the top byte and alpha the lowest, the
    // same layout Halve unpacks.
    SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, img.pixels.data(), img.width * 4);
    return img;
}

bool Renderer::SavePNG(const std::string& path, std::string& error) {
    Image img = Capture();
    // The surface borrows the pixels of img instead of copying them, so img has to outlive it.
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

SDL_Texture* Renderer::Impl::TextureFor(const Sprite& sprite) {
    const Engine::Image* img = sprite.image.get();
    if (!img || img->width <= 0 || img->height <= 0) return nullptr;
    auto& e = textures[img];
    // The map is keyed by address, and a new picture can get the address of a freed one. The weak
    // pointer tells those two apart, and the version catches a picture whose content changed.
    // Releasing the entry drops its halved copies too.
    bool stale = e.texture && (e.image.expired() || e.image.lock().get() != img || e.version != sprite.version);
    if (stale) e.Release();
    if (!e.texture) {
        e.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, img->width, img->height);
        // The entry keeps a null texture, so the next draw tries again.
        if (!e.texture) return nullptr;
        SDL_UpdateTexture(e.texture, nullptr, img->pixels.data(), img->width * 4);
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
        e.image = sprite.image;
        e.version = sprite.version;
    }
    return e.texture;
}

void Renderer::Impl::TextureEntry::Release() {
    if (texture) SDL_DestroyTexture(texture);
    // Cleared so that the entry can be filled again and a second Release does nothing.
    texture = nullptr;
    for (SDL_Texture* t : smaller)
        if (t) SDL_DestroyTexture(t);
    smaller.clear();
}

namespace {
// Half the size in each direction; colours are averaged by coverage so transparent
// neighbours do not darken the edges.
Engine::Image Halve(const Engine::Image& src) {
    // Odd sizes round down but never below 1, so 5 x 3 becomes 2 x 1.
    Engine::Image out(std::max(1, src.width / 2), std::max(1, src.height / 2));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    // The clamp matters when a side is one pixel long: 2 * 0 + 1 would read past
                    // it, so the same pixel is taken twice.
                    uint32_t p = src.At(std::min(src.width - 1, 2 * x + dx), std::min(src.height - 1, 2 * y + dy));
                    float pa = (p & 0xFF) / 255.f;
                    r += ((p >> 24) & 0xFF) * pa;
                    g += ((p >> 16) & 0xFF) * pa;
                    b += ((p >> 8) & 0xFF) * pa;
                    a += pa;
                }
            // Dividing by the summed coverage undoes the weighting. One opaque red pixel among
            // three transparent ones gives r = 255 and a = 1, so the result stays full red, with
            // alpha 255 / 4 rounded to 64.
            auto channel = [a](float v) { return static_cast<uint8_t>(a > 0 ? std::lround(v / a) : 0); };
            out.At(x, y) = Engine::Image::Pack(channel(r), channel(g), channel(b), static_cast<uint8_t>(std::lround(a / 4 * 255)));
        }
    return out;
}
}  // namespace

SDL_Texture* Renderer::Impl::TextureFor(const Sprite& sprite, float w, float h) {
    SDL_Texture* base = TextureFor(sprite);
    if (!base) return nullptr;
    const Engine::Image& img = *sprite.image;
    int level = 0;
    // Counts the halvings that still leave the copy at least as large as the target in both
    // directions. For a 128 px picture drawn at 30 px, 64 and 32 pass and 16 does not, so level is
    // 2 and the 32 px copy is used.
    for (float iw = img.width / 2.f, ih = img.height / 2.f; iw >= std::abs(w) && ih >= std::abs(h) && iw >= 1 && ih >= 1;
         iw /= 2, ih /= 2)
        ++level;
    if (level == 0) return base;
    // The call above has already created or refreshed this entry, so its copies belong to the
    // current version of the picture.
    auto& e = textures[&img];
    if (static_cast<int>(e.smaller.size()) < level) {
        // Only textures are kept, not their pixels, so the halving starts again from the full
        // picture and skips the levels already uploaded.
        Engine::Image current = img;
        for (int i = 0; i < level; ++i) {
            current = Halve(current);
            if (i < static_cast<int>(e.smaller.size())) continue;
            SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, current.width,
                                               current.height);
            // Falls back to full size. The copies made so far stay in order without a gap, so a
            // later draw continues from there.
            if (!t) return base;
            SDL_UpdateTexture(t, nullptr, current.pixels.data(), current.width * 4);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
            e.smaller.push_back(t);
        }
    }
    return e.smaller[static_cast<size_t>(level - 1)];
}

TTF_Font* Renderer::Impl::Font(int pixelSize, bool bold) {
    if (fontData[0].empty()) {
        return nullptr;
    }
    // Clamped before the key is built, so all sizes beyond a limit share one font.
    pixelSize = std::clamp(pixelSize, 4, 512);
    auto key = std::make_pair(pixelSize, bold);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    auto& data = fontData[bold ? 1 : 0];
    // The font keeps reading from this buffer while it is open, so fontData must not change after
    // the first font is made. The 1 passed below hands rw over to SDL_ttf, which closes it with
    // the font.
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    TTF_Font* f = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!f && !fontsMissingWarned) {
        fontsMissingWarned = true;
        Log::Warning(std::string("Font could not be opened: ") + TTF_GetError());
    }
    // A null is stored as well, so a size that failed is not tried again on every draw.
    fonts[key] = f;
    return f;
}

Renderer::Impl::TextEntry* Renderer::Impl::TextTexture(TTF_Font* font, int pixelSize, bool bold,
                                                       const std::string& text) {
    std::string key = std::to_string(pixelSize) + (bold ? "b:" : "r:") + text;
    auto it = texts.find(key);
    if (it != texts.end()) {
        it->second.lastUsed = frame;
        return &it->second;
    }
    // Drawn in white so that colour modulation can tint it; one texture then serves every colour
    // and the shadow.
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    TextEntry e;
    e.lastUsed = frame;
    if (s) {
        e.texture = SDL_CreateTextureFromSurface(renderer, s);
        e.w = s->w;
        e.h = s->h;
        SDL_FreeSurface(s);
        if (e.texture) {
            SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
        }
    }
    // Pointers to elements of an unordered_map survive rehashing, so a layout piece may hold this
    // one until the entry is erased. A failed render is stored too, with a null texture that
    // DrawText skips.
    return &(texts[key] = e);
}

void Renderer::Impl::EvictTexts() {
    // Layouts first: they point at text textures, which a used layout keeps fresh.
    for (auto it = layouts.begin(); it != layouts.end();) {
        if (frame - it->second.lastUsed > kTextKeepFrames)
            it = layouts.erase(it);
        else
            ++it;
    }
    // Pictures nobody holds any more give their textures back.
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.image.expired()) {
            it->second.Release();
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texts.begin(); it != texts.end();) {
        if (frame - it->second.lastUsed > kTextKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = texts.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- primitives ----

void Renderer::Impl::DrawSprite(const Sprite* sprite, Color color, SDL_FRect dst, double angle, SDL_RendererFlip flip) {
    if (color.a <= 0 || dst.w == 0 || dst.h == 0) return;
    SDL_Texture* tex = sprite ? TextureFor(*sprite, dst.w, dst.h) : nullptr;
    // A missing picture is drawn as a plain box in the given colour.
    if (!tex) tex = white;
    // The modulation is state of the shared texture, left over from whoever drew it last, so it
    // has to be set before each draw.
    SDL_SetTextureColorMod(tex, Channel(color.r), Channel(color.g), Channel(color.b));
    SDL_SetTextureAlphaMod(tex, Channel(color.a));
    if (angle == 0 && flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer, tex, nullptr, &dst);
    else
        SDL_RenderCopyExF(renderer, tex, nullptr, &dst, angle, nullptr, flip);
}

void Renderer::Impl::DrawSliced(const Sprite& sprite, Color color, SDL_FRect dst, float unitsToPixels) {
    SDL_Texture* tex = TextureFor(sprite);
    // Without a picture there are no borders to keep, so the box is drawn plain.
    if (!tex) return DrawSprite(nullptr, color, dst, 0, SDL_FLIP_NONE);
    const Engine::Image& img = *sprite.image;
    // On a canvas a sprite's worldSize is its natural size in reference units.
    float pxPerImagePixel = sprite.worldSize.x / img.width * unitsToPixels;
    // The borders are in image pixels, in the order left, bottom, right, top.
    float l = sprite.border[0], b = sprite.border[1], r = sprite.border[2], t = sprite.border[3];
    float dl = l * pxPerImagePixel, dr = r * pxPerImagePixel, dt = t * pxPerImagePixel, db = b * pxPerImagePixel;
    // When opposite borders do not fit, all four shrink by the smaller factor, so the corners keep
    // their proportions. Borders of 20 + 20 in a box 20 wide give kx = 0.5.
    float kx = (dl + dr) > dst.w ? dst.w / (dl + dr) : 1.f, ky = (dt + db) > dst.h ? dst.h / (dt + db) : 1.f;
    float k = std::min(kx, ky);
    dl *= k, dr *= k, dt *= k, db *= k;
    SDL_SetTextureColorMod(tex, Channel(color.r), Channel(color.g), Channel(color.b));
    SDL_SetTextureAlphaMod(tex, Channel(color.a));
    // These are the cut lines in the picture. Corners keep their size, edge pieces stretch one way
    // and the middle stretches both ways; the vertical list starts with the top border, as rows
    // run downwards.
    float sx[4] = {0, l, img.width - r, static_cast<float>(img.width)};
    float sy[4] = {0, t, img.height - b, static_cast<float>(img.height)};
    // Whole-pixel edges, shared by neighbouring pieces, so no seam opens between them.
    float dx[4] = {std::round(dst.x), std::round(dst.x + dl), std::round(dst.x + dst.w - dr), std::round(dst.x + dst.w)};
    float dy[4] = {std::round(dst.y), std::round(dst.y + dt), std::round(dst.y + dst.h - db), std::round(dst.y + dst.h)};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            SDL_Rect src{static_cast<int>(sx[i]), static_cast<int>(sy[j]), static_cast<int>(sx[i + 1] - sx[i]),
                         static_cast<int>(sy[j + 1] - sy[j])};
            SDL_FRect d{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
            // A border of zero gives an empty row or column, which is skipped.
            if (src.w <= 0 || src.h <= 0 || d.w <= 0 || d.h <= 0) continue;
            SDL_RenderCopyF(renderer, tex, &src, &d);
        }
}

void Renderer::Impl::DrawFilled(const Sprite* sprite, Color color, SDL_FRect dst, int method, int origin, float amount) {
    amount = Clamp01(amount);
    if (amount <= 0 || color.a <= 0) return;
    SDL_Texture* tex = sprite ? TextureFor(*sprite) : nullptr;
    if (!tex) tex = white;
    // The fallback size matches the white texture, so the crop below works without a picture as
    // well.
    int tw = 1, th = 1;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    SDL_SetTextureColorMod(tex, Channel(color.r), Channel(color.g), Channel(color.b));
    SDL_SetTextureAlphaMod(tex, Channel(color.a));
    using M = UI::Image::FillMethod;
    if (static_cast<M>(method) == M::Horizontal || static_cast<M>(method) == M::Vertical) {
        bool horizontal = static_cast<M>(method) == M::Horizontal;
        SDL_FRect d = dst;
        SDL_FRect src{0, 0, static_cast<float>(tw), static_cast<float>(th)};
        if (horizontal) {
            // Box and picture are cut by the same fraction, so the picture is uncovered rather
            // than squeezed. At 0.25 a box 200 wide draws 50 pixels showing a quarter of the
            // picture.
            d.w = dst.w * amount;
            src.w = tw * amount;
            // Origin 1 keeps the right edge in place, so both rectangles move over by what was cut
            // off.
            if (origin == 1) {
                d.x = dst.x + dst.w - d.w;
                src.x = tw - src.w;
            }
        } else {
            d.h = dst.h * amount;
            src.h = th * amount;
            if (origin == 0) {  // from the bottom: SDL rows run downwards
                d.y = dst.y + dst.h - d.h;
                src.y = th - src.h;
            }
        }
        // At least one source pixel is taken, so a very small fill still has something to draw.
        SDL_Rect s{static_cast<int>(src.x), static_cast<int>(src.y), std::max(1, static_cast<int>(std::lround(src.w))),
                   std::max(1, static_cast<int>(std::lround(src.h)))};
        SDL_RenderCopyF(renderer, tex, &s, &d);
        return;
    }
    // Radial: a fan from the centre, clockwise from the top.
    const int steps = std::max(2, static_cast<int>(64 * amount));
    SDL_Color c{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    std::vector<SDL_Vertex> v;
    float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
    auto point = [&](float a) {
        // Ray from the centre to the box edge at angle a (0 = up, clockwise).
        float dx = std::sin(a), dy = -std::cos(a);
        // Distances along the ray to the side edges and to the top and bottom edges; the nearer
        // one is where it leaves the box. A ray parallel to a pair of edges gets a huge distance,
        // so that pair is never chosen and nothing divides by zero.
        float tx = dx != 0 ? (dst.w / 2) / std::abs(dx) : 1e9f, ty = dy != 0 ? (dst.h / 2) / std::abs(dy) : 1e9f;
        float t = std::min(tx, ty);
        float px = cx + dx * t, py = cy + dy * t;
        // The texture coordinate is the point's place within the box, from 0 to 1, so the picture
        // stays still while the fan opens.
        return SDL_Vertex{{px, py}, c, {(px - dst.x) / dst.w, (py - dst.y) / dst.h}};
    };
    SDL_Vertex centre{{cx, cy}, c, {0.5f, 0.5f}};
    float total = amount * 2 * 3.14159265f;
    // An amount of 0.25 gives 16 triangles over a quarter turn. Each one ends at the angle where
    // the next begins, computed by the same expression, so no gap shows between them.
    for (int i = 0; i < steps; ++i) {
        v.push_back(centre);
        v.push_back(point(total * i / steps));
        v.push_back(point(total * (i + 1) / steps));
    }
    SDL_RenderGeometry(renderer, tex, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

Renderer::Impl::TextLayout* Renderer::Impl::LayoutText(const std::string& text, bool rich, int px, bool bold,
                                                              float maxWidth, float maxHeight, bool wrap,
                                                              float lineSpacing, int minPx) {
    std::string key;
    key.reserve(text.size() + 48);
    // The key holds everything that changes the result. Widths are kept to a quarter pixel, so 100
    // and 100.1 share a layout (both 400). The height counts only when the text may shrink, so
    // otherwise it is left out.
    key += std::to_string(px) + (bold ? "b" : "r") + (rich ? "t" : "p") + (wrap ? "w" : "n") +
           std::to_string(std::lround(maxWidth * 4)) + ":" + std::to_string(std::lround(lineSpacing * 100)) + ":" +
           std::to_string(minPx) + ":" + (minPx > 0 ? std::to_string(std::lround(maxHeight * 4)) : "") + "|" + text;
    auto found = layouts.find(key);
    if (found != layouts.end()) {
        found->second.lastUsed = frame;
        return &found->second;
    }
    TextLayout out;
    out.lastUsed = frame;
    TTF_Font* font = Font(px, bold);
    // An empty layout without a font is stored, which DrawText recognises by the null font.
    if (!font) return &(layouts[key] = std::move(out));

    // Words (with their trailing blank) in their run's colour; '\n' forces a break.
    struct Piece {
        std::string text;
        std::optional<Color> color;
        int w = 0;
        bool newline = false;
    };
    std::vector<Piece> pieces;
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
            // Takes a word and the blanks after it, so "a bc" gives "a " and "bc". At least one
            // character is always taken, so the loop advances and no piece but a newline is empty.
            size_t j = i;
            while (j < str.size() && str[j] != ' ' && str[j] != '\n') ++j;
            while (j < str.size() && str[j] == ' ') ++j;
            pieces.push_back({str.substr(i, j - i), run.color, 0, false});
            i = j;
        }
    }
    auto layout = [&](TTF_Font* f) {
        // The widths depend on the font, so they are measured again for each size tried.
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
            size_t end = i;
            int width = 0;
            // Collects the pieces up to the first one ending in a blank; together they form one
            // word that must not be split. Calling back() is valid because only newline pieces
            // have empty text.
            while (end < pieces.size() && !pieces[end].newline) {
                width += pieces[end].w;
                if (pieces[end++].text.back() == ' ') break;
            }
            // A word wider than the box stays whole on a line of its own and sticks out. The half
            // pixel absorbs rounding of the scaled width.
            if (wrap && !lines.back().pieces.empty() && lines.back().width + width > maxWidth + 0.5f) lines.emplace_back();
            for (; i < end; ++i) {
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
            // If the last piece "go " measures 30 and "go" measures 24, the line becomes 6
            // narrower, so right-aligned and centred text sits true.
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
    while (minPx > 0 && px > minPx && !fits(font, out.lines)) {
        // The cast rounds down, for example 32, 28, 25, so each pass loses at least one pixel and
        // the loop ends at minPx at the latest.
        px = std::max(minPx, static_cast<int>(px * 0.9f));
        TTF_Font* smaller = Font(px, bold);
        if (!smaller) break;
        font = smaller;
        out.lines = layout(font);
    }
    out.font = font;
    out.px = px;
    out.lineSkip = static_cast<float>(TTF_FontLineSkip(font));
    // The key was built from the size asked for, not the size reached, so the next request finds
    // this result without shrinking again.
    return &(layouts[key] = std::move(out));
}

void Renderer::Impl::DrawText(const std::string& text, bool rich, Color color, float pixelSize, bool bold,
                              TextAnchor anchor, SDL_FRect box, bool wrap, float lineSpacing, float scale, int shadow,
                              float minPixelSize) {
    if (text.empty() || color.a <= 0 || pixelSize < 1 || scale <= 0) return;
    // The layout is measured without the scale, so the box is divided by it: a box 300 wide at
    // scale 1.5 wraps at 200, and drawing stretches that back to 300.
    TextLayout* layout = LayoutText(text, rich, static_cast<int>(std::lround(pixelSize)), bold, box.w / scale,
                                    box.h / scale, wrap, lineSpacing, static_cast<int>(std::lround(minPixelSize)));
    if (!layout->font) return;
    float lineH = layout->lineSkip * lineSpacing * scale;
    float totalH = lineH * layout->lines.size();
    // The anchor counts through the columns first, then the rows: 5 gives column 2 and row 1,
    // which is right-aligned and vertically centred.
    int col = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    float y = row == 0 ? box.y : row == 1 ? box.y + (box.h - totalH) / 2 : box.y + box.h - totalH;
    for (auto& line : layout->lines) {
        float lw = line.width * scale;
        float x = col == 0 ? box.x : col == 1 ? box.x + (box.w - lw) / 2 : box.x + box.w - lw;
        for (auto& p : line.pieces) {
            if (!p.text.empty()) {
                if (!p.entry) p.entry = TextTexture(layout->font, layout->px, bold, p.text);
                // A cached layout does not go through TextTexture again, so the stamp is renewed
                // here. Without it EvictTexts would destroy a texture this piece still points to.
                p.entry->lastUsed = frame;
                const TextEntry* e = p.entry;
                // A colour tag replaces the label's colour, but the label's alpha still applies,
                // so coloured words fade with the rest.
                Color c = p.color ? Color{p.color->r, p.color->g, p.color->b, p.color->a * color.a} : color;
                if (e->texture) {
                    SDL_FRect d{x, y, e->w * scale, e->h * scale};
                    if (shadow > 0) {
                        // The shadow is the same texture tinted black. It is drawn first to lie
                        // underneath, and the real colour is set again afterwards.
                        SDL_SetTextureColorMod(e->texture, 0, 0, 0);
                        SDL_SetTextureAlphaMod(e->texture, Channel(c.a * 0.45f));
                        float o = static_cast<float>(shadow);
                        SDL_FRect sd{d.x + o * 0.5f, d.y + o, d.w, d.h};
                        SDL_RenderCopyF(renderer, e->texture, nullptr, &sd);
                    }
                    SDL_SetTextureColorMod(e->texture, Channel(c.r), Channel(c.g), Channel(c.b));
                    SDL_SetTextureAlphaMod(e->texture, Channel(c.a));
                    SDL_RenderCopyF(renderer, e->texture, nullptr, &d);
                }
            }
            // Advances by the measured width, even when the piece has no texture, so the following
            // words keep their places.
            x += p.w * scale;
        }
        y += lineH;
    }
}

// ---- the frame ----

void Renderer::Impl::Render() {
    // Advanced before any drawing, since the caches are stamped with this number and EvictTexts
    // compares against it at the end.
    ++frame;
    RefreshSize();
    Camera* cam = Camera::main();
    Color bg = cam ? cam->backgroundColor : kDefaultBackground;
    SDL_SetRenderDrawColor(renderer, Channel(bg.r), Channel(bg.g), Channel(bg.b), 255);
    SDL_RenderClear(renderer);
    DrawWorld();
    // Like a camera's post-processing: overlay canvases (HUD, dialogs) stay in colour.
    if (auto* fx = World::Instance().FindObjectOfType<ColorAdjustments>(); fx && fx->enabled() && fx->saturation != 0)
        ApplyColorAdjustment(fx->saturation);
    for (Canvas* c : SortedCanvases())
        if (c->renderMode == RenderMode::ScreenSpaceOverlay) DrawCanvas(*c);
    // Comes after all drawing, so whatever this frame used already carries its stamp.
    EvictTexts();
}

void Renderer::Impl::DrawWorld() {
    World& world = World::Instance();
    Camera* cam = Camera::main();
    std::vector<DrawItem>& items = drawItems;
    // Sprites, labels, particle systems and camera canvases go into one list, because they can
    // cover each other in any combination of order and depth.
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
    // The huge z counts as farthest away, so a camera canvas is drawn before, and so behind,
    // nearer items with the same sorting order.
    for (Canvas* c : SortedCanvases())
        if (c->renderMode == RenderMode::ScreenSpaceCamera)
            items.push_back({c->sortingOrder, 1e9f, seq++, c, DrawItem::CameraCanvas});
    // The sequence number makes the order total, so a plain sort is stable (and allocates nothing).
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.order != b.order) return a.order < b.order;
        // A larger z is drawn earlier and ends up behind.
        if (a.z != b.z) return a.z > b.z;
        return a.seq < b.seq;
    });
    // Without a camera the view is 10 units high, so at a height of 1000 pixels one pixel is 0.01
    // units.
    float k = cam ? cam->UnitsPerPixel() : 2 * 5.f / std::max(1, height);
    Vector3 cpos = cam ? cam->transform().position() : Vector3{};
    auto toPixel = [&](Vector3 w) {
        // With the camera at the origin, k = 0.01 and a screen of 800 x 1000, the point (1, 2)
        // lands on pixel (500, 300).
        return Vector2{(w.x - cpos.x) / k + width * 0.5f, height * 0.5f - (w.y - cpos.y) / k};
    };
    for (auto& item : items) {
        if (item.kind == DrawItem::Sprite) {
            auto* s = static_cast<SpriteRenderer*>(item.c);
            Vector2 size = s->DrawSize();
            Vector3 scale = s->transform().lossyScale();
            float w = size.x * scale.x / k, h = size.y * scale.y / k;
            // A negative scale mirrors the sprite just as the flip flag does, so the two together
            // cancel out. The sizes are made positive afterwards, as the mirroring is now held in
            // flip.
            int flip = (s->flipX != (w < 0) ? SDL_FLIP_HORIZONTAL : 0) | (s->flipY != (h < 0) ? SDL_FLIP_VERTICAL : 0);
            w = std::abs(w);
            h = std::abs(h);
            Vector2 c = toPixel(s->transform().position());
            const Sprite* sp = s->sprite.get();
            bool border = sp && (sp->border[0] > 0 || sp->border[1] > 0 || sp->border[2] > 0 || sp->border[3] > 0);
            if (s->sliced && border)
                DrawSliced(*sp, s->color, SDL_FRect{c.x - w / 2, c.y - h / 2, w, h}, std::abs(scale.x) / k);
            else
                DrawSprite(sp, s->color, SDL_FRect{c.x - w / 2, c.y - h / 2, w, h}, -s->transform().rotation(),
                           static_cast<SDL_RendererFlip>(flip));
        } else if (item.kind == DrawItem::Text) {
            auto* t = static_cast<TextMesh*>(item.c);
            Vector3 scale = t->transform().lossyScale();
            float s = std::abs(scale.y);
            // The glyphs are made at the unscaled size and stretched by s when drawn, so an
            // animated scale does not create a new set of textures for each step.
            float px = t->fontSize / k;
            Vector2 c = toPixel(t->transform().position());
            // The label's box is centred on its position; alignment picks the side that sits there.
            float big = 4096;
            int col = static_cast<int>(t->alignment) % 3, row = static_cast<int>(t->alignment) / 3;
            SDL_FRect box{col == 0 ? c.x : col == 1 ? c.x - big / 2 : c.x - big, row == 0 ? c.y : row == 1 ? c.y - big / 2 : c.y - big,
                          big, big};
            DrawText(t->text, t->richText, t->color, px, t->fontStyle == FontStyle::Bold, t->alignment, box, false, 1, s,
                     t->outline ? std::max(1, static_cast<int>(px * s / 14)) : 0, 0);
        } else if (item.kind == DrawItem::Particles) {
            auto* p = static_cast<ParticleSystem*>(item.c);
            // World-space particles already hold world positions; the others are offset by the
            // emitter's position, without its rotation or scale.
            Vector3 origin = p->simulationSpace == ParticleSystem::SimulationSpace::World ? Vector3{} : p->transform().position();
            for (auto& part : p->particles()) {
                Vector2 c = toPixel(origin + part.position);
                float w = part.size / k;
                DrawSprite(p->sprite.get(), part.color, SDL_FRect{c.x - w / 2, c.y - w / 2, w, w}, -part.rotation, SDL_FLIP_NONE);
            }
        } else {
            DrawCanvas(*static_cast<Canvas*>(item.c));
        }
    }
}

void Renderer::Impl::DrawCanvas(Canvas& canvas) {
    DrawUITree(*canvas.gameObject(), UIFrame::ForCanvas(&canvas), canvas.scaleFactor(), 1);
}

void Renderer::Impl::DrawUITree(GameObject& o, const UIFrame& frameIn, float s, float alpha) {
    if (!o.activeInHierarchy() || o.IsDestroyed()) return;
    // Alpha multiplies down the tree, so a group at 0.5 inside another at 0.5 draws at 0.25. At
    // zero the whole subtree is skipped.
    if (auto* g = o.GetComponent<CanvasGroup>(); g && g->enabled()) alpha *= Clamp01(g->alpha);
    if (alpha <= 0) return;
    UIFrame frame = frameIn;
    // The change goes into the frame, not the object, so the button's label and icon shrink with
    // it while its own transform stays as it was.
    if (auto* b = o.GetComponent<UI::Button>(); b && b->IsPressed() && b->pressedScale != 1) frame.scale = frame.scale * b->pressedScale;
    // The object's own images and texts come before its children, so children lie on top.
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
    // The canvas counts y upwards from the bottom, SDL downwards from the top. With a height of
    // 1000, s = 2, r.y = 100 and r.height = 50, the top edge is at 1000 - 300 = 700.
    SDL_FRect dst{r.x * s, height - (r.y + r.height) * s, r.width * s, r.height * s};
    Color color = Multiply(image.color, image.tint);
    color.a *= alpha;
    const Sprite* sprite = image.overrideSprite ? image.overrideSprite.get() : image.sprite.get();
    if (image.envelope && image.type == UI::Image::Type::Simple && sprite && dst.w > 0 && dst.h > 0) {
        // Cover the box and crop the picture's overflow, keeping its proportions.
        SDL_Texture* tex = TextureFor(*sprite);
        if (tex && color.a > 0) {
            float iw = static_cast<float>(sprite->image->width), ih = static_cast<float>(sprite->image->height);
            SDL_Rect src{0, 0, static_cast<int>(iw), static_cast<int>(ih)};
            // A box wider in shape than the picture cuts top and bottom, otherwise the sides are
            // cut. For a 100 x 100 picture in a 200 x 100 box, src.h is 50 and src.y is 25, the
            // middle half.
            if (dst.w / dst.h > iw / ih)
                src.h = std::max(1, static_cast<int>(std::lround(iw * dst.h / dst.w))), src.y = (static_cast<int>(ih) - src.h) / 2;
            else
                src.w = std::max(1, static_cast<int>(std::lround(ih * dst.w / dst.h))), src.x = (static_cast<int>(iw) - src.w) / 2;
            SDL_SetTextureColorMod(tex, Channel(color.r), Channel(color.g), Channel(color.b));
            SDL_SetTextureAlphaMod(tex, Channel(color.a));
            SDL_RenderCopyF(renderer, tex, &src, &dst);
        }
        return;
    }
    if (image.preserveAspect && sprite && sprite->image && sprite->image->height > 0) {
        float aspect = static_cast<float>(sprite->image->width) / sprite->image->height;
        // Here the box shrinks instead of the picture being cropped: a square picture in a 200 x
        // 100 box is drawn 100 wide, starting 50 further right.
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
    // A sliced image without borders has nothing to hold in place and falls through to the plain
    // draw.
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
    // Passed on separately from the font size, so scaling a frame, such as a pressed button,
    // stretches existing glyph textures instead of rendering new ones.
    float scale = std::abs(frame.scale.y);
    Color color = Multiply(text.color, text.tint);
    color.a *= alpha;
    // The offset grows with the drawn text size and is at least one pixel: a size of 42 gives 3.
    int shadow = text.shadow ? std::max(1, static_cast<int>(text.fontSize * s * scale / 14)) : 0;
    DrawText(text.text, text.richText, color, text.fontSize * s, text.fontStyle == FontStyle::Bold, text.alignment, box,
             text.wrap, text.lineSpacing, scale, shadow, text.bestFit ? text.minFontSize * s : 0);
}

void Renderer::Impl::ApplyColorAdjustment(float saturation) {
    float k = 1 + std::clamp(saturation, -100.f, 100.f) / 100.f;  // 0 = grey, 1 = unchanged
    // The texture has to match the output, so it is made again after a resize. If that fails, post
    // is null and the next frame tries again.
    if (!post || postW != width || postH != height) {
        if (post) SDL_DestroyTexture(post);
        post = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        postW = width;
        postH = height;
        if (!post) return;
    }
    std::vector<Uint32> px(static_cast<size_t>(width) * height);
    // If the pixels cannot be read, the frame keeps its original colours.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, px.data(), width * 4) != 0) return;
    for (Uint32& p : px) {
        float r = (p >> 24) & 0xFF, g = (p >> 16) & 0xFF, b = (p >> 8) & 0xFF;
        // The brightness of the pixel. The weights add up to 1, so a grey pixel keeps its value
        // whatever k is.
        float l = 0.2126f * r + 0.7152f * g + 0.0722f * b;
        // Moves a channel towards or away from the brightness. With l = 100 and v = 200, k = 0.5
        // gives 150, while k = 2 gives 300, which is clamped to 255.
        auto ch = [&](float v) { return static_cast<Uint32>(std::clamp(l + (v - l) * k, 0.f, 255.f) + 0.5f); };
        p = (ch(r) << 24) | (ch(g) << 16) | (ch(b) << 8) | 0xFF;
    }
    SDL_UpdateTexture(post, nullptr, px.data(), width * 4);
    // Blending is off, so the adjusted picture replaces the frame instead of mixing with it.
    SDL_SetTextureBlendMode(post, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, post, nullptr, nullptr);
}

}  // namespace Engine
