// Draws a small screen with the software renderer. The PNG is left in the test temp folder for a look
// by eye; the test checks a few pixels.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include "EngineFixture.h"

using namespace engine;
using namespace engine_test;

namespace {

SDL_Color pixel(SDL_Surface* s, int x, int y) {
    SDL_Color c{};
    const Uint32 v =
        *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
    SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

TEST_F(EngineTest, ScreenshotDrawsImagesTextAndButtons) {
    auto hook = std::make_unique<BlockText>();
    BlockText* text = hook.get();
    app.engine().setTextRenderer(std::move(hook));

    GameObject* c = canvas();
    image(c, "Background", {0, 0}, {1080, 1920})->color = Color::rgba8(30, 60, 90);
    Image* panel = image(c, "Panel", {0, 300}, {600, 400});
    panel->color = Color::rgba8(200, 40, 40);
    panel->gameObject()->transform.localRotation = 15;
    Image* button = image(c, "Button", {0, -400}, {500, 160});
    button->sprite = Sprite::solid(8, 8, Color::rgba8(40, 200, 40));
    button->gameObject()->addComponent<Button>();
    GameObject* label = GameObject::Create("Label", button->gameObject());
    label->transform.size = {500, 160};
    auto* t = label->addComponent<Text>();
    t->text = "PLAY";
    t->fontSize = 80;
    t->color = Color::black();
    // a sliced panel: 10-pixel red corners stay 10 units wide, green edges and a blue middle stretch
    auto slicedSprite = std::make_shared<Sprite>();
    slicedSprite->width = slicedSprite->height = 30;
    slicedSprite->rgba.resize(30 * 30 * 4);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool edgeX = x < 10 || x >= 20, edgeY = y < 10 || y >= 20;
            std::uint8_t* p = &slicedSprite->rgba[(std::size_t(y) * 30 + x) * 4];
            p[0] = edgeX && edgeY ? 255 : 0;
            p[1] = edgeX != edgeY ? 255 : 0;
            p[2] = !edgeX && !edgeY ? 255 : 0;
            p[3] = 255;
        }
    for (int& b : slicedSprite->border) b = 10;
    Image* sliced = image(c, "Sliced", {-240, -800}, {300, 100});  // screen x 150..450, y 1710..1810
    sliced->sprite = slicedSprite;
    sliced->type = Image::Type::Sliced;
    Image* ghost = image(c, "Ghost", {-400, 800}, {100, 100});
    ghost->color.a = 0;  // fully transparent: not visible
    tweenFade(panel, 0.5f, 0.2f);
    app.stepFor(0.5f, 30);

    const std::string path = ::testing::TempDir() + "engine_demo_" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE(app.saveScreenshot(path));
    ASSERT_TRUE(app.saveScreenshot(path));  // a second draw reuses the cached text
    EXPECT_EQ(text->calls, 2);              // one per renderer: each screenshot has its own
    SDL_Surface* s = IMG_Load(path.c_str());
    ASSERT_NE(s, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    EXPECT_EQ(rgba->w, 1080);
    EXPECT_EQ(rgba->h, 1920);
    const SDL_Color bg = pixel(rgba, 20, 20);
    EXPECT_EQ(bg.r, 30);
    EXPECT_EQ(bg.b, 90);
    const SDL_Color panelMid = pixel(rgba, 540, 660);  // half transparent red over blue
    EXPECT_NEAR(panelMid.r, (200 + 30) / 2, 3);
    const SDL_Color buttonEdge = pixel(rgba, 540 - 240, 1360);
    EXPECT_EQ(buttonEdge.g, 200);
    struct Spot {
        int x, y;
        int r, g, b;
    };
    for (const Spot& p : {Spot{155, 1715, 255, 0, 0}, Spot{300, 1715, 0, 255, 0}, Spot{300, 1760, 0, 0, 255},
                          Spot{445, 1805, 255, 0, 0}, Spot{155, 1760, 0, 255, 0}}) {
        const SDL_Color got = pixel(rgba, p.x, p.y);
        EXPECT_EQ(int(got.r), p.r) << p.x << "," << p.y;
        EXPECT_EQ(int(got.g), p.g) << p.x << "," << p.y;
        EXPECT_EQ(int(got.b), p.b) << p.x << "," << p.y;
    }
    const SDL_Color ghostSpot = pixel(rgba, 140, 160);
    EXPECT_EQ(ghostSpot.r, 30);
    SDL_FreeSurface(rgba);
}

}  // namespace
