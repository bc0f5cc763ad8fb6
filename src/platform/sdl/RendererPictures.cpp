// Pictures of the renderer: uploads, halved levels, copies made at their drawn size, and the
// primitives that draw them.
#include <algorithm>
#include <cmath>

#include "platform/sdl/RendererImpl.h"
#include "platform/core/UI.h"

namespace Engine {

namespace {

constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;  // the off-screen target's own format

// Half the size in each direction; colours are averaged by coverage so transparent
// neighbours do not darken the edges.
Engine::Image Halve(const Engine::Image& src) {
    Engine::Image out(std::max(1, src.width / 2), std::max(1, src.height / 2));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    uint32_t p = src.At(std::min(src.width - 1, 2 * x + dx), std::min(src.height - 1, 2 * y + dy));
                    float pa = (p & 0xFF) / 255.f;
                    r += ((p >> 24) & 0xFF) * pa;
                    g += ((p >> 16) & 0xFF) * pa;
                    b += ((p >> 8) & 0xFF) * pa;
                    a += pa;
                }
            auto channel = [a](float v) { return static_cast<uint8_t>(a > 0 ? std::lround(v / a) : 0); };
            out.At(x, y) = Engine::Image::Pack(channel(r), channel(g), channel(b), static_cast<uint8_t>(std::lround(a / 4 * 255)));
        }
    return out;
}

SDL_Surface* SurfaceOf(const Engine::Image& img) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, img.width, img.height, 32, kFormat);
    if (!s) return nullptr;
    SDL_ConvertPixels(img.width, img.height, SDL_PIXELFORMAT_RGBA8888, img.pixels.data(), img.width * 4, kFormat, s->pixels,
                      s->pitch);
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);  // a source of copies: taken as it is
    return s;
}

