#pragma once
#include <functional>
#include <string>

namespace Engine {

// Process-level facts and requests: quit, the data folder, where the program runs.
class Application {
public:
    static void Quit();
    static bool IsQuitRequested();
    static void ClearQuitRequest();

    // SIGINT and SIGTERM ask the frame loop to stop at the end of the frame, as a window close does;
    // a second one while shutting down ends the process at once with 128 + the signal number.
    static void InstallInterruptHandlers();
    static int InterruptSignal();  // the first signal received, 0 if none
    static void ClearInterrupt();

    // Folder for saves and logs; created on first use.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(const std::string& path);
    // $GLIMMERLOOM_DATA_DIR, else $XDG_DATA_HOME/glimmerloom, else ~/.local/share/glimmerloom.
    static std::string DefaultDataPath();
    // Takes the advisory lock "glimmerloom.lock" in the data folder for the rest of the process,
    // so that one program at a time writes it. False, with `error` saying why in one line, when
    // another process holds it or the lock file cannot be used (a folder, a link, which is never
    // followed, a file that may not be written). A folder where no lock file exists and none can
    // be created cannot be written at all, so the run goes on (its saves fail and say so).
    static bool LockPersistentDataPath(std::string& error);
    static void UnlockPersistentDataPath();
    static constexpr const char* kLockFileName = "glimmerloom.lock";

    static bool isHeadless;
    static bool isMobilePlatform;  // false on the desktop: the mouse path of the input is used

    // The browser build copies the data folder to its storage at the end of a frame in which a
    // save asked for it (PreferenceStore::Save does); on a disk the files are already durable.
    static void RequestStorageFlush();
    static bool TakeStorageFlushRequest();
    // Opens a web address in the system browser when canOpenBrowser is set (a windowed run);
    // otherwise it only logs it. A handler (tests) takes the call instead.
    static void OpenURL(const std::string& url);
    static std::function<void(const std::string&)> openURLHandler;
    static bool canOpenBrowser;
    // Set where a page can hand out links (the browser build): copies a link that opens the
    // replay of `code` to the clipboard.
    static std::function<void(const std::string& code)> copyReplayLinkHandler;
};

}  // namespace Engine
