#pragma once
// A bitmap the engine turns into a texture: RGBA8, straight (not premultiplied) alpha, rows top to bottom,
// bytes R, G, B, A per pixel (SDL_PIXELFORMAT_RGBA32). Straight alpha is what SDL_BLENDMODE_BLEND and PNG
// expect, so the engine can upload it as it stands; the drawing code composites in premultiplied float
// (Canvas) and converts once at the end.
#include <cstdint>
#include <string>
#include <vector>

namespace media {

// A colour with straight alpha, 8 bits per channel.
struct Color {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;

    // 0xRRGGBB with an alpha of 0..255.
    static constexpr Color hex(std::uint32_t rgb, std::uint8_t alpha = 255) {
        return Color{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                     static_cast<std::uint8_t>(rgb), alpha};
    }
    constexpr Color withAlpha(std::uint8_t alpha) const { return Color{r, g, b, alpha}; }
    bool operator==(const Color&) const = default;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    Color at(int x, int y) const {
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        return Color{p[0], p[1], p[2], p[3]};
    }
    void set(int x, int y, Color c) {
        std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
    // Number of pixels whose alpha is above the threshold (tests and trimming use it).
    std::size_t countOpaque(std::uint8_t above = 0) const;
};

// Writes the image as PNG through SDL2_image (debugging and tests). On failure returns false and puts
// SDL's reason in *error when given.
bool savePng(const Image& image, const std::string& path, std::string* error = nullptr);

}  // namespace media