bool IsOpaque(const SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

// `src` of `from` into `to` at `dst`: the same linear scaling the software renderer applies
// to a scaled copy, a plain copy when the sizes agree.
void Stretch(SDL_Surface* from, const SDL_Rect& src, SDL_Surface* to, const SDL_Rect& dst) {
    SDL_Rect s = src, d = dst;
    if (s.w == d.w && s.h == d.h)
        SDL_BlitSurface(from, &s, to, &d);
    else
        SDL_SoftStretchLinear(from, &s, to, &d);
}

// A blended fill of `dst` on the off-screen target, pixel for pixel what SDL's software renderer
// gives (its box cut to whole pixels, the colour premultiplied, every channel x (255 - a) / 255
// rounded down), two channels at a time: a dialog's full-screen dim costs a third of SDL's.
GLIMMER_PIXEL_LOOP void BlendFill(SDL_Surface* s, const SDL_FRect& dst, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    int x0 = static_cast<int>(dst.x), y0 = static_cast<int>(dst.y);
    int x1 = x0 + std::max(static_cast<int>(dst.w), 1), y1 = y0 + std::max(static_cast<int>(dst.h), 1);
    x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, s->w), y1 = std::min(y1, s->h);
    if (x0 >= x1 || y0 >= y1) return;
    const Uint32 inva = 255u - a;
    auto premultiplied = [a](Uint32 c) { return c * a / 255; };
    const Uint32 add = (Uint32{a} << 24) | (premultiplied(r) << 16) | (premultiplied(g) << 8) | premultiplied(b);
    // x / 255 for x <= 255 * 255 is (x + 1 + (x >> 8)) >> 8; each product keeps to its 16 bits.
    auto scaled = [inva](Uint32 pair) {
        pair *= inva;
        return ((pair + 0x00010001u + ((pair >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    };
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
        for (int x = x0; x < x1; ++x) {
            Uint32 p = row[x];
            row[x] = (scaled(p & 0x00FF00FFu) | (scaled((p >> 8) & 0x00FF00FFu) << 8)) + add;
        }
    }
}

}  // namespace

void Renderer::Impl::TextureEntry::Release() {
    for (Level& l : levels) {
        if (l.picture.texture) SDL_DestroyTexture(l.picture.texture);
        if (l.pixels) SDL_FreeSurface(l.pixels);
    }
    levels.clear();
}

size_t Renderer::Impl::MadeKeyHash::operator()(const MadeKey& k) const {
    uint64_t h = 1469598103934665603ull ^ k.generation;
    for (int v : k.values) h = (h ^ static_cast<uint32_t>(v)) * 1099511628211ull;
    return static_cast<size_t>(h);
}

Renderer::Impl::Picture Renderer::Impl::Upload(const SDL_Surface* pixels) {
    Picture p;
    if (!pixels) return p;
    p.w = pixels->w;
    p.h = pixels->h;
    p.opaque = IsOpaque(pixels);
    p.texture = SDL_CreateTexture(renderer, kFormat, SDL_TEXTUREACCESS_STATIC, p.w, p.h);
    if (p.texture) {
        SDL_UpdateTexture(p.texture, nullptr, pixels->pixels, pixels->pitch);
        SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
    }
    return p;
}

const Renderer::Impl::Picture& Renderer::Impl::Use(MadeEntry& entry) {
    entry.lastUsed = frame;
    if (drawingBackdrop) backdropMade.push_back(&entry);
    return entry.picture;
}

SDL_Surface* Renderer::Impl::Draft(int w, int h, SDL_Texture*& texture) {
    texture = w > 0 && h > 0 ? SDL_CreateTexture(renderer, kFormat, SDL_TEXTUREACCESS_STREAMING, w, h) : nullptr;
    SDL_Surface* pixels = nullptr;
    if (texture && SDL_LockTextureToSurface(texture, nullptr, &pixels) != 0) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
        return nullptr;
    }
    return pixels;
}

Renderer::Impl::Picture Renderer::Impl::Finish(SDL_Texture* texture, SDL_Surface* drafted) {
    Picture p;
    if (!texture || !drafted) return p;
    p.w = drafted->w;
    p.h = drafted->h;
    p.opaque = IsOpaque(drafted);
    SDL_UnlockTexture(texture);  // the surface goes with the lock
    p.texture = texture;
    SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
    return p;
}

Renderer::Impl::Picture Renderer::Impl::Remember(const MadeKey& key, SDL_Texture* texture, SDL_Surface* drafted) {
    Picture p = Finish(texture, drafted);
    if (p.texture) {
        Use(made[key] = MadeEntry{p, frame, frame});
        ++madeCount;
    }
    return p;
}

bool Renderer::Impl::AddLevel(TextureEntry& e, const Engine::Image& img) {
    TextureEntry::Level level;
    level.pixels = SurfaceOf(img);
    level.picture = Upload(level.pixels);
    if (!level.picture.texture) {
        if (level.pixels) SDL_FreeSurface(level.pixels);
        return false;
    }
    e.levels.push_back(level);
    return true;
}

Renderer::Impl::TextureEntry* Renderer::Impl::EntryFor(const Sprite& sprite) {
    const Engine::Image* img = sprite.image.get();
    if (!img || img->width <= 0 || img->height <= 0) return nullptr;
    auto& e = textures[img];
    // A live picture owns its address, so an entry whose picture lives is this picture's.
    if (!e.levels.empty() && (e.image.expired() || e.version != sprite.version)) e.Release();
    if (e.levels.empty()) {
        if (!AddLevel(e, *img)) return nullptr;
        e.image = sprite.image;
        e.version = sprite.version;
        e.generation = ++nextGeneration;
    }
    return &e;
}

Renderer::Impl::TextureEntry::Level& Renderer::Impl::LevelFor(TextureEntry& e, float w, float h) {
    const Engine::Image& img = *e.image.lock();
    size_t level = 0;
    for (float iw = img.width / 2.f, ih = img.height / 2.f; iw >= std::abs(w) && ih >= std::abs(h) && iw >= 1 && ih >= 1;
         iw /= 2, ih /= 2)
        ++level;
    if (e.levels.size() <= level) {
        Engine::Image current = img;
        for (size_t i = 1; i <= level; ++i) {
            current = Halve(current);
            if (i < e.levels.size()) continue;
            if (!AddLevel(e, current)) return e.levels.back();
        }
    }
    return e.levels[level];
}

Renderer::Impl::Picture Renderer::Impl::Scaled(const TextureEntry& e, size_t level, SDL_Rect src, int w, int h) {
    MadeKey key{e.generation, {0, static_cast<int>(level), src.x, src.y, src.w, src.h, w, h}};
    if (auto it = made.find(key); it != made.end()) return Use(it->second);
    SDL_Texture* texture = nullptr;
    SDL_Surface* out = Draft(w, h, texture);
    if (out) Stretch(e.levels[level].pixels, src, out, SDL_Rect{0, 0, w, h});
    return Remember(key, texture, out);
}

int Renderer::Impl::AngleStep(double angle, int size) {
    // Steps small enough that a corner lies at most half a pixel from where it should: a degree
    // for a big picture, up to ten for a spark.
    int step = std::clamp(static_cast<int>(std::lround(114.6 / std::max(1, size))), 1, 10);
    double turned = std::fmod(angle, 360.0);
    if (turned < 0) turned += 360;
    int degrees = static_cast<int>(std::lround(turned / step)) * step;
    return degrees % 360;
}

Renderer::Impl::Picture Renderer::Impl::Rotated(const TextureEntry& e, size_t level, int w, int h, int degrees, int flip) {
    MadeKey key{e.generation, {2, static_cast<int>(level), w, h, degrees, flip}};
    if (auto it = made.find(key); it != made.end()) return Use(it->second);
    const TextureEntry::Level& from = e.levels[level];
    SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFormat);
    if (!sized) return {};
    Stretch(from.pixels, SDL_Rect{0, 0, from.picture.w, from.picture.h}, sized, SDL_Rect{0, 0, w, h});
    double rad = degrees * 3.14159265358979 / 180, c = std::cos(rad), s = std::sin(rad);
    // The turned box; its size keeps the parity of the picture's, so the centres meet at a whole pixel.
    int tw = static_cast<int>(std::ceil(std::abs(w * c) + std::abs(h * s) - 1e-6));
    int th = static_cast<int>(std::ceil(std::abs(w * s) + std::abs(h * c) - 1e-6));
    tw += (tw - w) & 1;
    th += (th - h) & 1;
    SDL_Texture* texture = nullptr;
    SDL_Surface* out = Draft(tw, th, texture);
    if (out) {
        auto texel = [&](int x, int y) -> Uint32 {
            if (x < 0 || y < 0 || x >= w || y >= h) return 0;
            return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(sized->pixels) + static_cast<size_t>(y) * sized->pitch)[x];
        };
        for (int j = 0; j < th; ++j) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + static_cast<size_t>(j) * out->pitch);
            for (int i = 0; i < tw; ++i) {
                // Clockwise on screen (y down): the source point of this pixel's centre.
                double px = i + 0.5 - tw / 2.0, py = j + 0.5 - th / 2.0;
                double u = px * c + py * s + w / 2.0, v = -px * s + py * c + h / 2.0;
                if (flip & SDL_FLIP_HORIZONTAL) u = w - u;
                if (flip & SDL_FLIP_VERTICAL) v = h - v;
                double sx = u - 0.5, sy = v - 0.5;
                int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
                double fx = sx - x0, fy = sy - y0;
                // Bilinear, weighted by coverage so transparent neighbours do not darken the edge.
                double r = 0, g = 0, b = 0, a = 0;
                const double weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
                const Uint32 taps[4] = {texel(x0, y0), texel(x0 + 1, y0), texel(x0, y0 + 1), texel(x0 + 1, y0 + 1)};
                for (int t = 0; t < 4; ++t) {
                    double ta = ((taps[t] >> 24) & 0xFF) * weights[t];
                    r += ((taps[t] >> 16) & 0xFF) * ta;
                    g += ((taps[t] >> 8) & 0xFF) * ta;
                    b += (taps[t] & 0xFF) * ta;
                    a += ta;
                }
                if (a <= 0) {
                    row[i] = 0;
                    continue;
                }
                auto ch = [](double v) { return static_cast<Uint32>(std::clamp(v + 0.5, 0.0, 255.0)); };
                row[i] = (ch(a) << 24) | (ch(r / a) << 16) | (ch(g / a) << 8) | ch(b / a);
            }
        }
    }
    SDL_FreeSurface(sized);
    return Remember(key, texture, out);
}

