// The block save's manifest reader.
#include "FuzzSupport.h"
#include "block/SaveManifest.h"

// Parses any bytes as a save manifest and writes an accepted one back as JSON.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto manifest = Corvane::SaveManifest::Parse(Fuzz::Text(data, size), error);
    if (manifest) manifest->ToJSON();
    return 0;
}
