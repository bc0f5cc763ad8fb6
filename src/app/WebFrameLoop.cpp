#ifdef __EMSCRIPTEN__
// The browser's frame loop: the page calls one frame per display refresh; nothing here may block.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameRun.h"
#include "content/ArtKit.h"
#include "content/SoundKit.h"
#include "platform/core/Application.h"
#include "platform/core/StateDump.h"
#include "platform/core/World.h"
#include "shell/GlobalSettings.h"

namespace Corvane {

namespace {

struct WebLoop {
    std::unique_ptr<GameRun> run;
    // The pictures and sounds, made a slice per refresh before the first frame so that the page
    // can show its progress (one thread: a single long call would freeze it).
    std::vector<std::function<void()>> preparation;
    size_t prepared = 0;
    bool started = false;
    double lastMs = 0;
    double owedMs = 0;
};

void FlushStorage() {
    EM_ASM({ Module.glimmerFlushStorage(); });
}

bool Prepare(WebLoop& loop) {
    constexpr double kSliceMs = 30;
    double start = emscripten_get_now();
    while (loop.prepared < loop.preparation.size() && emscripten_get_now() - start < kSliceMs)
        loop.preparation[loop.prepared++]();
    EM_ASM({ Module.glimmerPreparing($0, $1); }, static_cast<int>(loop.prepared),
           static_cast<int>(loop.preparation.size()));
    if (loop.prepared < loop.preparation.size()) return false;
    loop.preparation.clear();
    loop.started = true;
    loop.lastMs = emscripten_get_now();
    loop.owedMs = 1000.0 * GameRun::kFixedStep;
    EM_ASM({ Module.glimmerStarted(); });
    return true;
}

void Frame(void* arg) {
    auto& loop = *static_cast<WebLoop*>(arg);
    if (!loop.started && !Prepare(loop)) return;
    // The game steps a fixed 1/60 s: a faster display skips refreshes, a slower one slows the
    // game down rather than letting it jump.
    constexpr double kStepMs = 1000.0 * GameRun::kFixedStep;
    double now = emscripten_get_now();
    loop.owedMs = std::min(loop.owedMs + (now - loop.lastMs), 2 * kStepMs);
    loop.lastMs = now;
    if (loop.owedMs < kStepMs - 2.0) return;
    loop.owedMs = std::max(0.0, loop.owedMs - kStepMs);
    // A page cannot close itself: a quit (Escape on the menu) is ignored.
    Engine::Application::ClearQuitRequest();
    bool running = loop.run->Frame();
    if (Engine::Application::TakeStorageFlushRequest()) FlushStorage();
    if (running) return;
    emscripten_cancel_main_loop();
    int code = loop.run->Finish();
    FlushStorage();
    EM_ASM({ Module.glimmerEnded($0); }, code);
    loop.run.reset();
}

// A hidden page gets no more frames, so the pause (the block game's save, the ads facade) runs
// the moment the page hides, and its files go to storage at once.
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void* arg) {
    auto& loop = *static_cast<WebLoop*>(arg);
    if (!loop.run || !loop.started) return EM_FALSE;
    Engine::World::Instance().SendApplicationPause(event->hidden);
    if (Engine::Application::TakeStorageFlushRequest() || event->hidden) FlushStorage();
    return EM_FALSE;
}

void OpenInNewTab(const std::string& url) {
    // Only web addresses: anything else (javascript:, file:) is not opened.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return;
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
}

}  // namespace

int RunGame(const AppOptions& options, const std::string& executablePath) {
    Engine::Application::openURLHandler = OpenInNewTab;
    int code = 0;
    auto* loop = new WebLoop;  // lives as long as the page
    loop->run = GameRun::Start(options, executablePath, code);
    if (!loop->run) {
        EM_ASM({ Module.glimmerEnded($0); }, code);
        return code;
    }
    for (const std::string& name : ArtKit::Names()) loop->preparation.push_back([name] { ArtKit::Get(name); });
    for (const std::string& name : SoundKit::Names()) loop->preparation.push_back([name] { SoundKit::Get(name); });
    emscripten_set_visibilitychange_callback(loop, false, OnVisibilityChange);
    emscripten_set_main_loop_arg(Frame, loop, 0, false);
    return 0;
}

}  // namespace Corvane

// The browser's back, from the page: 1 when the game took it (closed an ad or a dialog, or a game
// is on), 0 when the menu has nothing open and the page may be left.
extern "C" EMSCRIPTEN_KEEPALIVE int glimmer_back() {
    return Corvane::GlobalSettings::Instance && Corvane::GlobalSettings::AnswerBack() ? 1 : 0;
}

// The --state dump of the running game, for the page's test driver.
extern "C" EMSCRIPTEN_KEEPALIVE const char* glimmer_state_json() {
    static std::string text;
    text = Engine::CollectState().dump();
    return text.c_str();
}
#endif