Renderer::Impl::Picture Renderer::Impl::Sliced(const TextureEntry& e, const SDL_Rect src[9], const int dx[4],
                                               const int dy[4]) {
    MadeKey key{e.generation, {1, dx[1], dx[2], dx[3], dy[1], dy[2], dy[3]}};
    // The columns' and rows' source spans, as the pieces of the first row and column give them.
    for (int i = 0; i < 3; ++i) {
        key.values[7 + 2 * i] = src[i].x, key.values[8 + 2 * i] = src[i].w;
        key.values[13 + 2 * i] = src[3 * i].y, key.values[14 + 2 * i] = src[3 * i].h;
    }
    if (auto it = made.find(key); it != made.end()) return Use(it->second);
    SDL_Texture* texture = nullptr;
    SDL_Surface* out = Draft(dx[3], dy[3], texture);
    if (out) {
        SDL_FillRect(out, nullptr, 0);
        // The pieces meet at whole pixels without overlapping, so each is copied as it is.
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                const SDL_Rect& s = src[3 * j + i];
                SDL_Rect d{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
                if (s.w > 0 && s.h > 0 && d.w > 0 && d.h > 0) Stretch(e.levels[0].pixels, s, out, d);
            }
    }
    return Remember(key, texture, out);
}

void Renderer::Impl::EvictPictures() {
    // Pictures nobody holds any more give their textures back; their copies age out below.
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.image.expired()) {
            it->second.Release();
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
    DropStale(made);
}

