#pragma once
// The application around the Engine, in one of three modes:
//   Window     an SDL window (resizable, high-DPI aware) filled by the canvas, which takes the window's
//              shape (Engine::setOutputSize) and follows its resizes; run() loops until the window
//              closes or Engine::quit() is called, drawing only frames that show a change and sleeping
//              while nothing is due (until input, a post to the main thread or the next wake-up);
//   Headless   no window, no audio device; a manual clock: step(seconds) runs one frame;
//   Screenshot headless frames at `fps` for `seconds`, then the canvas is drawn by the software
//              renderer and saved as a PNG of the output size (works without a display).
// addOptions puts the app's own command-line rows in a table (--headless, --screenshot FILE.png,
// --after/--seconds SECONDS, --fps N, --size WxH, --stats, --help); the program adds its own and parses once.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Options.h"

namespace engine {

class CanvasRenderer;

// An image read back from a renderer: width x height pixels, R, G, B, A bytes each.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    bool operator==(const Pixels&) const = default;
};

struct AppConfig {
    enum class Mode { Window, Headless, Screenshot };
    Mode mode = Mode::Window;
    std::string title = "Chess";
    std::string screenshotPath = "screenshot.png";
    float screenshotSeconds = 1;
    int fps = 30;
    // Window or screenshot size in pixels; 0 x 0 keeps the default (a screenshot is 1080 x 1920).
    int width = 0;
    int height = 0;
    // At exit, print how many frames were drawn and over how long.
    bool stats = false;
    // --help was given: the program prints its option table and exits.
    bool help = false;
    Color background = Color::black();

    // The app's rows, writing into `config` (which must outlive the table's parse).
    static void addOptions(OptionTable& table, AppConfig& config);
    // The app's rows alone; on a refused option `error` (when given) gets the message and the options
    // after it are not read.
    static AppConfig parseArgs(int argc, const char* const* argv, std::string* error = nullptr);
};

class App {
  public:
    explicit App(AppConfig config = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Why window mode has no window (no display, or SDL refused one), naming the cause and the modes
    // that run without one; empty when the window is open or in the other modes.
    const std::string& windowError() const { return _windowError; }

    // From now on SIGINT and SIGTERM end run() as Engine::quit() does (the handler only sets a flag the
    // frame loops read); a screenshot run they interrupt saves nothing and returns 1.
    static void quitOnSignals();

    Engine& engine() { return *_engine; }
    const AppConfig& config() const { return _config; }

    // Window: the main loop; Screenshot: the timed run and the PNG; Headless: runs frames on the manual
    // clock until quit is requested or screenshotSeconds pass. Returns the process exit code.
    int run();

    // Headless / screenshot driving (also usable between window frames in tests).
    void step(float seconds);
    // Frames of 1/fps until `seconds` have passed.
    void stepFor(float seconds, int fps = 60);
    // Frames of 1/fps until pred() holds (checked before each frame); false on timeout.
    bool stepUntil(const std::function<bool()>& pred, float timeoutSeconds = 10, int fps = 60);
    // Draws the current tree with the software renderer at the output size and writes a PNG; false
    // on failure.
    bool saveScreenshot(const std::string& path);

    // The output in pixels: the window's drawable size, else the headless and screenshot size
    // (AppConfig width x height, 1080 x 1920 unless given). Setting it resizes the window, or the
    // headless screen, and sizes the canvas at once, as turning a phone does.
    void setOutputSize(int width, int height);
    // Headless: keep a screen of the output size that each frame showing a change draws into, as the
    // window does; screenPixels() reads it. renderPixels() draws the tree afresh (a full redraw).
    void keepScreen(bool on = true);
    Pixels screenPixels() const;
    Pixels renderPixels();

    // Test helpers: objects by path "Root/Child/Leaf" from the roots of every loaded scene (the
    // persistent scene included), their screen centres, and input through the real hit-testing path.
    GameObject* find(const std::string& path) const;
    Vec2 screenCenter(const GameObject* object) const;
    void pointerDown(Vec2 screenPoint, int pointerId = 1);
    void pointerUp(Vec2 screenPoint, int pointerId = 1);
    void pointerMove(Vec2 screenPoint, int pointerId = 1);
    // Down and up at the point, applied by the next frame; tap() steps that one frame.
    void tapAt(Vec2 screenPoint, float frameSeconds = 1.f / 60);
    bool tap(const GameObject* object, float frameSeconds = 1.f / 60);  // false when it is not hit there
    bool tap(const std::string& path, float frameSeconds = 1.f / 60);
    void pressKey(int key);  // down and up, seen as went-down by the next frame
    void pressBack() { pressKey(kKeyEscape); }
    void typeText(const std::string& utf8);

    // Whether a touch at window fractions (nx, ny) lies on a canvas of canvasW x canvasH units shown in
    // an output of that size; the canvas takes the window's shape, but rounding can leave a bar of a
    // pixel, and window mode ignores touches that start in it.
    static bool touchStartsOnCanvas(float nx, float ny, int outputWidth, int outputHeight, int canvasWidth,
                                    int canvasHeight);

    // Where a canvas point is shown, as fractions (0..1) of the window's width and height.
    Vec2 canvasToWindowFraction(Vec2 canvasPoint) const;

  private:
    int runWindow();
    // Engine::quit() requested, or a signal came (which requests it).
    bool stopRequested();
    void failWindow(const std::string& why);
    // The web page's frame: events, then a frame (and its picture) only when something is due after
    // idleSeconds since the last one; false when none ran.
    bool windowFrame(double idleSeconds);
    int runBrowser();            // the web page's loop: one frame per browser refresh (AppWeb.cpp)
    void pumpSdlEvents();
    void windowResized();
    void drawWindow();
    std::pair<float, float> windowToCanvas(float x, float y) const;

    AppConfig _config;
    std::unique_ptr<Engine> _engine;
    std::unique_ptr<CanvasRenderer> _renderer;
    struct Window;
    std::unique_ptr<Window> _window;
    struct Offscreen;
    std::unique_ptr<Offscreen> _screen;  // keepScreen
    std::map<long long, int> _fingers;   // SDL finger id -> pointer id
    std::string _windowError;
    int _outputWidth = int(Engine::kCanvasWidth);
    int _outputHeight = int(Engine::kCanvasHeight);
    unsigned long long _pictures = 0;  // drawn outside the frames: screenshots
};

}  // namespace engine
