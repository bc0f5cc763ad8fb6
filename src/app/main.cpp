#include "app/AppOptions.h"
#include "platform/core/Application.h"

int main(int argc, char** argv) {
    // First of all: a SIGTERM from here on ends the run as documented (exit 143), not by the signal.
    Engine::Application::InstallInterruptHandlers();
    Corvane::AppOptions options;
    if (auto code = Corvane::ParseCommandLine(argc, argv, options)) return *code;
    return Corvane::RunGame(options, argv[0]);
}
