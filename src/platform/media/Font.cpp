/*
 * Turns UTF-8 text and single glyphs into straight-alpha RGBA images through SDL_ttf, and measures
 * text the same way. A drawing call takes the mutex, gets a TTF_Font from a cache keyed by size,
 * weight and outline, has SDL_ttf render a surface and copies that into an Image. Outlined text is
 * two such layers, the plain text laid over its outline. An instance comes only from open, which
 * finds the font files and starts SDL_ttf; the destructor closes the cached fonts and shuts
 * SDL_ttf down.
 */
#include "platform/media/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <mutex>
#include <tuple>

#include "platform/base/Log.h"

namespace media {
namespace {

// Converts to a new surface in Image's byte order and frees only that one; src stays the caller's
// to free. A failed conversion gives an empty image.
Image fromSurface(SDL_Surface* src) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    if (!s) return {};
    Image img(s->w, s->h);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are copied one by one because a surface's pitch may be larger than width * 4, while
        // Image has no padding.
        const auto* row =
            static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch;
        std::copy(row, row + s->w * 4, img.pixels.begin() + static_cast<std::ptrdiff_t>(y) * s->w * 4);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return img;
}

// Composites src (straight alpha) over dst at (ox, oy).
void over(Image& dst, const Image& src, int ox, int oy) {
    for (int y = 0; y < src.height; ++y) {
        const int dy = oy + y;
        if (dy < 0 || dy >= dst.height) continue;
        for (int x = 0; x < src.width; ++x) {
            const int dx = ox + x;
            if (dx < 0 || dx >= dst.width) continue;
            const Color s = src.at(x, y);
            if (s.a == 0) continue;
            const Color d = dst.at(dx, dy);
            const float sa = s.a / 255.f, da = d.a / 255.f;
            // Skipping s.a == 0 above keeps oa over zero, so mix can divide by it. White at alpha
            // 128 over opaque black: sa is 0.502, oa is 1, and each channel becomes 128.
            const float oa = sa + da * (1 - sa);
            auto mix = [&](std::uint8_t sc, std::uint8_t dc) {
                return static_cast<std::uint8_t>((sc * sa + dc * da * (1 - sa)) / oa + 0.5f);
            };
            dst.set(dx, dy,
                    Color{mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b),
                          static_cast<std::uint8_t>(oa * 255 + 0.5f)});
        }
    }
}

SDL_Color sdl(Color c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}

}  // namespace

struct Fonts::Impl {
    FontFiles files;
    std::map<std::tuple<int, bool, int>, TTF_Font*> cache;  // (size, bold, outline)
    std::recursive_mutex mutex;

    // The cache keeps ownership of the returned font, so callers must not close it. Failed opens
    // are not cached, so the next call tries again.
    TTF_Font* font(int size, bool bold, int outline) {
        // Clamped before the key is built, so sizes 0 and -5 share the entry of size 1.
        size = std::max(size, 1);
        auto key = std::make_tuple(size, bold, outline);
        auto it = cache.find(key);
        if (it != cache.end()) return it->second;
        TTF_Font* f = TTF_OpenFont((bold ? files.bold : files.regular).c_str(), size);
        if (!f) {
            platform::Log::debug(std::string("Fonts: cannot open ") + (bold ? files.bold : files.regular) +
                                 ": " + TTF_GetError());
            return nullptr;
        }
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        // The outline is a setting of the TTF_Font itself, hence its place in the key: plain and
        // outlined text use separate fonts.
        if (outline > 0) TTF_SetFontOutline(f, outline);
        cache.emplace(key, f);
        return f;
    }
};

Fonts::Fonts() : _impl(std::make_unique<Impl>()) {}

Fonts::~Fonts() {
    // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (auto& [key, f] : _impl->cache) TTF_CloseFont(f);
    TTF_Quit();
}

std::unique_ptr<Fonts> Fonts::open(std::string* error) {
    auto files = findDejaVuSans(error);
    if (!files) return nullptr;
    if (TTF_Init() != 0) {
        if (error) *error = std::string("SDL_ttf could not start: ") + TTF_GetError();
        return nullptr;
    }
    // From here the destructor's TTF_Quit balances the TTF_Init above; the earlier returns have
    // nothing to undo.
    std::unique_ptr<Fonts> fonts(new Fonts());
    fonts->_impl->files = *files;
    return fonts;
}

