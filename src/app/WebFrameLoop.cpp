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
#include "platform/core/Haptics.h"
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
    // Why the game is paused: the page hidden, the page being left, the phone held sideways.
    unsigned pauseReasons = 0;
};

WebLoop* g_loop = nullptr;  // the one running game, for the page's calls below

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

// Game time follows the clock: each refresh runs as many fixed 1/60 s steps as the time since the
// last one holds, drawing only the last. A refresh after a long stall (a busy phone, a debugger)
// runs at most kMaxStepsPerRefresh, and the game loses the rest rather than racing through it.
constexpr double kStepMs = 1000.0 * GameRun::kFixedStep;
constexpr int kMaxStepsPerRefresh = 8;

void End(WebLoop& loop) {
    emscripten_cancel_main_loop();
    int code = loop.run->Finish();
    FlushStorage();
    EM_ASM({ Module.glimmerEnded($0); }, code);
    loop.run.reset();
}

void Frame(void* arg) {
    auto& loop = *static_cast<WebLoop*>(arg);
    if (!loop.started && !Prepare(loop)) return;
    double now = emscripten_get_now();
    loop.owedMs = std::min(loop.owedMs + (now - loop.lastMs), kMaxStepsPerRefresh * kStepMs);
    loop.lastMs = now;
    // A display a little faster than 60 Hz still gets a step on most refreshes, not every other one.
    int steps = static_cast<int>((loop.owedMs + 2.0) / kStepMs);
    if (steps == 0) return;
    loop.owedMs = std::max(0.0, loop.owedMs - steps * kStepMs);
    for (int i = 0; i < steps; ++i) {
        // A page cannot close itself: a quit (Escape on the menu) is ignored.
        Engine::Application::ClearQuitRequest();
        bool running = loop.run->Frame(i + 1 == steps);
        if (Engine::Application::TakeStorageFlushRequest()) FlushStorage();
        if (!running) return End(loop);
    }
}

// The pause (the block game's save, the ads facade) runs the moment a reason starts, since a hidden
// or closing page gets no more frames, and its files go to storage after it.
void SetPaused(WebLoop& loop, unsigned reason, bool on) {
    if (!loop.run || !loop.started) return;
    bool was = loop.pauseReasons != 0;
    loop.pauseReasons = on ? (loop.pauseReasons | reason) : (loop.pauseReasons & ~reason);
    bool now = loop.pauseReasons != 0;
    if (was != now) Engine::World::Instance().SendApplicationPause(now);
    if (Engine::Application::TakeStorageFlushRequest() || now) FlushStorage();
    // No time passed while paused: the first frame back steps once, not the whole absence.
    if (!now) loop.lastMs = emscripten_get_now();
}

enum PauseReason : unsigned { kHidden = 1, kLeaving = 2, kSideways = 4 };

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void* arg) {
    SetPaused(*static_cast<WebLoop*>(arg), kHidden, event->hidden);
    return EM_FALSE;
}

// The page's vibration, where the browser has one (phones' Chrome and Firefox; not Safari).
class BrowserHaptics : public Engine::IHaptics {
public:
    void Init() override {}
    void Vibrate(int milliseconds) override {
        if (milliseconds <= 0) return;
        EM_ASM({ if (navigator.vibrate) navigator.vibrate($0); }, milliseconds);
    }
};

void OpenInNewTab(const std::string& url) {
    // Only web addresses: anything else (javascript:, file:) is not opened.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return;
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
}

// "Copy link" on the game-over dialog: this page's address with the replay's code.
void CopyReplayLink(const std::string& code) {
    EM_ASM(
        {
            var url = location.origin + location.pathname + '?replay=' + UTF8ToString($0);
            Module.glimmerLastReplayLink = url;
            if (navigator.clipboard) navigator.clipboard.writeText(url).catch(function() {});
        },
        code.c_str());
}

}  // namespace

int RunGame(const AppOptions& options, const std::string& executablePath) {
    Engine::Application::openURLHandler = OpenInNewTab;
    Engine::Application::copyReplayLinkHandler = CopyReplayLink;
    int code = 0;
    auto* loop = new WebLoop;  // lives as long as the page
    loop->run = GameRun::Start(options, executablePath, code);
    if (!loop->run) {
        EM_ASM({ Module.glimmerEnded($0); }, code);
        return code;
    }
    g_loop = loop;
    Engine::Haptics::Set(std::make_unique<BrowserHaptics>());
    for (const std::string& name : ArtKit::Names()) loop->preparation.push_back([name] { ArtKit::Get(name); });
    for (const std::string& name : SoundKit::Names()) loop->preparation.push_back([name] { SoundKit::Get(name); });
    emscripten_set_visibilitychange_callback(loop, false, OnVisibilityChange);
    emscripten_set_main_loop_arg(Frame, loop, 0, false);
    return 0;
}

}  // namespace Corvane

// The page's own reasons to pause (web/pre.js): being left (pagehide, which comes before the
// visibility change, so the save must start here) and the phone held sideways.
extern "C" EMSCRIPTEN_KEEPALIVE void glimmer_page_leaving(int leaving) {
    if (Corvane::g_loop) Corvane::SetPaused(*Corvane::g_loop, Corvane::kLeaving, leaving != 0);
}
extern "C" EMSCRIPTEN_KEEPALIVE void glimmer_page_sideways(int sideways) {
    if (Corvane::g_loop) Corvane::SetPaused(*Corvane::g_loop, Corvane::kSideways, sideways != 0);
}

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
