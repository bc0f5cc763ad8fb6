#pragma once
// SDL side of the renderer; included only by the platform's backend files.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <optional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Renderer.h"
#include "platform/RichText.h"
#include "platform/UILayout.h"

namespace Engine {

class Canvas;
class ParticleSystem;
class SpriteRenderer;
class TextMesh;
namespace UI {
class Image;
class Text;
}  // namespace UI

struct Renderer::Impl {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // headless target, owned
    SDL_Window* window = nullptr;    // not owned
    int width = 0, height = 0;
    int64_t frame = 0;

    struct TextureEntry {
        std::weak_ptr<const Engine::Image> image;
        uint64_t version = 0;
        SDL_Texture* texture = nullptr;
        // Halved copies (1/2, 1/4, ...), made when the picture is first drawn that small:
        // plain linear filtering of a 128 px gem down to 30 px would leave jagged edges.
        std::vector<SDL_Texture*> smaller;
        void Release();
    };
    std::unordered_map<const Engine::Image*, TextureEntry> textures;
    SDL_Texture* white = nullptr;  // 1 x 1, for plain boxes

    struct TextEntry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        int64_t lastUsed = 0;
    };
    std::unordered_map<std::string, TextEntry> texts;
    std::map<std::pair<int, bool>, TTF_Font*> fonts;
    std::vector<unsigned char> fontData[2];
    bool fontsMissingWarned = false;
    SDL_Texture* post = nullptr;  // full-screen streaming texture for the colour adjustment
    int postW = 0, postH = 0;

    ~Impl();
    bool Init(std::string* error);
    void RefreshSize();
    void Render();

    SDL_Texture* TextureFor(const Sprite& sprite);
    // The copy of the picture best suited to drawing it `w` x `h` pixels.
    SDL_Texture* TextureFor(const Sprite& sprite, float w, float h);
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
        TTF_Font* font = nullptr;
        int px = 0;
        float lineSkip = 0;
        int64_t lastUsed = 0;
    };
    std::unordered_map<std::string, TextLayout> layouts;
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
    std::vector<SpriteRenderer*> sprites;
    std::vector<TextMesh*> textMeshes;
    std::vector<ParticleSystem*> particleSystems;

    void DrawWorld();
    void DrawCanvas(Canvas& canvas);
    void DrawUITree(GameObject& object, const UIFrame& frame, float canvasScale, float alpha);
    void DrawImage(UI::Image& image, const UIFrame& frame, float canvasScale, float alpha);
    void DrawUIText(UI::Text& text, const UIFrame& frame, float canvasScale, float alpha);
    void ApplyColorAdjustment(float saturation);
    void EvictTexts();
};

}  // namespace Engine