Fonts* Fonts::shared() {
    // The initialiser runs once even with several threads calling, and a null result is kept, so a
    // failed open is not retried.
    static std::unique_ptr<Fonts> instance = [] {
        std::string error;
        auto f = open(&error);
        if (!f) platform::Log::debug("Fonts: " + error);
        return f;
    }();
    return instance.get();
}

const FontFiles& Fonts::files() const {
    return _impl->files;
}

int Fonts::lineHeight(const TextStyle& style) {
    std::lock_guard lock(_impl->mutex);
    TTF_Font* f = _impl->font(style.size, style.bold, 0);
    return f ? TTF_FontHeight(f) + 2 * std::max(style.outline, 0) : 0;
}

namespace {
// Renders one layer of text in a font, wrapped or not.
SDL_Surface* renderLayer(TTF_Font* f, const std::string& utf8, Color color, const TextStyle& style) {
    if (style.wrapWidth <= 0) return TTF_RenderUTF8_Blended(f, utf8.c_str(), sdl(color));
    // Alignment is stored in the cached font, which other styles share, so it is set before each
    // wrapped rendering.
    TTF_SetFontWrappedAlign(f, style.centred ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_LEFT);
    return TTF_RenderUTF8_Blended_Wrapped(f, utf8.c_str(), sdl(color), static_cast<Uint32>(style.wrapWidth));
}
}  // namespace

TextSize Fonts::measureText(const std::string& utf8, const TextStyle& style) {
    std::lock_guard lock(_impl->mutex);
    TTF_Font* f = _impl->font(style.size, style.bold, 0);
    if (!f) return {};
    // The outline adds its width on both sides: 2 pixels make the size 4 larger each way, as in
    // renderText.
    const int pad = 2 * std::max(style.outline, 0);
    if (utf8.empty()) return TextSize{0, TTF_FontHeight(f) + pad};
    if (style.wrapWidth > 0) {
        // SDL_ttf has no wrapped measure; the layout is the rendering's.
        SDL_Surface* s = renderLayer(f, utf8, style.color, style);
        if (!s) return {};
        const TextSize size{s->w + pad, s->h + pad};
        SDL_FreeSurface(s);
        return size;
    }
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return {};
    return TextSize{w + pad, TTF_FontHeight(f) + pad};
}

Image Fonts::renderText(const std::string& utf8, const TextStyle& style) {
    std::lock_guard lock(_impl->mutex);
    TTF_Font* f = _impl->font(style.size, style.bold, 0);
    if (!f) return {};
    const int outline = std::max(style.outline, 0);
    const int height = TTF_FontHeight(f) + 2 * outline;
    if (utf8.empty()) {
        Image empty;
        // Only the height is set: there are no pixels and empty() is true, yet a layout can still
        // read the line height.
        empty.height = height;
        return empty;
    }
    SDL_Surface* body = renderLayer(f, utf8, style.color, style);
    if (!body) return {};
    Image fill = fromSurface(body);
    SDL_FreeSurface(body);
    if (outline == 0) return fill;

    TTF_Font* fo = _impl->font(style.size, style.bold, outline);
    SDL_Surface* edge = fo ? renderLayer(fo, utf8, style.outlineColor, style) : nullptr;
    // Without the outline layer the plain text is returned, at its own smaller size.
    if (!edge) return fill;
    // The outlined rendering is 2 * outline larger; the plain text sits at its centre.
    Image out(fill.width + 2 * outline, fill.height + 2 * outline);
    over(out, fromSurface(edge), 0, 0);
    SDL_FreeSurface(edge);
    over(out, fill, outline, outline);
    return out;
}

bool Fonts::hasGlyph(char32_t codePoint, bool bold) {
    std::lock_guard lock(_impl->mutex);
    // Whether a glyph exists does not depend on the size, so one fixed size serves all queries.
    TTF_Font* f = _impl->font(32, bold, 0);
    return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(codePoint)) != 0;
}

Image Fonts::renderGlyph(char32_t codePoint, int sizePx, Color color, bool bold, int outline) {
    std::lock_guard lock(_impl->mutex);
    TTF_Font* f = _impl->font(sizePx, bold, std::max(outline, 0));
    if (!f || !TTF_GlyphIsProvided32(f, static_cast<Uint32>(codePoint))) return {};
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, static_cast<Uint32>(codePoint), sdl(color));
    if (!s) return {};
    Image img = fromSurface(s);
    SDL_FreeSurface(s);
    return img;
}

}  // namespace media
