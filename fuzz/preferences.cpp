// The preference file reader: any bytes as preferences.json.
#include "FuzzSupport.h"
#include "platform/core/PreferenceStore.h"

// Each run empties its scratch folder, writes the bytes as the preference file, opens the store on
// it and reads one integer back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::QuietLog quiet;
    auto folder = Fuzz::Scratch() / "preferences";
    std::filesystem::remove_all(folder);
    Fuzz::WriteFile(folder / Engine::PreferenceStore::kFileName, data, size);
    Engine::PreferenceStore::Open(folder.string());
    Engine::PreferenceStore::GetInt("maxScore", 0);
    return 0;
}
