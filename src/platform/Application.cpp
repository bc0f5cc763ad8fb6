/*
 * Holds process-wide application state: the quit and interrupt flags, the storage flush request
 * and the data folder. The signal handler only records the signal; other code polls it through
 * InterruptSignal. The data folder is chosen and created on first use unless SetPersistentDataPath
 * came earlier.
 */
#include "platform/Application.h"

#include <SDL.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "platform/Log.h"

namespace Engine {
namespace {
bool g_quit = false;
bool g_flushRequested = false;
std::string g_dataPath;
volatile std::sig_atomic_t g_interrupt = 0;

extern "C" void OnInterrupt(int sig) {
    // By shell convention 128 plus the signal number means death by that signal, so SIGINT (2)
    // exits with 130. _exit may be called from a signal handler, which std::exit may not.
    if (g_interrupt != 0) _exit(128 + sig);  // already shutting down: the user insists
    g_interrupt = sig;
}
}  // namespace

bool Application::isHeadless = false;
bool Application::isMobilePlatform = false;
std::function<void(const std::string&)> Application::openURLHandler;

void Application::Quit() { g_quit = true; }
bool Application::IsQuitRequested() { return g_quit; }
void Application::ClearQuitRequest() { g_quit = false; }

void Application::InstallInterruptHandlers() {
    // SDL reads this hint when its event subsystem starts, so it has to be set before that.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // SDL would turn them into a plain quit event
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // file writes in progress carry on
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int Application::InterruptSignal() { return g_interrupt; }
void Application::ClearInterrupt() { g_interrupt = 0; }

std::string Application::DefaultDataPath() {
    // The first variable that is set and not empty wins.
    if (const char* env = std::getenv("GLIMMERLOOM_DATA_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/glimmerloom";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/glimmerloom";
    return "./glimmerloom-data";
}

const std::string& Application::persistentDataPath() {
    if (g_dataPath.empty()) SetPersistentDataPath(DefaultDataPath());
    return g_dataPath;
}

void Application::SetPersistentDataPath(const std::string& path) {
    g_dataPath = path;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) Log::Error("Cannot create the data folder " + path + ": " + ec.message() + " (progress will not be kept)");
}

void Application::RequestStorageFlush() { g_flushRequested = true; }

// Reads and clears in one step, so one request leads to one flush.
bool Application::TakeStorageFlushRequest() { return std::exchange(g_flushRequested, false); }

void Application::OpenURL(const std::string& url) {
    if (openURLHandler) {
        openURLHandler(url);
        return;
    }
    Log::Info("Open in browser: " + url);
}

}  // namespace Engine
