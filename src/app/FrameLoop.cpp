/*
 * Starts the game, runs frames until Frame returns false, and returns the exit code from Finish,
 * or from Start if that failed.
 */
#include <chrono>
#include <thread>

#include "app/GameRun.h"

namespace Corvane {

int RunGame(const AppOptions& options, const std::string& executablePath) {
    int code = 0;
    auto run = GameRun::Start(options, executablePath, code);
    if (!run) return code;
    auto frameStart = std::chrono::steady_clock::now();
    while (run->Frame()) {
        if (options.headless) continue;
        // Stepping from the previous deadline, not from now, lets a slightly late frame shorten
        // the next wait.
        frameStart += std::chrono::microseconds(16667);
        auto now = std::chrono::steady_clock::now();
        if (frameStart < now - std::chrono::milliseconds(100)) frameStart = now;  // don't race to catch up
        std::this_thread::sleep_until(frameStart);
    }
    return run->Finish();
}

}  // namespace Corvane