void Renderer::Impl::Copy(const Picture& picture, Color color, const SDL_Rect* src, const SDL_FRect& dst) {
    SDL_Texture* t = picture.texture;
    Uint8 alpha = Channel(color.a);
    SDL_SetTextureColorMod(t, Channel(color.r), Channel(color.g), Channel(color.b));
    SDL_SetTextureAlphaMod(t, alpha);
    // An opaque pixel blended over anything gives itself: the plain copy is the same, and faster.
    SDL_SetTextureBlendMode(t, picture.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopyF(renderer, t, src, &dst);
}

void Renderer::Impl::CopyPart(const TextureEntry& e, SDL_Rect src, Color color, const SDL_FRect& dst) {
    // The software renderer cuts the box to whole pixels; a copy of that size needs no scaling.
    int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    const Picture& full = e.levels[0].picture;
    bool whole = src.x == 0 && src.y == 0 && src.w == full.w && src.h == full.h;
    if (makeCopies && w > 0 && h > 0 && !(whole && w == full.w && h == full.h))
        Copy(Scaled(e, 0, src, w, h), color, nullptr, dst);
    else
        Copy(full, color, whole ? nullptr : &src, dst);
}

// ---- primitives ----

void Renderer::Impl::DrawSprite(const Sprite* sprite, Color color, SDL_FRect dst, double angle, SDL_RendererFlip flip) {
    if (color.a <= 0 || dst.w == 0 || dst.h == 0) return;
    TextureEntry* e = sprite ? EntryFor(*sprite) : nullptr;
    if (!e && angle == 0) {
        // A plain box (a dialog's dim backdrop): a constant fill, far cheaper than a modulated copy.
        Uint8 alpha = Channel(color.a);
        if (surface && alpha < 255) {
            SDL_RenderFlush(renderer);  // what lies beneath lands in the surface first
            return BlendFill(surface, dst, Channel(color.r), Channel(color.g), Channel(color.b), alpha);
        }
        SDL_SetRenderDrawBlendMode(renderer, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, Channel(color.r), Channel(color.g), Channel(color.b), alpha);
        SDL_RenderFillRectF(renderer, &dst);
        return;
    }
    if (!e) e = EntryFor(whiteSprite);
    if (!e) return;
    TextureEntry::Level& level = LevelFor(*e, dst.w, dst.h);
    // The software renderer turns a picture anew (and allocates) on every copy: drawing in
    // software, a turned copy is made once per size and step of the angle.
    int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (makeCopies && (angle != 0 || flip != SDL_FLIP_NONE) && w > 0 && h > 0) {
        int degrees = AngleStep(angle, std::max(w, h));
        if (degrees != 0 || flip != SDL_FLIP_NONE) {
            Picture turned = Rotated(*e, static_cast<size_t>(&level - e->levels.data()), w, h, degrees, flip);
            if (!turned.texture) return;
            // Centred where the box is, at whole pixels, as the renderer cuts the box.
            float x = std::trunc(dst.x) + static_cast<float>((w - turned.w) / 2);
            float y = std::trunc(dst.y) + static_cast<float>((h - turned.h) / 2);
            Copy(turned, color, nullptr, SDL_FRect{x, y, static_cast<float>(turned.w), static_cast<float>(turned.h)});
            return;
        }
        angle = 0;
    }
    if (angle != 0 || flip != SDL_FLIP_NONE) {
        SDL_Texture* t = level.picture.texture;
        SDL_SetTextureColorMod(t, Channel(color.r), Channel(color.g), Channel(color.b));
        SDL_SetTextureAlphaMod(t, Channel(color.a));
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_RenderCopyExF(renderer, t, nullptr, &dst, angle, nullptr, flip);
        return;
    }
    Picture picture = level.picture;
    // The software renderer cuts the box to whole pixels; a copy of that size needs no scaling.
    if (makeCopies && w > 0 && h > 0 && (w != picture.w || h != picture.h))
        picture = Scaled(*e, static_cast<size_t>(&level - e->levels.data()), SDL_Rect{0, 0, picture.w, picture.h}, w, h);
    Copy(picture, color, nullptr, dst);
}

void Renderer::Impl::DrawSliced(const Sprite& sprite, Color color, SDL_FRect dst, float unitsToPixels) {
    TextureEntry* e = EntryFor(sprite);
    if (!e) return DrawSprite(nullptr, color, dst, 0, SDL_FLIP_NONE);
    const Engine::Image& img = *sprite.image;
    // On a canvas a sprite's worldSize is its natural size in reference units.
    float pxPerImagePixel = sprite.worldSize.x / img.width * unitsToPixels;
    float l = sprite.border[0], b = sprite.border[1], r = sprite.border[2], t = sprite.border[3];
    float dl = l * pxPerImagePixel, dr = r * pxPerImagePixel, dt = t * pxPerImagePixel, db = b * pxPerImagePixel;
    float kx = (dl + dr) > dst.w ? dst.w / (dl + dr) : 1.f, ky = (dt + db) > dst.h ? dst.h / (dt + db) : 1.f;
    float k = std::min(kx, ky);
    dl *= k, dr *= k, dt *= k, db *= k;
    float fx[4] = {0, l, img.width - r, static_cast<float>(img.width)};
    float fy[4] = {0, t, img.height - b, static_cast<float>(img.height)};
    // Whole-pixel edges, shared by neighbouring pieces, so no seam opens between them.
    float ex[4] = {std::round(dst.x), std::round(dst.x + dl), std::round(dst.x + dst.w - dr), std::round(dst.x + dst.w)};
    float ey[4] = {std::round(dst.y), std::round(dst.y + dt), std::round(dst.y + dst.h - db), std::round(dst.y + dst.h)};
    SDL_Rect src[9];
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            src[3 * j + i] = SDL_Rect{static_cast<int>(fx[i]), static_cast<int>(fy[j]), static_cast<int>(fx[i + 1] - fx[i]),
                                      static_cast<int>(fy[j + 1] - fy[j])};
    if (makeCopies) {
        // Composed once per size: one copy a frame instead of nine scaled ones.
        int dx[4], dy[4];
        for (int i = 0; i < 4; ++i) dx[i] = static_cast<int>(ex[i] - ex[0]), dy[i] = static_cast<int>(ey[i] - ey[0]);
        if (dx[3] <= 0 || dy[3] <= 0) return;
        Picture p = Sliced(*e, src, dx, dy);
        if (p.texture) Copy(p, color, nullptr, SDL_FRect{ex[0], ey[0], static_cast<float>(p.w), static_cast<float>(p.h)});
        return;
    }
    Picture full = e->levels[0].picture;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const SDL_Rect& s = src[3 * j + i];
            SDL_FRect d{ex[i], ey[j], ex[i + 1] - ex[i], ey[j + 1] - ey[j]};
            if (s.w <= 0 || s.h <= 0 || d.w <= 0 || d.h <= 0) continue;
            Copy(full, color, &s, d);
        }
}

