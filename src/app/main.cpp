#include "app/AppOptions.h"

int main(int argc, char** argv) {
    Corvane::AppOptions options;
    if (auto code = Corvane::ParseCommandLine(argc, argv, options)) return *code;
    return Corvane::RunGame(options, argv[0]);
}
