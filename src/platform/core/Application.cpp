#include "platform/core/Application.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/ResetRegistry.h"
#include "platform/core/SafeFile.h"

namespace Engine {
namespace {
bool g_quit = false;
std::atomic<bool> g_flushRequested{false};  // set by the save writer thread too
std::string g_dataPath;
volatile std::sig_atomic_t g_interrupt = 0;
int g_lockFd = -1;

extern "C" void OnInterrupt(int sig) {
    if (g_interrupt != 0) _exit(128 + sig);  // already shutting down: the user insists
    g_interrupt = sig;
}
}  // namespace

bool Application::isHeadless = false;
bool Application::isMobilePlatform = false;
std::function<void(const std::string&)> Application::systemBrowser;
std::function<void(const std::string&)> Application::copyReplayLinkHandler;
std::function<void(const std::string&)> Application::openURLHandler;

void Application::Quit() { g_quit = true; }
bool Application::IsQuitRequested() { return g_quit; }
void Application::ClearQuitRequest() { g_quit = false; }

namespace {
[[maybe_unused]] const bool kApplicationResetRegistered = ResetRegistry::Add("Application", [] { Application::ClearQuitRequest(); });
}  // namespace

void Application::InstallInterruptHandlers() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // file writes in progress carry on
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A signal blocked by the starting process stays blocked across exec: it would never reach
    // the handlers, and one already pending arrives now, counted like any other.
    sigset_t ours;
    sigemptyset(&ours);
    sigaddset(&ours, SIGINT);
    sigaddset(&ours, SIGTERM);
    sigprocmask(SIG_UNBLOCK, &ours, nullptr);
}

int Application::InterruptSignal() { return g_interrupt; }
void Application::ClearInterrupt() { g_interrupt = 0; }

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

bool Application::LockPersistentDataPath(std::string& error) {
    UnlockPersistentDataPath();
#ifdef __EMSCRIPTEN__
    // The page's data folder lives in its own memory and is copied to browser storage; no other
    // process can see it, and a lock file would only be carried into storage. Nothing to hold.
    (void)error;
    return true;
#else
    std::string path = (std::filesystem::path(persistentDataPath()) / kLockFileName).string();
    std::string why;
    int fd = SafeFile::OpenInPlace(path, O_RDWR | O_CREAT, why);
    if (fd < 0) {
        // No lock and no way to make one: the folder takes no new file, so nothing can be saved
        // there to guard (the saves fail and say so). Anything else at the name is refused.
        struct stat entry {};
        if (::lstat(path.c_str(), &entry) != 0 && (errno == ENOENT || errno == ENOTDIR)) return true;
        error = "The lock file " + path + " cannot be taken (" + why + "); remove it or use --data-dir";
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) {
            error = "The lock file " + path + " cannot be taken (" + std::strerror(errno) + "); use --data-dir";
            ::close(fd);
            return false;
        }
        char pid[32] = {};
        ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
        std::string holder = n > 0 ? std::string(pid, static_cast<size_t>(n)) : std::string();
        while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
        error = "The data folder " + persistentDataPath() + " is in use by another Glimmerloom" +
                (holder.empty() ? std::string() : " (process " + holder + ")") + "; close it or use --data-dir";
        ::close(fd);
        return false;
    }
    std::string pid = std::to_string(::getpid()) + "\n";
    bool noted = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
    (void)noted;  // the process id only serves the message above; the lock itself is the kernel's
    g_lockFd = fd;
    return true;
#endif
}

void Application::UnlockPersistentDataPath() {
    if (g_lockFd >= 0) ::close(g_lockFd);
    g_lockFd = -1;
}

void Application::RequestStorageFlush() { g_flushRequested = true; }

bool Application::TakeStorageFlushRequest() { return g_flushRequested.exchange(false); }

void Application::OpenURL(const std::string& url) {
    if (openURLHandler) {
        openURLHandler(url);
        return;
    }
    Log::Info("Open in browser: " + url);
    // Only a windowed run hands the address on; tests and headless runs just log it.
    if (systemBrowser) systemBrowser(url);
}

}  // namespace Engine
