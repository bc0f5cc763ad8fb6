/*
 * Turns named drawing recipes into sprites and keeps the results in one process-wide store. Get
 * looks among the finished sprites, then draws from the recipe, then falls back to a checkered
 * placeholder; Build and BuildInBackground fill the same store ahead of time. Worker threads read
 * recipes and return sprites, while the sprite map is changed on the calling thread, which is why
 * it has no lock and these methods belong on one thread. StopBackground must run before the
 * program tears down what the recipes use.
 */
#include "content/ArtKit.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "content/ArtDraw.h"
#include "platform/core/Log.h"
#include "platform/core/MainThread.h"

namespace Corvane {
namespace {

struct Store {
    bool listed = false;
    std::vector<std::string> names;
    // Filled once and not changed afterwards, so pointers to its entries stay valid for the
    // workers.
    std::unordered_map<std::string, Art::Recipe> recipes;
    std::unordered_map<std::string, Engine::SpriteRef> sprites;
    std::unordered_set<std::string> reportedMissing;
    Engine::SpriteRef missing;
    // The pictures being drawn beside the frames (BuildInBackground).
    std::atomic<bool> stopBackground{false};
    // Declared last so that it is destroyed first: a future from std::async waits for its task in
    // its destructor, and the task still reads the recipes and the stop flag.
    std::future<std::vector<Engine::SpriteRef>> background;
};

Store& TheStore() {
    static Store store;
    if (!store.listed) {
        std::vector<Art::Recipe> recipes;
        Art::AddGems(recipes);
        Art::AddInterface(recipes);
        Art::AddIcons(recipes);
        Art::AddLettering(recipes);
        Art::AddBoardAndEffects(recipes);
        for (auto& r : recipes) {
            store.names.push_back(r.name);
            store.recipes[r.name] = std::move(r);
        }
        store.listed = true;
    }
    return store;
}

Engine::SpriteRef Draw(const Art::Recipe& recipe) {
    Art::Piece p = recipe.draw();
    auto sprite = std::make_shared<Engine::Sprite>();
    sprite->name = recipe.name;
    sprite->worldSize = p.worldSize;
    for (int i = 0; i < 4; ++i) sprite->border[i] = p.border[static_cast<size_t>(i)];
    sprite->image = std::make_shared<const Engine::Image>(std::move(p.image));
    return sprite;
}

Engine::SpriteRef MakeMissing() {
    auto image = std::make_shared<Engine::Image>(32, 32);
    // Squares of 8 px alternate by the parity of their column plus row: (0, 0) gives 0 and is
    // dark, (8, 0) gives 1 and is magenta. Red is in the top byte and alpha in the lowest.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            image->At(x, y) = ((x / 8 + y / 8) % 2) ? 0xFF00FFFFu : 0x200020FFu;
    auto sprite = std::make_shared<Engine::Sprite>();
    sprite->name = "missing";
    sprite->image = std::move(image);
    return sprite;
}

// Takes in what the background worker drew, once it is done (or, with `wait`, when it is);
// a picture drawn meanwhile on this thread is kept, as it may already be on screen.
void TakeBackground(Store& store, bool wait) {
    if (!store.background.valid()) return;
    if (!wait && store.background.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    // get() empties the future, so BuildInBackground can start again; emplace leaves an existing
    // sprite of that name in place.
    for (Engine::SpriteRef& sprite : store.background.get())
        if (sprite) store.sprites.emplace(sprite->name, std::move(sprite));
}

}  // namespace

const std::vector<std::string>& ArtKit::Names() { return TheStore().names; }

void ArtKit::Build() {
    // Pictures are independent, so they are drawn on all cores; the store is filled afterwards
    // on this thread.
    Store& store = TheStore();
    // Waiting first keeps the pictures the background worker already drew from being drawn again.
    TakeBackground(store, true);
    std::vector<const Art::Recipe*> todo;
    for (const std::string& name : store.names)
        if (!store.sprites.count(name)) todo.push_back(&store.recipes.at(name));
    std::vector<Engine::SpriteRef> drawn(todo.size());
    // Each increment of next hands out one index, so no two threads write the same slot of drawn
    // and the vector needs no lock.
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < todo.size(); i = next++) drawn[i] = Draw(*todo[i]);
    };
    // hardware_concurrency may report 0, which the clamp raises to 1. This thread works too, so 8
    // means seven extra threads.
    unsigned threads = Engine::MainThread::workersAvailable ? std::clamp(std::thread::hardware_concurrency(), 1u, 8u) : 1u;
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (auto& t : pool) t.join();
    for (size_t i = 0; i < todo.size(); ++i) store.sprites[todo[i]->name] = drawn[i];
}

void ArtKit::BuildInBackground() {
    Store& store = TheStore();
    if (store.background.valid() || !Engine::MainThread::workersAvailable) return;
    std::vector<const Art::Recipe*> todo;
    for (const std::string& name : store.names)
        if (!store.sprites.count(name)) todo.push_back(&store.recipes.at(name));
    // One worker: the frames keep the other cores. A program ending stops it between pictures.
    store.background = std::async(std::launch::async, [&store, todo = std::move(todo)] {
        std::vector<Engine::SpriteRef> drawn;
        for (const Art::Recipe* recipe : todo) {
            // Tested between pictures, so a stop keeps those finished so far; the rest are drawn
            // when asked for.
            if (store.stopBackground) break;
            drawn.push_back(Draw(*recipe));
        }
        return drawn;
    });
}