void Renderer::Impl::DrawFilled(const Sprite* sprite, Color color, SDL_FRect dst, int method, int origin, float amount) {
    amount = Clamp01(amount);
    if (amount <= 0 || color.a <= 0) return;
    TextureEntry* e = sprite ? EntryFor(*sprite) : nullptr;
    if (!e) e = EntryFor(whiteSprite);
    if (!e) return;
    const Picture& full = e->levels[0].picture;
    int tw = full.w, th = full.h;
    using M = UI::Image::FillMethod;
    if (static_cast<M>(method) == M::Horizontal || static_cast<M>(method) == M::Vertical) {
        bool horizontal = static_cast<M>(method) == M::Horizontal;
        SDL_FRect d = dst;
        SDL_FRect src{0, 0, static_cast<float>(tw), static_cast<float>(th)};
        if (horizontal) {
            d.w = dst.w * amount;
            src.w = tw * amount;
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
        SDL_Rect s{static_cast<int>(src.x), static_cast<int>(src.y), std::max(1, static_cast<int>(std::lround(src.w))),
                   std::max(1, static_cast<int>(std::lround(src.h)))};
        CopyPart(*e, s, color, d);
        return;
    }
    // Radial: a fan from the centre, clockwise from the top.
    const int steps = std::max(2, static_cast<int>(64 * amount));
    SDL_Color c{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
    auto point = [&](float a) {
        // Ray from the centre to the box edge at angle a (0 = up, clockwise).
        float dx = std::sin(a), dy = -std::cos(a);
        float tx = dx != 0 ? (dst.w / 2) / std::abs(dx) : 1e9f, ty = dy != 0 ? (dst.h / 2) / std::abs(dy) : 1e9f;
        float t = std::min(tx, ty);
        float px = cx + dx * t, py = cy + dy * t;
        return SDL_Vertex{{px, py}, c, {(px - dst.x) / dst.w, (py - dst.y) / dst.h}};
    };
    SDL_Vertex centre{{cx, cy}, c, {0.5f, 0.5f}};
    float total = amount * 2 * 3.14159265f;
    fan.clear();
    for (int i = 0; i < steps; ++i) {
        fan.push_back(centre);
        fan.push_back(point(total * i / steps));
        fan.push_back(point(total * (i + 1) / steps));
    }
    SDL_SetTextureColorMod(full.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(full.texture, c.a);
    SDL_SetTextureBlendMode(full.texture, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, full.texture, fan.data(), static_cast<int>(fan.size()), nullptr, 0);
}

}  // namespace Engine
