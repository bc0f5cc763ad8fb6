#include "platform/Application.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "platform/Log.h"

namespace Engine {
namespace {
bool g_quit = false;
bool g_flushRequested = false;
std::string g_dataPath;
}  // namespace

bool Application::isHeadless = false;
bool Application::isMobilePlatform = false;
std::function<void(const std::string&)> Application::openURLHandler;

void Application::Quit() { g_quit = true; }
bool Application::IsQuitRequested() { return g_quit; }
void Application::ClearQuitRequest() { g_quit = false; }

std::string Application::DefaultDataPath() {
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

bool Application::TakeStorageFlushRequest() { return std::exchange(g_flushRequested, false); }

void Application::OpenURL(const std::string& url) {
    if (openURLHandler) {
        openURLHandler(url);
        return;
    }
    Log::Info("Open in browser: " + url);
}

}  // namespace Engine
