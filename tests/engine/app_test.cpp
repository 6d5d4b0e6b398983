/*
 * Runs the application object from its command line to its frame loop, on a window or into a
 * screenshot file. The window tests construct the App first, build a small scene in its engine,
 * and then call run(), which blocks until a component's Update asks the engine to quit. Whatever a
 * test wants to happen must therefore be set up beforehand: input is pushed onto SDL's queue and
 * waits there for the loop. Results are read after run() returns, while the App and its scene are
 * still alive.
 */
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "EngineFixture.h"

using namespace engine;
using namespace engine_test;

namespace {

TEST(AppConfig, ParsesTheCommandLine) {
    struct Case {
        std::vector<const char*> args;
        AppConfig::Mode mode;
        std::string path;
        float seconds;
        int fps;
    };
    // The first two rows leave out path, seconds and rate, so they also pin the defaults:
    // screenshot.png, 1 second, 30 frames per second.
    const std::vector<Case> cases = {
        {{"chess"}, AppConfig::Mode::Window, "screenshot.png", 1, 30},
        {{"chess", "--headless"}, AppConfig::Mode::Headless, "screenshot.png", 1, 30},
        {{"chess", "--screenshot", "a.png", "--seconds", "2.5", "--fps", "60"},
         AppConfig::Mode::Screenshot,
         "a.png",
         2.5f,
         60},
    };
    for (const Case& c : cases) {
        // The program's name is counted, as in main's argc.
        const AppConfig cfg = AppConfig::parseArgs(int(c.args.size()), c.args.data());
        EXPECT_EQ(cfg.mode, c.mode) << c.args.size();
        EXPECT_EQ(cfg.screenshotPath, c.path);
        EXPECT_FLOAT_EQ(cfg.screenshotSeconds, c.seconds);
        EXPECT_EQ(cfg.fps, c.fps);
    }
}

// The window loop on SDL's dummy video driver: frames run until the game asks to quit.
TEST(AppWindow, RunsFramesUntilQuit) {
    // Must come before the App, as SDL reads the variable when its video starts. The last
    // argument, 0, keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    App app(AppConfig{});
    struct Quitter : Component {
        int frames = 0;
        void Update(float) override {
            if (++frames == 3) Engine::current().quit();
        }
    };
    auto* canvas = GameObject::Create("Canvas");
    canvas->addComponent<Canvas>();
    GameObject::Create("Image", canvas)->addComponent<Image>();
    auto* q = GameObject::Create("Q")->addComponent<Quitter>();
    EXPECT_EQ(app.run(), 0);
    // Exactly 3: the third Update asks to quit, and no further one may follow.
    EXPECT_EQ(q->frames, 3);
}

// The platform's text input (a phone's on-screen keyboard) is on only while a field is being edited.
TEST(AppWindow, TextInputIsOnOnlyWhileAFieldIsEdited) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    App app(AppConfig{});
    auto* canvas = GameObject::Create("Canvas");
    canvas->addComponent<Canvas>();
    auto* field = GameObject::Create("Field", canvas)->addComponent<InputField>();
    struct Step : Component {
        std::function<void(int)> onFrame;
        int frames = 0;
        void Update(float) override { onFrame(++frames); }
    };
    std::vector<bool> active;
    // The state is noted before the frame's own action, so each change shows one frame later: off
    // in frame 1, on in frame 2 after focus(), off again in frame 3 after endEdit().
    GameObject::Create("S")->addComponent<Step>()->onFrame = [&](int frame) {
        active.push_back(SDL_IsTextInputActive() == SDL_TRUE);
        if (frame == 1) field->focus();
        if (frame == 2) field->endEdit();
        if (frame == 3) Engine::current().quit();
    };
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(active, (std::vector<bool>{false, true, false}));
}

// Real SDL events through the window path: a mouse click and a finger tap at the window's centre reach the
// button at the canvas centre.
TEST(AppWindow, MouseAndFingerEventsReachWidgets) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    App app(AppConfig{});
    SDL_Window* window = nullptr;
    // Finds the App's window through SDL. Ids start at 1 and grow with each window made, so tests
    // run earlier in the same process may have used the low ones; hence the search up to 15.
    for (Uint32 id = 1; id < 16 && !window; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    auto* canvas = GameObject::Create("Canvas");
    canvas->addComponent<Canvas>();
    auto* b = GameObject::Create("Button", canvas);
    b->transform.size = {200, 200};
    b->addComponent<Image>();
    int clicks = 0;
    b->addComponent<Button>()->onClick.addListener([&] { ++clicks; });
    struct Quitter : Component {
        int frames = 0;
        void Update(float) override {
            if (++frames == 3) Engine::current().quit();
        }
    };
    GameObject::Create("Q")->addComponent<Quitter>();

    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(window);
        e.button.button = SDL_BUTTON_LEFT;
        // Mouse positions are in window pixels, while the finger's below are fractions of the
        // window, so 0.5 is its centre whatever its size.
        e.button.x = w / 2;
        e.button.y = h / 2;
        SDL_PushEvent(&e);
    }
    for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.windowID = SDL_GetWindowID(window);
        e.tfinger.fingerId = 7;
        e.tfinger.x = 0.5f;
        e.tfinger.y = 0.5f;
        SDL_PushEvent(&e);
    }
    EXPECT_EQ(app.run(), 0);
    // One click from the mouse and one from the finger; 3 would mean that a press was counted
    // twice.
    EXPECT_EQ(clicks, 2);
}

