/*
 * Saves an image by lending its pixels to a temporary SDL surface, without copying them, and
 * having SDL_image encode that.
 */
#include "platform/sdl/ImageIO.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/Log.h"

namespace Engine {

bool SavePng(const Image& image, const std::string& path) {
    // The surface trusts the given size, so the count must match: 4 x 3 needs exactly 12 pixels.
    // The cast widens the product before it can overflow int.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height) {
        Log::Error("cannot write '" + path + "': the image is empty or malformed");
        return false;
    }
    // 0xRRGGBBAA in a 32-bit word is exactly SDL's packed RGBA8888.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.pixels.data()), image.width,
                                                              image.height, 32, image.width * 4,
                                                              SDL_PIXELFORMAT_RGBA8888);
    if (!surface) {
        Log::Error("cannot write '" + path + "': " + SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(surface, path.c_str());
    // Frees the wrapper alone, as `image` keeps its pixels, and does so before either return.
    SDL_FreeSurface(surface);
    if (rc != 0) {
        Log::Error("cannot write '" + path + "': " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace Engine