void ArtKit::StopBackground() {
    Store& store = TheStore();
    store.stopBackground = true;
    TakeBackground(store, true);
    // Lowered after the wait, so that a later BuildInBackground is not stopped at its first
    // picture.
    store.stopBackground = false;
}

Engine::SpriteRef ArtKit::Get(const std::string& name) {
    Store& store = TheStore();
    TakeBackground(store, false);
    if (auto it = store.sprites.find(name); it != store.sprites.end()) return it->second;
    if (auto it = store.recipes.find(name); it != store.recipes.end()) {
        // Also covers a picture the worker has in hand: it may be drawn twice, and the one stored
        // here stays.
        Engine::SpriteRef sprite = Draw(it->second);
        store.sprites[name] = sprite;
        return sprite;
    }
    // insert succeeds once per name, so a sprite asked for in each frame logs a single line until
    // Clear.
    if (store.reportedMissing.insert(name).second) Engine::Log::Error("ArtKit: no sprite named '" + name + "'");
    if (!store.missing) store.missing = MakeMissing();
    return store.missing;
}

bool ArtKit::Has(const std::string& name) { return TheStore().recipes.count(name) > 0; }

void ArtKit::PaintPictures(bool paint) { Art::Canvas::painting = paint; }

void ArtKit::Clear() {
    Store& store = TheStore();
    // Without this wait, sprites drawn before the clearing would enter the store after it.
    TakeBackground(store, true);
    store.sprites.clear();
    store.reportedMissing.clear();
}

Engine::Image ArtKit::ContactSheet() {
    Build();
    const auto& names = TheStore().names;
    constexpr int kCell = 144, kInner = 128, kColumns = 10;
    // Rounds up: 103 names give (103 + 9) / 10 = 11 rows.
    int rows = static_cast<int>((names.size() + kColumns - 1) / kColumns);
    Engine::Image sheet(kColumns * kCell, std::max(rows, 1) * kCell);
    for (int y = 0; y < sheet.height; ++y) {
        for (int x = 0; x < sheet.width; ++x) {
            bool alt = ((x / kCell) + (y / kCell)) % 2;
            float t = static_cast<float>(y) / sheet.height;
            auto ch = [&](int top, int bottom) {
                return static_cast<uint8_t>(top + (bottom - top) * t + (alt ? 8 : 0));
            };
            sheet.At(x, y) = Engine::Image::Pack(ch(0x2A, 0x12), ch(0x1F, 0x0E), ch(0x4F, 0x26), 255);
        }
    }
    for (size_t i = 0; i < names.size(); ++i) {
        const Engine::Image& img = *Get(names[i])->image;
        if (img.width == 0 || img.height == 0) continue;
        // Fits the longer side into 128 px without enlarging: 512 x 160 scales by 0.25 to 128 x
        // 40, placed 8 px in and 52 px down in its cell.
        float scale = std::min(static_cast<float>(kInner) / img.width, static_cast<float>(kInner) / img.height);
        scale = std::min(scale, 1.f);
        int w = std::max(1, static_cast<int>(img.width * scale)), h = std::max(1, static_cast<int>(img.height * scale));
        int ox = static_cast<int>(i % kColumns) * kCell + (kCell - w) / 2;
        int oy = static_cast<int>(i / kColumns) * kCell + (kCell - h) / 2;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Area average over the source footprint, in premultiplied alpha.
                int sx0 = x * img.width / w, sx1 = std::max(sx0 + 1, (x + 1) * img.width / w);
                int sy0 = y * img.height / h, sy1 = std::max(sy0 + 1, (y + 1) * img.height / h);
                float r = 0, g = 0, b = 0, a = 0;
                for (int sy = sy0; sy < sy1; ++sy)
                    for (int sx = sx0; sx < sx1; ++sx) {
                        uint32_t p = img.At(sx, sy);
                        float pa = (p & 0xFF) / 255.f;
                        r += ((p >> 24) & 0xFF) * pa;
                        g += ((p >> 16) & 0xFF) * pa;
                        b += ((p >> 8) & 0xFF) * pa;
                        a += pa;
                    }
                float n = static_cast<float>((sx1 - sx0) * (sy1 - sy0));
                a /= n;
                uint32_t& d = sheet.At(ox + x, oy + y);
                // src is already weighted by alpha, so it is averaged and added without another
                // multiplication by a. Half-covered white over 40 gives 127.5 + 40 * 0.5 = 147.5,
                // rounded to 148.
                auto blend = [&](float src, int shift) {
                    float dst = static_cast<float>((d >> shift) & 0xFF);
                    return static_cast<uint32_t>(std::lround(src / n + dst * (1 - a))) << shift;
                };
                d = blend(r, 24) | blend(g, 16) | blend(b, 8) | 0xFFu;
            }
        }
    }
    return sheet;
}

}  // namespace Corvane
