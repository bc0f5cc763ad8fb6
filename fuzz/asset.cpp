// One content file (FUZZ_ASSET, e.g. "levels.json") of a copy of assets/, the rest intact.
#include "FuzzSupport.h"
#include "content/AssetDatabase.h"

#ifndef FUZZ_ASSET
#error "FUZZ_ASSET names the content file under test"
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder = [] {
        auto copy = Fuzz::Scratch() / "assets";
        std::filesystem::remove_all(copy);
        std::filesystem::copy(GLIMMER_SOURCE_ASSETS, copy, std::filesystem::copy_options::recursive);
        return copy;
    }();
    Fuzz::WriteFile(folder / FUZZ_ASSET, data, size);
    Corvane::AssetDatabase database;
    database.Load(folder.string());
    return 0;
}
