/*
 * Turns the engine's draw list into SDL render calls, one pass per drawn frame. draw() clears the
 * target, then walks the list in order: an image gets its texture from spriteTexture() or the
 * white pixel, a text from textTexture(), and drawQuad() or drawSliced() puts it on screen. Those
 * two read _half, which draw() sets first, to turn centred, y-up canvas coordinates into SDL's
 * top-left, y-down ones. After the list, draw() sweeps both caches, so textures are freed only
 * once the frame no longer needs them.
 */
#include "platform/engine/CanvasRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Widgets.h"

namespace engine {

namespace {
constexpr unsigned long long kTextKeepFrames = 300;  // a text unused this long gives its texture back

Uint8 to8(float v) {
    return Uint8(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}
}  // namespace

CanvasRenderer::CanvasRenderer(SDL_Renderer* renderer) : _renderer(renderer) {
    // One white pixel, stretched and tinted by the colour modulation, draws every image without a
    // sprite. All four bytes are equal, so byte order does not matter.
    _white = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (_white) {
        const Uint32 px = 0xFFFFFFFFu;
        SDL_UpdateTexture(_white, nullptr, &px, 4);
        SDL_SetTextureBlendMode(_white, SDL_BLENDMODE_BLEND);
    }
}

// Must run while the SDL renderer still exists: destroying a renderer frees its textures too, and
// these pointers would then dangle.
CanvasRenderer::~CanvasRenderer() {
    for (auto& [k, e] : _sprites) SDL_DestroyTexture(e.texture);
    for (auto& [k, e] : _texts) SDL_DestroyTexture(e.texture);
    if (_white) SDL_DestroyTexture(_white);
}

SDL_Texture* CanvasRenderer::spriteTexture(const SpritePtr& sprite) {
    // The upload reads width * height * 4 bytes, so a shorter buffer is refused: 2 x 2 pixels need
    // 16. The casts keep the product from overflowing int.
    if (!sprite || sprite->width <= 0 || sprite->height <= 0 ||
        sprite->rgba.size() < std::size_t(sprite->width) * std::size_t(sprite->height) * 4)
        return nullptr;
    auto it = _sprites.find(sprite.get());
    if (it != _sprites.end()) {
        // The key is a bare address, which a later sprite may reuse. An expired weak pointer locks
        // to null and so never equals the live sprite asked for.
        if (it->second.sprite.lock() == sprite) return it->second.texture;
        SDL_DestroyTexture(it->second.texture);  // a new sprite at a freed one's address
        _sprites.erase(it);
    }
    SDL_Texture* t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       sprite->width, sprite->height);
    // A failed creation is not cached, so the next draw tries again.
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, sprite->rgba.data(), sprite->width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    _sprites[sprite.get()] = {sprite, t};
    return t;
}

// Returns the cached texture for this text and style, rasterising it through the hook on first
// use. w and h come back in output pixels, both 0 when the result is null. A failure is cached
// like a success, so a text that cannot be rendered does not call the hook on every draw.
SDL_Texture* CanvasRenderer::textTexture(TextRenderer& hook, const Text& text, int pixelSize, int wrap,
                                         int& w, int& h) {
    // Everything handed to the hook is in the key. "Hi" at 32 pixels, bold, without wrapping, ends
    // in "32b0" after the separator; the letter also keeps the two numbers apart.
    const std::string key =
        text.text + '\x1f' + std::to_string(pixelSize) + (text.bold ? "b" : "r") + std::to_string(wrap);
    auto it = _texts.find(key);
    if (it == _texts.end()) {
        SpritePtr s = hook.renderText(text.text, pixelSize, text.bold, wrap);
        SDL_Texture* t = nullptr;
        if (s && s->width > 0 && s->height > 0 && s->rgba.size() >= std::size_t(s->width) * s->height * 4) {
            t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, s->width,
                                  s->height);
            if (t) {
                SDL_UpdateTexture(t, nullptr, s->rgba.data(), s->width * 4);
                SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            }
        }
        it = _texts.emplace(key, TextEntry{t, t ? s->width : 0, t ? s->height : 0, _frame}).first;
    }
    it->second.lastUsed = _frame;
    w = it->second.w;
    h = it->second.h;
    return it->second.texture;
}

