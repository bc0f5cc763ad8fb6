/*
 * Sends log lines to standard error and to the innermost live Capture, if there is one.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace Engine {
namespace {
Log::Capture* g_capture = nullptr;
bool g_quiet = false;
}  // namespace

void Log::Info(const std::string& line) { Write(false, line); }
void Log::Error(const std::string& line) { Write(true, line); }
void Log::Warning(const std::string& line) { Write(false, "warning: " + line); }
void Log::SetQuiet(bool quiet) { g_quiet = quiet; }

void Log::Write(bool error, const std::string& line) {
    // Capturing comes before the quiet check, so ordinary lines are recorded even when quiet;
    // without echo nothing is printed, errors included.
    if (g_capture) {
        g_capture->lines_.push_back({error, line});
        if (!g_capture->echo) return;
    }
    if (!error && g_quiet) return;
    std::fprintf(stderr, "%s%s\n", error ? "error: " : "", line.c_str());
}

// Each capture remembers the one it replaces, so nested captures must be destroyed in reverse
// order of creation.
Log::Capture::Capture() : previous_(g_capture) { g_capture = this; }
Log::Capture::~Capture() { g_capture = previous_; }

std::vector<std::string> Log::Capture::Errors() const {
    std::vector<std::string> out;
    for (auto& l : lines_)
        if (l.error) out.push_back(l.text);
    return out;
}

bool Log::Capture::Contains(const std::string& fragment) const {
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace Engine
