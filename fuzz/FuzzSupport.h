#pragma once
// Shared by the fuzz targets: a private scratch folder and a quiet log.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/core/Log.h"

namespace Fuzz {

// A folder of this process's own under the temporary folder, made once.
inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path folder = [] {
        auto p = std::filesystem::temp_directory_path() / ("glimmerloom-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

inline void WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
}

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// Keeps the readers' error lines off standard error while a run lasts (they are expected).
struct QuietLog {
    Engine::Log::Capture capture;
};

}  // namespace Fuzz
