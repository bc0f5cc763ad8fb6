#ifdef __EMSCRIPTEN__
// The browser's frame loop: the page calls one frame per display refresh; nothing here may block.
#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/GameRun.h"
#include "platform/Application.h"
#include "platform/StateDump.h"

namespace Corvane {

namespace {

struct WebLoop {
    std::unique_ptr<GameRun> run;
    double lastMs = 0;
    double owedMs = 0;
};

void FlushStorage() {
    EM_ASM({ Module.glimmerFlushStorage(); });
}

void Frame(void* arg) {
    auto& loop = *static_cast<WebLoop*>(arg);
    // The game steps a fixed 1/60 s: a faster display skips refreshes, a slower one slows the
    // game down rather than letting it jump.
    constexpr double kStepMs = 1000.0 * GameRun::kFixedStep;
    double now = emscripten_get_now();
    loop.owedMs = std::min(loop.owedMs + (now - loop.lastMs), 2 * kStepMs);
    loop.lastMs = now;
    if (loop.owedMs < kStepMs - 2.0) return;
    loop.owedMs = std::max(0.0, loop.owedMs - kStepMs);
    bool running = loop.run->Frame();
    if (Engine::Application::TakeStorageFlushRequest()) FlushStorage();
    if (running) return;
    emscripten_cancel_main_loop();
    int code = loop.run->Finish();
    FlushStorage();
    EM_ASM({ Module.glimmerEnded($0); }, code);
    loop.run.reset();
}

}  // namespace

int RunGame(const AppOptions& options, const std::string& executablePath) {
    int code = 0;
    auto* loop = new WebLoop{GameRun::Start(options, executablePath, code)};  // lives as long as the page
    if (!loop->run) {
        EM_ASM({ Module.glimmerEnded($0); }, code);
        return code;
    }
    loop->lastMs = emscripten_get_now();
    loop->owedMs = 1000.0 * GameRun::kFixedStep;
    EM_ASM({ Module.glimmerStarted(); });
    emscripten_set_main_loop_arg(Frame, loop, 0, false);
    return 0;
}

}  // namespace Corvane

// The --state dump of the running game, for the page's test driver.
extern "C" EMSCRIPTEN_KEEPALIVE const char* glimmer_state_json() {
    static std::string text;
    text = Engine::CollectState().dump();
    return text.c_str();
}
#endif
