#pragma once
#include <string>

#include "platform/core/Sprite.h"

namespace Engine {

// Writes `image` as a PNG file. On failure logs one error line naming the file and returns false.
bool SavePng(const Image& image, const std::string& path);

}  // namespace Engine
