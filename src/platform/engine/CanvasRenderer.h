#pragma once
// Draws the engine's canvases with an SDL renderer: each Image a textured or coloured quad (rotation,
// scale, alpha), each Text through the text hook. Textures of sprites and rendered texts are cached;
// text textures unused for a while are released.
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class CanvasRenderer {
  public:
    explicit CanvasRenderer(SDL_Renderer* renderer);
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    // Draws the engine's canvas (canvasSize units, the renderer's logical size or scale maps them to
    // pixels). pixelScale: output pixels per canvas unit, so text is rasterised at the screen's resolution.
    void draw(const Engine& engine, Color background, float pixelScale = 1);

  private:
    SDL_Texture* spriteTexture(const SpritePtr& sprite);
    SDL_Texture* textTexture(TextRenderer& hook, const Text& text, int pixelSize, int wrap, int& w, int& h);
    void drawQuad(SDL_Texture* tex, const Affine& world, Vec2 size, Vec2 offset, Color color);
    void drawSliced(SDL_Texture* tex, const Sprite& sprite, const Affine& world, Vec2 size, Color color);

    struct SpriteEntry {
        std::weak_ptr<const Sprite> sprite;
        SDL_Texture* texture;
    };
    struct TextEntry {
        SDL_Texture* texture;
        int w, h;
        unsigned long long lastUsed;
    };
    SDL_Renderer* _renderer;
    SDL_Texture* _white = nullptr;
    std::map<const Sprite*, SpriteEntry> _sprites;
    std::map<std::string, TextEntry> _texts;
    unsigned long long _frame = 0;
    Vec2 _half;  // half the canvas size of the frame being drawn
};

}  // namespace engine