// A touch in a letterbox bar must not reach the canvas: the renderer clamps it onto the canvas edge, where
// the board's edge squares are. A window twice as wide as the canvas is tall leaves bars left and right.
TEST(AppWindow, FingersInTheLetterboxBarsAreIgnored) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    App app(AppConfig{});
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 16 && !window; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    // The canvas is scaled by height, 600 / 1920 = 0.3125, which makes it 337.5 wide and leaves a
    // bar of 231.25 on each side.
    SDL_SetWindowSize(window, 800, 600);
    auto* canvas = GameObject::Create("Canvas");
    canvas->addComponent<Canvas>();
    auto* b = GameObject::Create("Everywhere", canvas);
    // The button fills the canvas, so a bar touch clamped to the edge would click it and be
    // noticed; a smaller button would miss it.
    b->transform.size = {Engine::kCanvasWidth, Engine::kCanvasHeight};
    b->addComponent<Image>();
    int clicks = 0;
    b->addComponent<Button>()->onClick.addListener([&] { ++clicks; });
    struct Quitter : Component {
        int frames = 0;
        void Update(float) override {
            if (++frames == 3) Engine::current().quit();
        }
    };
    GameObject::Create("Q")->addComponent<Quitter>();

    // the canvas spans x 231..569 of 800: 0.1 and 0.9 are in the bars, 0.5 on the canvas
    SDL_FingerID finger = 1;
    // In pixels these are 80, 720 and 400. The touch on the canvas comes last, which also shows
    // that the ignored ones do not block a later one.
    for (float x : {0.1f, 0.9f, 0.5f}) {
        for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERMOTION, SDL_FINGERUP}) {
            SDL_Event e{};
            e.type = type;
            e.tfinger.windowID = SDL_GetWindowID(window);
            e.tfinger.fingerId = finger;
            e.tfinger.x = x;
            e.tfinger.y = 0.5f;
            SDL_PushEvent(&e);
        }
        // A new id for each touch keeps them separate fingers.
        ++finger;
    }
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(clicks, 1);
}

TEST(AppWindow, TouchStartsOnCanvasOnlyInsideTheLetterbox) {
    struct Case {
        float nx, ny;
        int w, h;
        bool inside;
    };
    // At 800x600, 0.29 is pixel 232, just inside the canvas edge at 231.25. At 1080x2400 the bars
    // are (2400 - 1920) / 2 = 240 high: 0.05 is pixel 120, in the top bar, 0.15 is 360, on the
    // canvas, and 0.95 is 2280, below the canvas's end at 2160. With a size of 0x0 no bars can be
    // worked out, and the touch is let through.
    const Case cases[] = {
        {0.5f, 0.5f, 800, 600, true},     {0.1f, 0.5f, 800, 600, false},     // bars left and right
        {0.29f, 0.5f, 800, 600, true},    {0.9f, 0.5f, 800, 600, false},     //
        {0.5f, 0.05f, 1080, 2400, false}, {0.5f, 0.95f, 1080, 2400, false},  // bars above and below
        {0.5f, 0.15f, 1080, 2400, true},  {0.f, 0.f, 1080, 1920, true},      // no bars
        {0.1f, 0.1f, 0, 0, true},                                            // no output size known
    };
    for (const Case& c : cases)
        EXPECT_EQ(App::touchStartsOnCanvas(c.nx, c.ny, c.w, c.h), c.inside)
            << c.nx << "," << c.ny << " of " << c.w << "x" << c.h;
}

TEST(AppScreenshot, RunsTheTimedFramesAndWritesThePng) {
    // The process id keeps test processes running side by side from writing to the same file.
    const std::string path = ::testing::TempDir() + "app_screenshot_" + std::to_string(getpid()) + ".png";
    // Holds a pointer into path, which must stay unchanged while the arguments are parsed.
    const char* argv[] = {"chess", "--screenshot", path.c_str(), "--seconds", "1", "--fps", "30"};
    App app(AppConfig::parseArgs(7, argv));
    EXPECT_EQ(app.run(), 0);
    // 1 second at 30 frames per second is 30 frames. The clock adds up steps of 1/30, which is not
    // exact in binary, so the time is compared with a tolerance.
    EXPECT_EQ(app.engine().time().frameCount, 30u);
    EXPECT_NEAR(app.engine().time().time, 1.0, 1e-4);
    // Opening it for reading shows that run() left a file at the path given; it is then removed
    // from the temporary folder.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    std::remove(path.c_str());
}

}  // namespace