// Draws the texture centred on the transformed offset. On a 1080 x 1920 canvas _half is (540,
// 960), so an 80 x 40 quad centred at (100, 200) has its top-left corner at (600, 740).
void CanvasRenderer::drawQuad(SDL_Texture* tex, const Affine& world, Vec2 size, Vec2 offset, Color color) {
    if (!tex || color.a <= 0) return;
    const Vec2 c = world.apply(offset);
    const Vec2 s = world.scale();
    const float w = size.x * s.x, h = size.y * s.y;
    if (w <= 0 || h <= 0) return;
    const SDL_FRect dst{c.x + _half.x - w / 2, _half.y - c.y - h / 2, w, h};
    SDL_SetTextureColorMod(tex, to8(color.r), to8(color.g), to8(color.b));
    SDL_SetTextureAlphaMod(tex, to8(color.a));
    // A negative determinant means the transform mirrors, which no rotation can express, so the
    // image is flipped as well. The angle is negated because SDL turns clockwise with y pointing
    // down.
    const bool mirrored = world.a * world.d - world.b * world.c < 0;
    SDL_RenderCopyExF(_renderer, tex, nullptr, &dst, -world.rotationDegrees(), nullptr,
                      mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

// Draws the sprite as a 3 x 3 grid: corners keep their border size, edges stretch along one axis
// and the middle along both.
void CanvasRenderer::drawSliced(SDL_Texture* tex, const Sprite& sprite, const Affine& world, Vec2 size,
                                Color color) {
    if (!tex || color.a <= 0) return;
    const Vec2 c = world.apply({0, 0});
    const Vec2 s = world.scale();
    const float W = size.x * s.x, H = size.y * s.y;
    if (W <= 0 || H <= 0) return;
    const int sw = sprite.width, sh = sprite.height;
    // Left and bottom are clamped first, right and top to what remains, so the cuts never cross:
    // with a width of 10 and borders of 8 and 5, the right one becomes 2.
    const int l = std::clamp(sprite.border[0], 0, sw), b = std::clamp(sprite.border[1], 0, sh);
    const int r = std::clamp(sprite.border[2], 0, sw - l), t = std::clamp(sprite.border[3], 0, sh - b);
    float L = float(l) * s.x, R = float(r) * s.x, T = float(t) * s.y, B = float(b) * s.y;
    // borders wider than the rectangle shrink together, as the corners of a small panel must
    if (L + R > W) {
        // For W = 30 and two borders of 20, k is 0.75 and both become 15, leaving no middle
        // column.
        const float k = W / (L + R);
        L *= k;
        R *= k;
    }
    if (T + B > H) {
        const float k = H / (T + B);
        T *= k;
        B *= k;
    }
    // Four cut positions per axis bound three cells. Rows count from the top of the image, so the
    // top border comes before the bottom one.
    const int srcX[4] = {0, l, sw - r, sw}, srcY[4] = {0, t, sh - b, sh};
    const float dstX[4] = {0, L, W - R, W}, dstY[4] = {0, T, H - B, H};
    const float x0 = c.x + _half.x - W / 2, y0 = _half.y - c.y - H / 2;
    const double angle = -world.rotationDegrees();
    SDL_SetTextureColorMod(tex, to8(color.r), to8(color.g), to8(color.b));
    SDL_SetTextureAlphaMod(tex, to8(color.a));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const SDL_Rect src{srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]};
            const SDL_FRect dst{x0 + dstX[col], y0 + dstY[row], dstX[col + 1] - dstX[col],
                                dstY[row + 1] - dstY[row]};
            // A zero border, or borders that fill the rectangle, leave cells without area.
            if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) continue;
            // every piece turns about the centre of the whole image
            const SDL_FPoint pivot{W / 2 - dstX[col], H / 2 - dstY[row]};
            // SDL measures the pivot from the piece's own corner, so it may lie outside it: with W
            // = 100 and dstX = 80 it is at -30.
            SDL_RenderCopyExF(_renderer, tex, &src, &dst, angle, &pivot, SDL_FLIP_NONE);
        }
}

