#pragma once
// SDL side of the renderer; included only by the platform's backend files.
#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Renderer.h"
#include "platform/core/RichText.h"
#include "platform/core/UILayout.h"

namespace Engine {

class Canvas;
class ParticleSystem;
class SpriteRenderer;
class TextMesh;
namespace UI {
class Image;
class Text;
}  // namespace UI

inline Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); }

// A loop over every pixel of the target, built twice where it can be: with the wide vector
// instructions (four to five times faster there) and without, the processor picking at start.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#define GLIMMER_PIXEL_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define GLIMMER_PIXEL_LOOP
#endif

struct Renderer::Impl {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // headless target, owned
    SDL_Window* window = nullptr;    // not owned
    int width = 0, height = 0;
    int64_t frame = 0;
    // Texts, layouts and made pictures unused this many frames are dropped. A big made picture
    // or finished label drawn in one frame only (a panel scaling in) goes once unused for two
    // frames, so an animation does not keep a copy of every size; small ones (sparks turned to
    // every angle step) are kept for the next one.
    static constexpr int64_t kKeepFrames = 120;

    // A texture ready to copy, with its size and whether every pixel of it is opaque.
    struct Picture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        bool opaque = false;
    };
    // A picture made at the size it is drawn (a copy or a finished label), kept while drawn.
    struct MadeEntry {
        Picture picture;
        int64_t lastUsed = 0, made = 0;
    };
    static constexpr int kBigPixels = 128 * 128;
    bool Stale(const MadeEntry& e) const {
        return frame - e.lastUsed > (e.lastUsed == e.made && e.picture.w * e.picture.h >= kBigPixels ? 1 : kKeepFrames);
    }
    // Drops the stale entries of a map of made pictures, with their textures.
    template <class Map>
    void DropStale(Map& kept) {
        for (auto it = kept.begin(); it != kept.end();) {
            if (Stale(it->second)) {
                SDL_DestroyTexture(it->second.picture.texture);
                it = kept.erase(it);
            } else {
                ++it;
            }
        }
    }
    struct TextureEntry {
        std::weak_ptr<const Engine::Image> image;
        uint64_t version = 0;
        uint64_t generation = 0;  // unique per upload: the key of the copies made from it
        // levels[0] is the picture, levels[n] the picture halved n times, made when it is first
        // drawn that small: plain linear filtering of a 128 px gem down to 30 px leaves jagged edges.
        // Pixels are kept in the target's format, as the source of scaled copies.
        struct Level {
            SDL_Surface* pixels = nullptr;
            Picture picture;
        };
        std::vector<Level> levels;
        void Release();
    };
    std::unordered_map<const Engine::Image*, TextureEntry> textures;
    uint64_t nextGeneration = 0;
    std::shared_ptr<Engine::Image> whiteImage;  // 1 x 1, for plain boxes
    Sprite whiteSprite;

    // Pictures made once at the size they are drawn: scaled or cut copies and composed nine-slices.
    // The software renderer would otherwise scale (and allocate) on every copy of every frame.
    struct MadeKey {
        uint64_t generation;
        std::array<int, 20> values;
        bool operator==(const MadeKey&) const = default;
    };
    struct MadeKeyHash {
        size_t operator()(const MadeKey& k) const;
    };
    std::unordered_map<MadeKey, MadeEntry, MadeKeyHash> made;
    uint64_t madeCount = 0;  // made pictures and finished labels, since the start
    // Marks a made picture used this frame (and kept while the backdrop it went into is restored).
    const Picture& Use(MadeEntry& entry);
    bool makeCopies = false;  // drawing in software: a window's GPU scales for free

    struct TextEntry {
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;  // white glyphs, kept in software as the source of finished labels
        int w = 0, h = 0;
        int64_t lastUsed = 0;
    };
    std::unordered_map<std::string, TextEntry> texts;
    std::map<std::pair<int, bool>, TTF_Font*> fonts;
    std::vector<unsigned char> fontData[2];
    bool fontsMissingWarned = false;
    SDL_Texture* post = nullptr;  // full-screen streaming texture for the colour adjustment
    int postW = 0, postH = 0;
    std::vector<Uint32> postPixels;  // a window's frame read back for it, kept between frames

    ~Impl();
    bool Init(std::string* error);
    void RefreshSize();
    void Render();

    // The uploaded picture (levels[0] made), or null for a sprite without pixels.
    TextureEntry* EntryFor(const Sprite& sprite);
    // The halved level best suited to drawing the picture `w` x `h` pixels.
    TextureEntry::Level& LevelFor(TextureEntry& entry, float w, float h);
    // `src` of a level scaled to `w` x `h` pixels, made on first use.
    Picture Scaled(const TextureEntry& entry, size_t level, SDL_Rect src, int w, int h);
    // The level's picture at `w` x `h` pixels turned clockwise by `degrees` and flipped, made on first use.
    Picture Rotated(const TextureEntry& entry, size_t level, int w, int h, int degrees, int flip);
    // `angle` (degrees) to the step a picture `size` pixels across is turned by, in 0 .. 359.
    static int AngleStep(double angle, int size);
    // A nine-slice picture composed at its drawn size from its pieces' source rectangles (row by
    // row) and its whole-pixel edges in the box.
    Picture Sliced(const TextureEntry& entry, const SDL_Rect src[9], const int dx[4], const int dy[4]);
    Picture Upload(const SDL_Surface* pixels);
    // A picture `w` x `h` drawn straight into its texture, with no copy to upload: Draft locks the
    // texture's pixels as a surface (null on failure), Finish unlocks them and readies the picture.
    SDL_Surface* Draft(int w, int h, SDL_Texture*& texture);
    Picture Finish(SDL_Texture* texture, SDL_Surface* drafted);
    // Finishes a drafted picture as a made picture kept under `key`.
    Picture Remember(const MadeKey& key, SDL_Texture* texture, SDL_Surface* drafted);
    bool AddLevel(TextureEntry& entry, const Engine::Image& pixels);
    // Copies `picture` into `dst`, without blending when it and the colour are opaque.
    void Copy(const Picture& picture, Color color, const SDL_Rect* src, const SDL_FRect& dst);
    // Copies `src` of the full-size picture into `dst`, through a copy made at that size when drawing in software.
    void CopyPart(const TextureEntry& entry, SDL_Rect src, Color color, const SDL_FRect& dst);
    void EvictPictures();
    TTF_Font* Font(int pixelSize, bool bold);
    TextEntry* TextTexture(TTF_Font* font, int pixelSize, bool bold, const std::string& text);

    // A label broken into lines of pieces, kept while it is drawn (texts rarely change per frame).
    struct TextLayout {
        struct Piece {
            std::string text;
            std::optional<Color> color;  // none: the label's colour
            int w = 0;
            TextEntry* entry = nullptr;  // fetched on first draw
        };
        struct Line {
            std::vector<Piece> pieces;
            int width = 0;
        };
        std::vector<Line> lines;
        uint64_t id = 0;  // unique per layout made: the key of its finished labels
        TTF_Font* font = nullptr;
        int px = 0;
        float lineSkip = 0;
        int64_t lastUsed = 0;
    };
    std::unordered_map<std::string, TextLayout> layouts;
    uint64_t nextLayoutId = 0;
    // Finished labels, drawn in software as one copy: every word in its colour with its shadow,
    // composed once for the layout, colour, shadow and whole-pixel places of its words.
    struct LabelKey {
        uint64_t layout;
        uint32_t color, places;
        int shadow;
        bool operator==(const LabelKey&) const = default;
    };
    struct LabelKeyHash {
        size_t operator()(const LabelKey& k) const;
    };
    std::unordered_map<LabelKey, MadeEntry, LabelKeyHash> labels;
    // Where a word (or its shadow) of a finished label lands, in whole target pixels.
    struct LabelPart {
        const TextEntry* entry;
        int x, y;
        Color color;
    };
    std::vector<LabelPart> labelParts;
    // Draws the parts as one finished label; false when it cannot be made (then they are copied one by one).
    bool DrawLabel(uint64_t layout, Color color, int shadow, float alpha);
    std::string layoutKey;
    // The cached layout of a label; sizes are in unscaled pixels.
    TextLayout* LayoutText(const std::string& text, bool rich, int px, bool bold, float maxWidth, float maxHeight,
                           bool wrap, float lineSpacing, int minPx);

    // A box in SDL pixels (y down) with a centre rotation in degrees (clockwise on screen).
    void DrawSprite(const Sprite* sprite, Color color, SDL_FRect dst, double angle, SDL_RendererFlip flip);
    void DrawSliced(const Sprite& sprite, Color color, SDL_FRect dst, float unitsToPixels);
    void DrawFilled(const Sprite* sprite, Color color, SDL_FRect dst, int method, int origin, float amount);
    // Lays out and draws a label into `box` (SDL pixels). `scale` stretches glyphs drawn at `pixelSize`;
    // a `minPixelSize` above 0 shrinks the text, down to that size, until it fits the box.
    void DrawText(const std::string& text, bool rich, Color color, float pixelSize, bool bold, TextAnchor anchor,
                  SDL_FRect box, bool wrap, float lineSpacing, float scale, int shadow, float minPixelSize);

    // What a frame draws in the world pass, in order; the vectors are kept so a frame allocates nothing.
    struct DrawItem {
        int order;
        float z;
        size_t seq;
        Component* c;
        enum Kind { Sprite, Text, Particles, CameraCanvas } kind;
    };
    std::vector<DrawItem> drawItems;
    // The world camera's mapping from world units to target pixels (y down).
    struct WorldToPixel {
        float k;  // world units per pixel
        Vector3 camera;
        int width, height;
        Vector2 operator()(Vector3 w) const {
            return Vector2{(w.x - camera.x) / k + width * 0.5f, height * 0.5f - (w.y - camera.y) / k};
        }
    };
    // One world item as this frame draws it; sprites carry everything that decides their pixels.
    struct WorldCall {
        DrawItem item{};
        const Sprite* sprite = nullptr;
        const void* pixels = nullptr;
        uint64_t version = 0;
        Color color;
        SDL_FRect box{};
        double angle = 0;
        int flip = 0;
        bool sliced = false;
        float unitsToPixels = 0;
        bool SameAs(const WorldCall& other) const;
    };
    std::vector<WorldCall> calls, lastCalls;
    Color lastClear;
    int lastWidth = 0, lastHeight = 0;
    // The target's pixels after the first `backdropCalls` calls of the last frames that drew them.
    std::vector<Uint8> backdrop;
    size_t backdropCalls = 0;
    // The made pictures the backdrop was drawn with: restoring it uses them too, so they stay.
    std::vector<MadeEntry*> backdropMade;
    bool drawingBackdrop = false;
    void CopyBackdrop(bool save);
    void DrawCall(const WorldCall& call, const WorldToPixel& toPixel);
    std::vector<SpriteRenderer*> sprites;
    std::vector<TextMesh*> textMeshes;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<SDL_Vertex> fan;  // the radial fill's triangles

    void DrawWorld(Color clear);
    void DrawCanvas(Canvas& canvas);
    void DrawUITree(GameObject& object, const UIFrame& frame, float canvasScale, float alpha);
    void DrawImage(UI::Image& image, const UIFrame& frame, float canvasScale, float alpha);
    void DrawUIText(UI::Text& text, const UIFrame& frame, float canvasScale, float alpha);
    void ApplyColorAdjustment(float saturation);
    void EvictTexts();
};

}  // namespace Engine
