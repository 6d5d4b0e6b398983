/*
 * Drives the engine's App as a program would: a command line becomes an AppConfig, the config
 * makes an App, and run() works until the game quits or the timed screenshot is written. The
 * window tests use SDL's dummy video driver and push events into SDL's own queue, so input takes
 * the same path as from a real device. In each of them a component must ask to quit, or run()
 * would not return. Game objects are made after the App and before run().
 */
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <regex>
#include <tuple>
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
    // The first two rows also fix the defaults, which are filled in even when no screenshot is
    // asked for.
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
        const AppConfig cfg = AppConfig::parseArgs(int(c.args.size()), c.args.data());
        // The argument count tells the rows apart in a failure message, as they have 1, 2 and 7.
        EXPECT_EQ(cfg.mode, c.mode) << c.args.size();
        EXPECT_EQ(cfg.screenshotPath, c.path);
        EXPECT_FLOAT_EQ(cfg.screenshotSeconds, c.seconds);
        EXPECT_EQ(cfg.fps, c.fps);
    }
}

// Counts frames and quits after three; asks for each next frame, as the window loop sleeps otherwise.
struct Quitter : Component {
    int frames = 0;
    void Update(float) override {
        if (++frames == 3) Engine::current().quit();
        Engine::current().wakeUpAfter(0);
    }
};

// The window loop on SDL's dummy video driver: frames run until the game asks to quit.
TEST(AppWindow, RunsFramesUntilQuit) {
    // Set before the App is made, since SDL chooses its driver when video starts. The last
    // argument, 0, keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    App app(AppConfig{});
    auto* canvas = GameObject::Create("Canvas");
    canvas->addComponent<Canvas>();
    GameObject::Create("Image", canvas)->addComponent<Image>();
    auto* q = GameObject::Create("Q")->addComponent<Quitter>();
    EXPECT_EQ(app.run(), 0);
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
        void Update(float) override {
            // The function is assigned after addComponent returns but before run(), so it is in
            // place for the first Update.
            onFrame(++frames);
            Engine::current().wakeUpAfter(0);
        }
    };
    std::vector<bool> active;
    GameObject::Create("S")->addComponent<Step>()->onFrame = [&](int frame) {
        // The state is read before the frame acts, so each change shows one frame later: frame 1
        // reads off and focuses, frame 2 reads on and ends the edit, frame 3 reads off and quits.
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
    // The window is looked up through SDL by trying IDs in turn. The search starts at 1 because 0
    // is not a window's ID.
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
    GameObject::Create("Q")->addComponent<Quitter>();

    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(window);
        e.button.button = SDL_BUTTON_LEFT;
        // SDL gives mouse positions in window units, so the centre is half the window's size.
        // Finger positions further down are fractions of the window, so there the centre is 0.5.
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
    // One click from the mouse pair and one from the finger pair.
    EXPECT_EQ(clicks, 2);
}

// The canvas takes the window's shape when the window is resized: no bars, and a finger near either
// edge of an 800 x 600 window (a 1440 x 1080 canvas) lands on the button drawn there.
TEST(AppWindow, ResizedWindowShapesTheCanvasAndFingersLandAcrossIt) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    App app(AppConfig{});
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 16 && !window; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 800, 600);
    auto* canvas = GameObject::Create("Canvas");
    canvas->addComponent<Canvas>()->setScaling(Canvas::Scaling::Fill);
    int left = 0, right = 0;
    // The canvas keeps its height of 1080, so an 800 x 600 window makes it 800 * 1080 / 600 = 1440
    // wide. Positions count from the centre at 720, which puts the buttons at 120 and 1320 from
    // the left edge.
    for (auto [name, x, count] : {std::tuple{"Left", -600.f, &left}, std::tuple{"Right", 600.f, &right}}) {
        auto* b = GameObject::Create(name, canvas);
        b->transform.localPosition = {x, 0};
        b->transform.size = {200, 200};
        b->addComponent<Image>();
        // Copies the pointer into the lambda, which outlives this pass of the loop; a reference to
        // the loop's own variable would dangle by the time of the click.
        b->addComponent<Button>()->onClick.addListener([c = count] { ++*c; });
    }
    // the fingers come after the first frame has seen the resize, as they would on a real screen
    struct Touches : Component {
        SDL_Window* window = nullptr;
        int frames = 0;
        void Update(float) override {
            // Frame 4 leaves time for the events pushed in frame 1 to be taken in and turned into
            // clicks.
            if (++frames == 4) Engine::current().quit();
            Engine::current().wakeUpAfter(0);
            // The taps are sent once; repeating them each frame would raise the counts above 1.
            if (frames != 1) return;
            SDL_FingerID finger = 1;
            // The buttons' centres as fractions of the canvas width. They serve as fractions of
            // the window too, because the canvas fills it without bars.
            for (float x : {120.f / 1440, 1320.f / 1440}) {
                for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERMOTION, SDL_FINGERUP}) {
                    SDL_Event e{};
                    e.type = type;
                    e.tfinger.windowID = SDL_GetWindowID(window);
                    e.tfinger.fingerId = finger;
                    e.tfinger.x = x;
                    e.tfinger.y = 0.5f;
                    SDL_PushEvent(&e);
                }
                // A new ID makes the second tap a different finger.
                ++finger;
            }
        }
    };
    GameObject::Create("T")->addComponent<Touches>()->window = window;
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(app.engine().canvasSize(), (Vec2{1440, 1080}));
    EXPECT_EQ(canvas->transform.size, (Vec2{1440, 1080}));
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);
}

