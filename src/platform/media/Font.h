#pragma once
// Fonts and text. The game's one typeface is DejaVu Sans (Debian's fonts-dejavu-core), found through
// fontconfig; text is rasterised by SDL_ttf. Sizes are in pixels (SDL_ttf at 72 dpi: 1 pt = 1 px).
// Main-thread use is the normal case; the shared instance serialises calls, so a loader thread may use it
// too.
#include <memory>
#include <optional>
#include <string>

#include "platform/media/Image.h"

namespace media {

struct FontFiles {
    std::string regular;
    std::string bold;
};

// Asks fontconfig for DejaVu Sans regular and bold. When fontconfig offers another family in its place
// (the font is not installed), returns nothing and explains in *error.
std::optional<FontFiles> findDejaVuSans(std::string* error = nullptr);

struct TextStyle {
    int size = 32;  // pixels
    Color color = Color::hex(0xFFFFFF);
    bool bold = false;
    int outline = 0;  // pixels of outline around the glyphs; 0 for none
    Color outlineColor = Color::hex(0x000000);
    int wrapWidth = 0;     // > 0: break lines at words to fit this width and at '\n'; 0: one line
    bool centred = false;  // wrapped lines centred on each other rather than left-aligned
};

struct TextSize {
    int width = 0;
    int height = 0;
};

class Fonts {
  public:
    // Starts SDL_ttf and finds the font files; nothing when either fails (the reason in *error).
    static std::unique_ptr<Fonts> open(std::string* error = nullptr);
    // One process-wide instance, opened on first use; null when the font cannot be found (logged once).
    static Fonts* shared();

    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    const FontFiles& files() const;

    // UTF-8 text. On one line the image is as high as the font's line (plus the outline on both sides), so
    // labels of one style line up; empty text gives a zero-width image of that height. Wrapped text is as
    // many lines high as it needs.
    Image renderText(const std::string& utf8, const TextStyle& style);
    TextSize measureText(const std::string& utf8, const TextStyle& style);
    int lineHeight(const TextStyle& style);

    // One glyph by code point in the colour, on its line box: every glyph of one size and outline shares
    // the box's origin (pen position, top of the line), so layers of different glyphs line up. An outline of
    // n pixels renders the glyph's outlined shape instead. Empty when the font lacks the glyph.
    Image renderGlyph(char32_t codePoint, int sizePx, Color color, bool bold = false, int outline = 0);
    bool hasGlyph(char32_t codePoint, bool bold = false);

  private:
    Fonts();
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace media
