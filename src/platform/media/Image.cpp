/*
 * Counts an image's visible pixels and writes it as PNG by wrapping its pixels in an SDL surface.
 */
#include "platform/media/Image.h"

#include <SDL.h>
#include <SDL_image.h>

namespace media {

std::size_t Image::countOpaque(std::uint8_t above) const {
    std::size_t n = 0;
    // Starts at byte 3, the first pixel's alpha, and steps one pixel at a time. The comparison is
    // strict: above = 0 counts alpha 1 and up.
    for (std::size_t i = 3; i < pixels.size(); i += 4) n += pixels[i] > above ? 1 : 0;
    return n;
}

bool savePng(const Image& image, const std::string& path, std::string* error) {
    if (image.empty()) {
        if (error) *error = "empty image";
        return false;
    }
    // The surface borrows the pixels; IMG_SavePNG only reads them.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()), image.width,
                                           image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        if (error) *error = SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok && error) *error = IMG_GetError();
    // Frees only the surface; the pixels still belong to the image.
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace media
