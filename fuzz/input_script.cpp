// The --input script reader.
#include "FuzzSupport.h"
#include "platform/core/InputScript.h"

// Parses any bytes as an input script and, if accepted, asks for its last frame.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto script = Engine::InputScript::Parse(Fuzz::Text(data, size), "fuzz", error);
    if (script) script->LastFrame();
    return 0;
}