TEST(AppWindow, TouchStartsOnCanvasOnlyInsideTheLetterbox) {
    struct Case {
        float nx, ny;
        int w, h;
        bool inside;
    };
    // For a 1080 x 1920 canvas in an 800 x 600 window the scale is 600 / 1920 = 0.3125, so the
    // picture is 337.5 wide and covers about 0.289 to 0.711 of the width: 0.29 is just inside. In
    // 1080 x 2400 the bars are 240 high each, so the picture runs from 0.1 to 0.9. With an unknown
    // output size the touch is accepted.
    const Case cases[] = {
        {0.5f, 0.5f, 800, 600, true},     {0.1f, 0.5f, 800, 600, false},     // bars left and right
        {0.29f, 0.5f, 800, 600, true},    {0.9f, 0.5f, 800, 600, false},     //
        {0.5f, 0.05f, 1080, 2400, false}, {0.5f, 0.95f, 1080, 2400, false},  // bars above and below
        {0.5f, 0.15f, 1080, 2400, true},  {0.f, 0.f, 1080, 1920, true},      // no bars
        {0.1f, 0.1f, 0, 0, true},                                            // no output size known
    };
    for (const Case& c : cases)
        EXPECT_EQ(App::touchStartsOnCanvas(c.nx, c.ny, c.w, c.h, 1080, 1920), c.inside)
            << c.nx << "," << c.ny << " of " << c.w << "x" << c.h;
    // a canvas of the window's own shape leaves no bar
    for (float nx : {0.f, 0.05f, 0.95f, 1.f})
        EXPECT_TRUE(App::touchStartsOnCanvas(nx, 0.5f, 800, 600, 1440, 1080)) << nx;
}

TEST(AppScreenshot, RunsTheTimedFramesAndWritesThePng) {
    // The process ID keeps test processes running at the same time from writing to the same file.
    const std::string path = ::testing::TempDir() + "app_screenshot_" + std::to_string(getpid()) + ".png";
    const char* argv[] = {"chess", "--screenshot", path.c_str(), "--seconds", "1", "--fps", "30"};
    App app(AppConfig::parseArgs(7, argv));
    EXPECT_EQ(app.run(), 0);
    // One second at 30 frames a second is exactly 30 steps, counted in game time and not by the
    // clock on the wall.
    EXPECT_EQ(app.engine().time().frameCount, 30u);
    // Thirty steps of 1/30 don't add up to exactly 1 in binary, hence the tolerance.
    EXPECT_NEAR(app.engine().time().time, 1.0, 1e-4);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    std::remove(path.c_str());
}

// --size shapes the screenshot and its canvas; --stats reports the frames drawn on stdout at exit.
TEST(AppScreenshot, SizeAndStats) {
    const std::string path = ::testing::TempDir() + "app_sized_" + std::to_string(getpid()) + ".png";
    const char* argv[] = {"chess", "--screenshot", path.c_str(), "--seconds",
                          "0.5",   "--size",       "1920x1080",  "--stats"};
    const AppConfig cfg = AppConfig::parseArgs(8, argv);
    EXPECT_EQ(cfg.width, 1920);
    EXPECT_EQ(cfg.height, 1080);
    EXPECT_TRUE(cfg.stats);
    App app(cfg);
    EXPECT_EQ(app.engine().canvasSize(), (Vec2{1920, 1080}));
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(app.run(), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    // Half a second at the default 30 frames a second is 15 steps, yet just one frame may be
    // drawn. The time taken varies, so only its form is checked. regex_match needs the whole
    // output to fit, so any other text on stdout fails too.
    EXPECT_TRUE(std::regex_match(out, std::regex("frames 1 drawn in [0-9]+\\.[0-9] s\n"))) << out;
    SDL_Surface* png = IMG_Load(path.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 1920);
    EXPECT_EQ(png->h, 1080);
    SDL_FreeSurface(png);
    std::remove(path.c_str());

    // A missing separator, a missing width, a zero and a negative number. Both sides must stay 0
    // each time, so "x1080" may not set the height alone.
    for (const char* bad : {"1920", "x1080", "0x100", "-5x100"}) {
        const char* args[] = {"chess", "--size", bad};
        const AppConfig c = AppConfig::parseArgs(3, args);
        EXPECT_EQ(c.width, 0) << bad;
        EXPECT_EQ(c.height, 0) << bad;
    }
}

}  // namespace