void CanvasRenderer::draw(const Engine& engine, Color background, float pixelScale) {
    ++_frame;
    _half = engine.canvasSize() * 0.5f;
    SDL_SetRenderDrawColor(_renderer, to8(background.r), to8(background.g), to8(background.b), 255);
    SDL_RenderClear(_renderer);
    // Text sizes are divided by this further down, so it must not reach zero.
    pixelScale = std::max(pixelScale, 0.01f);
    TextRenderer* hook = engine.textRenderer();
    for (const Engine::DrawItem& item : engine.collectDrawList()) {
        const Graphic& g = *item.graphic;
        Color color = g.color * g.tint;
        // item.alpha already contains g.color.a, so alpha is replaced, not multiplied in: a colour
        // alpha of 0.5 would otherwise count twice and show as 0.25.
        color.a = item.alpha * g.tint.a;
        const Vec2 rect = g.gameObject()->transform.size;
        if (auto* img = dynamic_cast<const Image*>(&g)) {
            SDL_Texture* tex = img->sprite ? spriteTexture(img->sprite) : _white;
            Vec2 size = rect;
            if (img->preserveAspect && img->sprite && img->sprite->width > 0 && img->sprite->height > 0) {
                // The smaller ratio makes the whole sprite fit: 200 x 100 in a 100 x 100 rectangle
                // gives k = 0.5 and a size of 100 x 50.
                const float k =
                    std::min(rect.x / float(img->sprite->width), rect.y / float(img->sprite->height));
                size = {float(img->sprite->width) * k, float(img->sprite->height) * k};
            }
            const Sprite* sp = img->sprite.get();
            // Without any border the grid would be a single stretched cell, so the plain quad is
            // used. Sliced images fill the rectangle and ignore preserveAspect.
            const bool sliced = img->type == Image::Type::Sliced && sp && tex != _white &&
                                (sp->border[0] | sp->border[1] | sp->border[2] | sp->border[3]) != 0;
            if (sliced)
                drawSliced(tex, *sp, item.world, rect, color);
            else
                drawQuad(tex, item.world, size, {0, 0}, color);
        } else if (auto* txt = dynamic_cast<const Text*>(&g)) {
            if (!hook || txt->text.empty()) continue;
            int w = 0, h = 0;
            // Text is rasterised in output pixels, then its size is divided by pixelScale to
            // return to canvas units. Font size 40 at scale 0.5 is rendered at 20.
            const int px = std::max(1, int(std::lround(float(txt->fontSize) * pixelScale)));
            const int wrap = txt->wrap ? int(rect.x * pixelScale) : 0;
            SDL_Texture* tex = textTexture(*hook, *txt, px, wrap, w, h);
            if (!tex) continue;
            const Vec2 size{float(w) / pixelScale, float(h) / pixelScale};
            const int a = int(txt->alignment);
            // The alignment value counts row by row from the top left: 5 gives column 2, row 1,
            // the right edge at middle height. A text 80 wide, left-aligned in a rectangle 200
            // wide, is shifted by -60.
            const int col = a % 3, row = a / 3;
            const float ox = col == 0 ? -rect.x / 2 + size.x / 2 : col == 2 ? rect.x / 2 - size.x / 2 : 0;
            const float oy = row == 0 ? rect.y / 2 - size.y / 2 : row == 2 ? -rect.y / 2 + size.y / 2 : 0;
            drawQuad(tex, item.world, size, {ox, oy}, color);
        }
    }
    for (auto it = _sprites.begin(); it != _sprites.end();) {
        if (it->second.sprite.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = _sprites.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _texts.begin(); it != _texts.end();) {
        // _frame counts calls of draw(), so texts do not age while nothing is drawn. One last used
        // in draw 10 goes in draw 311.
        if (_frame - it->second.lastUsed > kTextKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = _texts.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
