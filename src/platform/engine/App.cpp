#include "platform/engine/App.h"

#include <SDL.h>
#include <SDL_image.h>
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/base/Log.h"
#include "platform/base/MainThread.h"
#include "platform/engine/CanvasRenderer.h"
#include "platform/engine/Clipboard.h"

namespace engine {

struct App::Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    Uint32 wakeEvent = 0;  // pushed by threads that post main-thread work, to end the loop's sleep
    ~Window() {
        platform::MainThread::setWakeHook({});
        SDL_SetEventFilter(nullptr, nullptr);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

// A software-rendered surface standing in for the window in headless tests.
struct App::Offscreen {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<CanvasRenderer> canvas;
    Offscreen(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
        if (renderer) canvas = std::make_unique<CanvasRenderer>(renderer);
    }
    ~Offscreen() {
        canvas.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;
    bool ok() const { return canvas != nullptr; }
    void draw(const Engine& engine, Color background) {
        const Vec2 c = engine.canvasSize();
        const float sx = float(surface->w) / c.x, sy = float(surface->h) / c.y;
        SDL_RenderSetScale(renderer, sx, sy);
        canvas->draw(engine, background, sx);
        SDL_RenderPresent(renderer);
    }
    Pixels pixels() const {
        Pixels p;
        if (!surface) return p;
        p.width = surface->w;
        p.height = surface->h;
        p.rgba.resize(std::size_t(p.width) * std::size_t(p.height) * 4);
        for (int y = 0; y < p.height; ++y)
            std::memcpy(&p.rgba[std::size_t(y) * std::size_t(p.width) * 4],
                        static_cast<const Uint8*>(surface->pixels) + std::ptrdiff_t(y) * surface->pitch,
                        std::size_t(p.width) * 4);
        return p;
    }
};

namespace {

// Runs before the renderer rescales finger positions to the canvas, which clamps a touch in a letterbox
// bar onto the canvas edge (a tap beside the board would land on its edge squares). A touch that starts
// off the canvas is dropped; its later motion and lift find no finger and are skipped as well. Trackpad
// touches (indirect devices) are not taps on the screen at all: the mouse reports their clicks.
int SDLCALL filterTouches(void* userdata, SDL_Event* ev) {
    if (ev->type != SDL_FINGERDOWN) return 1;
    const SDL_TouchDeviceType device = SDL_GetTouchDeviceType(ev->tfinger.touchId);
    if (device == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || device == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE)
        return 0;
    auto* renderer = static_cast<SDL_Renderer*>(userdata);
    int ow = 0, oh = 0, cw = 0, ch = 0;
    if (SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0) return 1;
    SDL_RenderGetLogicalSize(renderer, &cw, &ch);
    return App::touchStartsOnCanvas(ev->tfinger.x, ev->tfinger.y, ow, oh, cw, ch) ? 1 : 0;
}

// A frame longer than this is a stall (a dragged window, a debugger), not time to animate through.
constexpr double kLongestStep = 0.1;

}  // namespace

bool App::touchStartsOnCanvas(float nx, float ny, int outputWidth, int outputHeight, int canvasWidth,
                              int canvasHeight) {
    if (outputWidth <= 0 || outputHeight <= 0 || canvasWidth <= 0 || canvasHeight <= 0) return true;
    const float w = float(outputWidth), h = float(outputHeight);
    const float cw = float(canvasWidth), ch = float(canvasHeight);
    const float scale = std::min(w / cw, h / ch);
    const float left = (w - cw * scale) / 2, top = (h - ch * scale) / 2;
    const float x = nx * w, y = ny * h;
    // half a pixel of slack for the renderer's rounding of the letterbox
    return x >= left - 0.5f && x <= w - left + 0.5f && y >= top - 0.5f && y <= h - top + 0.5f;
}

void AppConfig::addOptions(OptionTable& table, AppConfig& c) {
    // A day of frames is far more than any screenshot or scripted run needs, and keeps the frame
    // count of a run well inside an int.
    constexpr double kLongestRun = 24 * 60 * 60;
    table.addFlag("--headless", "no window, no sound: --seconds of frames on a manual clock, then exit",
                  [&c] { c.mode = Mode::Headless; });
    table.add({"--screenshot", "FILE.png", "run --after seconds without a display, then save the screen",
               [&c](const std::string& value) -> OptionError {
                   const auto dot = value.size() >= 4 ? value.substr(value.size() - 4) : std::string();
                   if (value.size() <= 4 || strcasecmp(dot.c_str(), ".png") != 0)
                       return "'" + value + "' does not end in .png (the screenshot is written as a PNG)";
                   c.mode = Mode::Screenshot;
                   c.screenshotPath = value;
                   return std::nullopt;
               }});
    const auto setSeconds = [&c](double v) { c.screenshotSeconds = float(v); };
    table.addNumber("--after", "SECONDS", "how long --screenshot runs first (default 1, at most a day)", 0,
                    kLongestRun, false, setSeconds);
    table.addNumber("--seconds", "SECONDS", "how long --headless runs (the same as --after)", 0, kLongestRun,
                    false, setSeconds);
    table.addNumber("--fps", "N", "frame rate of --headless and --screenshot (default 30)", 1, 1000, true,
                    [&c](double v) { c.fps = int(v); });
    table.add({"--size", "WxH", "window or screenshot size in pixels (screenshots: 1080x1920)",
               [&c](const std::string& value) -> OptionError {
                   constexpr int kLeast = 100, kMost = 10000;
                   const std::size_t x = value.find_first_of("xX");
                   const std::optional<double> w =
                       x == std::string::npos ? std::nullopt : parseNumber(value.substr(0, x));
                   const std::optional<double> h =
                       x == std::string::npos ? std::nullopt : parseNumber(value.substr(x + 1));
                   const auto fits = [](std::optional<double> v) {
                       return v && *v >= kLeast && *v <= kMost && std::floor(*v) == *v;
                   };
                   if (!fits(w) || !fits(h))
                       return "'" + value + "' is not a size such as 1280x720 (each side from " +
                              std::to_string(kLeast) + " to " + std::to_string(kMost) + " pixels)";
                   c.width = int(*w);
                   c.height = int(*h);
                   return std::nullopt;
               }});
    table.addFlag("--stats", "at exit, print the frames drawn and the time taken", [&c] { c.stats = true; });
    table.addFlag("--help", "print these options and exit", [&c] { c.help = true; });
}

AppConfig AppConfig::parseArgs(int argc, const char* const* argv, std::string* error) {
    AppConfig c;
    OptionTable table;
    addOptions(table, c);
    if (OptionError e = table.parse(argc, argv); e && error) *error = *e;
    return c;
}

namespace {

volatile std::sig_atomic_t gSignalled = 0;

extern "C" void onQuitSignal(int) {
    gSignalled = 1;
}

}  // namespace

void App::quitOnSignals() {
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool App::stopRequested() {
    if (gSignalled) _engine->quit();
    return _engine->quitRequested();
}

void App::failWindow(const std::string& why) {
    _windowError = "cannot open a window: " + why + "; --headless or --screenshot FILE.png run without one";
    _renderer.reset();
    _window.reset();
}

App::App(AppConfig config) : _config(std::move(config)), _engine(std::make_unique<Engine>()) {
    if (_config.mode != AppConfig::Mode::Window) {
        if (_config.width > 0 && _config.height > 0) setOutputSize(_config.width, _config.height);
        return;
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers arrive once, as finger events
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        failWindow(std::string("no display (") + SDL_GetError() + ")");
        return;
    }
    _window = std::make_unique<Window>();
    // Without a display SDL falls back to drivers that draw nowhere; a window there would run unseen
    // for ever. Only someone who asked for them by name (tests do) gets them.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && *asked)) {
        failWindow(std::string("no display (SDL picked its '") + driver + "' video driver)");
        return;
    }
    // Unless a size is given, start as tall as the screen allows, in the portrait reference shape.
    SDL_Rect usable{0, 0, 720, 1280};
    SDL_GetDisplayUsableBounds(0, &usable);
    int h = std::max(480, int(float(usable.h) * 0.9f));
    int w = int(float(h) * Engine::kCanvasWidth / Engine::kCanvasHeight);
    if (w > usable.w && usable.w > 0) {
        w = usable.w;
        h = int(float(w) * Engine::kCanvasHeight / Engine::kCanvasWidth);
    }
    if (_config.width > 0 && _config.height > 0) {
        w = _config.width;
        h = _config.height;
    }
    _window->window = SDL_CreateWindow(_config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       w, h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window->window) {
        failWindow(SDL_GetError());
        return;
    }
    _window->renderer =
        SDL_CreateRenderer(_window->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
#ifdef __EMSCRIPTEN__
    if (!_window->renderer) {
        // No WebGL: SDL's software renderer draws a picture of the page's size in CSS pixels, which a
        // high-DPI canvas (of device pixels) would show in its top-left corner only. A canvas of CSS
        // pixels is stretched over the whole page instead, where the taps land.
        SDL_DestroyWindow(_window->window);
        _window->window = SDL_CreateWindow(_config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                           SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE);
        if (!_window->window) {
            failWindow(SDL_GetError());
            return;
        }
    }
#endif
    if (!_window->renderer)
        _window->renderer = SDL_CreateRenderer(_window->window, -1, SDL_RENDERER_SOFTWARE);
    if (!_window->renderer) {
        failWindow(std::string("no renderer (") + SDL_GetError() + ")");
        return;
    }
    _renderer = std::make_unique<CanvasRenderer>(_window->renderer);
    windowResized();
    SDL_SetEventFilter(filterTouches, _window->renderer);
    _window->wakeEvent = SDL_RegisterEvents(1);
    if (_window->wakeEvent != Uint32(-1)) {
        const Uint32 type = _window->wakeEvent;
        platform::MainThread::setWakeHook([type] {
            SDL_Event e{};
            e.type = type;
            SDL_PushEvent(&e);  // thread-safe; it only has to end SDL_WaitEventTimeout
        });
    }
    // Text input (and with it a phone's on-screen keyboard) is on only while a field is being edited.
    SDL_StopTextInput();
    Clipboard::useSystemClipboard(true);
}

App::~App() {
    Clipboard::useSystemClipboard(false);
    // Objects go first (their OnDestroy may still use the engine), then the renderer and the window.
    _engine.reset();
    _screen.reset();
    _renderer.reset();
    _window.reset();
}

int App::run() {
    const auto started = std::chrono::steady_clock::now();
    int code = 0;
    switch (_config.mode) {
        case AppConfig::Mode::Window:
            code = runWindow();
            break;
        case AppConfig::Mode::Screenshot: {
            const float dt = 1.f / float(std::max(_config.fps, 1));
            // counted as stepFor counts them, so 1 s at 30 fps is exactly 30 frames
            const int frames =
                int(std::ceil(_config.screenshotSeconds * float(std::max(_config.fps, 1)) - 1e-4f));
            code = 0;
            for (int i = 0; i < frames && code == 0; ++i) {
                if (gSignalled) code = 1;
                else step(dt);
            }
            if (code == 0) code = saveScreenshot(_config.screenshotPath) ? 0 : 1;
            break;
        }
        case AppConfig::Mode::Headless: {
            const float dt = 1.f / float(_config.fps);
            for (float t = 0; t < _config.screenshotSeconds && !stopRequested(); t += dt) step(dt);
            break;
        }
    }
    if (_config.stats) {
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("frames %llu drawn in %.1f s\n", _engine->framesDrawn() + _pictures, s);
        std::fflush(stdout);
    }
    return code;
}

bool App::windowFrame(double idleSeconds) {
    pumpSdlEvents();
    if (stopRequested()) return false;
    // Nothing moves and no wake-up is due: no frame, no picture.
    if (!_engine->frameDue() && _engine->nextWakeUp() - _engine->time().unscaledTime - idleSeconds > 0)
        return false;
    _engine->runFrame(float(idleSeconds), [this] { drawWindow(); });
    return true;
}

int App::runWindow() {
    if (!_window) return 1;
#ifdef __EMSCRIPTEN__
    return runBrowser();
#endif
    const double freq = double(SDL_GetPerformanceFrequency());
    const auto since = [freq](Uint64 from) { return double(SDL_GetPerformanceCounter() - from) / freq; };
    // Without vsync (the software renderer, a virtual display) presenting returns at once and the loop
    // would spin a core: frames are held to the refresh rate of the display the window is on now.
    const auto shortestFrame = [this] {
        SDL_DisplayMode display{};
        const int index = std::max(0, SDL_GetWindowDisplayIndex(_window->window));
        const bool known = SDL_GetCurrentDisplayMode(index, &display) == 0 && display.refresh_rate > 0;
        return 1.0 / (known ? display.refresh_rate : 60);
    };
    Uint64 last = SDL_GetPerformanceCounter();
    double longestStep = kLongestStep;
    while (!stopRequested()) {
        pumpSdlEvents();
        if (stopRequested()) break;
        if (!_engine->frameDue()) {
            // Nothing moves: sleep until an event (input, the window, a worker's post) or the next
            // wake-up. Time slept on purpose is real time for the next frame (a clock shown to the
            // second must not lose it), up to the planned wake-up.
            const double idle = since(last);
            const double wait = _engine->nextWakeUp() - _engine->time().unscaledTime - idle;
            if (wait > 0) {
                // A signal cannot end the wait (its handler may only set a flag), so the loop looks
                // at the flag a few times a second; waking to look draws nothing.
                constexpr double kSignalCheckMs = 250;
                SDL_WaitEventTimeout(nullptr, int(std::min(std::ceil(wait * 1000), kSignalCheckMs)));
                longestStep = std::max(longestStep, idle + wait + kLongestStep);
                continue;
            }
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = float(std::min(double(now - last) / freq, longestStep));
        last = now;
        longestStep = kLongestStep;
        _engine->runFrame(dt, [this] { drawWindow(); });
        if (!_engine->frameDue()) continue;
        if (const double spent = since(now), least = shortestFrame(); spent < least)
            SDL_Delay(Uint32((least - spent) * 1000));
    }
    return 0;
}

Vec2 App::canvasToWindowFraction(Vec2 p) const {
    int ow = 0, oh = 0;
    if (!_window || SDL_GetRendererOutputSize(_window->renderer, &ow, &oh) != 0 || ow <= 0 || oh <= 0)
        return {p.x / Engine::kCanvasWidth, p.y / Engine::kCanvasHeight};
    // The renderer's logical size: a viewport (in canvas units) scaled to output pixels.
    SDL_Rect viewport{};
    float sx = 1, sy = 1;
    SDL_RenderGetViewport(_window->renderer, &viewport);
    SDL_RenderGetScale(_window->renderer, &sx, &sy);
    return {(float(viewport.x) + p.x) * sx / float(ow), (float(viewport.y) + p.y) * sy / float(oh)};
}

void App::drawWindow() {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(_window->renderer, &ow, &oh);
    const Vec2 canvas = _engine->canvasSize();
    _renderer->draw(*_engine, _config.background, std::min(float(ow) / canvas.x, float(oh) / canvas.y));
    SDL_RenderPresent(_window->renderer);
}

void App::windowResized() {
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(_window->renderer, &ow, &oh) != 0 || ow <= 0 || oh <= 0) return;
    _outputWidth = ow;
    _outputHeight = oh;
    _engine->setOutputSize(float(ow), float(oh));
    const Vec2 canvas = _engine->canvasSize();
    SDL_RenderSetLogicalSize(_window->renderer, int(canvas.x), int(canvas.y));
    _engine->markDirty();
}

std::pair<float, float> App::windowToCanvas(float nx, float ny) const {
    // With a logical size set, SDL's renderer has already turned finger positions into fractions of the
    // canvas (as it turns mouse positions into canvas pixels).
    const Vec2 canvas = _engine->canvasSize();
    return {nx * canvas.x, ny * canvas.y};
}

void App::pumpSdlEvents() {
    const bool editing = InputField::focusedCount() > 0;
    if (editing != (SDL_IsTextInputActive() == SDL_TRUE))
        editing ? SDL_StartTextInput() : SDL_StopTextInput();
    Input& in = _engine->input();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                _engine->quit();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                in.queue({ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown
                                                         : InputEvent::Type::PointerUp,
                          {float(ev.button.x), float(ev.button.y)},
                          0,
                          0,
                          {}});
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
                in.queue({InputEvent::Type::PointerMove, {float(ev.motion.x), float(ev.motion.y)}, 0, 0, {}});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                auto [x, y] = windowToCanvas(ev.tfinger.x, ev.tfinger.y);
                auto it = _fingers.find(ev.tfinger.fingerId);
                if (it == _fingers.end()) {
                    if (ev.type != SDL_FINGERDOWN) break;
                    int id = 1;
                    while (std::any_of(_fingers.begin(), _fingers.end(),
                                       [id](const auto& f) { return f.second == id; }))
                        ++id;
                    it = _fingers.emplace(ev.tfinger.fingerId, id).first;
                }
                const int id = it->second;
                const auto type = ev.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
                                  : ev.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                                            : InputEvent::Type::PointerMove;
                if (ev.type == SDL_FINGERUP) _fingers.erase(it);
                in.queue({type, {x, y}, id, 0, {}});
                break;
            }
            case SDL_KEYDOWN:
                if (!ev.key.repeat) in.queue({InputEvent::Type::KeyDown, {}, 0, int(ev.key.keysym.sym), {}});
                break;
            case SDL_KEYUP:
                in.queue({InputEvent::Type::KeyUp, {}, 0, int(ev.key.keysym.sym), {}});
                break;
            case SDL_TEXTINPUT:
                in.queue({InputEvent::Type::TextInput, {}, 0, 0, ev.text.text});
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    windowResized();
                else if (ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
                         ev.window.event == SDL_WINDOWEVENT_RESTORED)
                    _engine->markDirty();  // what the window showed may be gone
                break;
            default:
                break;  // the wake-up event among them: the posted work makes the frame due
        }
    }
}

void App::step(float seconds) {
    if (_screen)
        _engine->runFrame(seconds, [this] { _screen->draw(*_engine, _config.background); });
    else
        _engine->runFrame(seconds);
}

void App::setOutputSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (_window) {
        // in window points; the drawable may be larger on a high-DPI screen, of the same shape
        SDL_SetWindowSize(_window->window, width, height);
        windowResized();
        return;
    }
    _outputWidth = width;
    _outputHeight = height;
    _engine->setOutputSize(float(width), float(height));
    if (_screen) keepScreen(true);
}

void App::keepScreen(bool on) {
    _screen.reset();
    if (!on || _window) return;
    _screen = std::make_unique<Offscreen>(_outputWidth, _outputHeight);
    if (!_screen->ok()) {
        platform::Log::debug(std::string("Headless screen not made: ") + SDL_GetError());
        _screen.reset();
        return;
    }
    _engine->markDirty();  // a new screen starts empty
}

Pixels App::screenPixels() const {
    return _screen ? _screen->pixels() : Pixels{};
}

Pixels App::renderPixels() {
    Offscreen fresh(_outputWidth, _outputHeight);
    if (!fresh.ok()) return {};
    fresh.draw(*_engine, _config.background);
    return fresh.pixels();
}

void App::stepFor(float seconds, int fps) {
    const float dt = 1.f / float(std::max(fps, 1));
    // count frames rather than adding floats, so 1 s at 30 fps is exactly 30 frames
    const int frames = int(std::ceil(seconds * float(std::max(fps, 1)) - 1e-4f));
    for (int i = 0; i < frames; ++i) step(dt);
}

bool App::stepUntil(const std::function<bool()>& pred, float timeoutSeconds, int fps) {
    const float dt = 1.f / float(std::max(fps, 1));
    const int frames = int(std::ceil(timeoutSeconds * float(std::max(fps, 1))));
    for (int i = 0; i < frames; ++i) {
        if (pred()) return true;
        step(dt);
    }
    return pred();
}

bool App::saveScreenshot(const std::string& path) {
    Offscreen shot(_outputWidth, _outputHeight);
    if (!shot.ok()) return false;
    shot.draw(*_engine, _config.background);
    ++_pictures;
    const bool ok = IMG_SavePNG(shot.surface, path.c_str()) == 0;
    if (!ok) platform::Log::debug(std::string("Screenshot not saved: ") + IMG_GetError());
    return ok;
}

GameObject* App::find(const std::string& path) const {
    const std::size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    const auto search = [&](const Scene& s) -> GameObject* {
        for (const auto& r : s.roots()) {
            if (r->name() != first || r->isDestroyPending()) continue;
            if (slash == std::string::npos) return r.get();
            if (GameObject* g = r->find(path.substr(slash + 1))) return g;
        }
        return nullptr;
    };
    for (const auto& s : _engine->scenes().scenes())
        if (GameObject* g = search(*s)) return g;
    return search(_engine->scenes().persistentScene());
}

Vec2 App::screenCenter(const GameObject* object) const {
    return object ? object->transform.screenCenter() : Vec2{};
}

void App::pointerDown(Vec2 p, int id) {
    _engine->input().queue({InputEvent::Type::PointerDown, p, id, 0, {}});
}
void App::pointerUp(Vec2 p, int id) {
    _engine->input().queue({InputEvent::Type::PointerUp, p, id, 0, {}});
}
void App::pointerMove(Vec2 p, int id) {
    _engine->input().queue({InputEvent::Type::PointerMove, p, id, 0, {}});
}

void App::tapAt(Vec2 p, float frameSeconds) {
    pointerDown(p);
    pointerUp(p);
    step(frameSeconds);
}

bool App::tap(const GameObject* object, float frameSeconds) {
    if (!object) return false;
    const Vec2 p = screenCenter(object);
    bool inside = false;
    for (const GameObject* o = _engine->eventSystem().raycast(p); o; o = o->parent())
        if (o == object) inside = true;
    tapAt(p, frameSeconds);
    return inside;
}

bool App::tap(const std::string& path, float frameSeconds) {
    return tap(find(path), frameSeconds);
}

void App::pressKey(int key) {
    _engine->input().queue({InputEvent::Type::KeyDown, {}, 0, key, {}});
    _engine->input().queue({InputEvent::Type::KeyUp, {}, 0, key, {}});
}

void App::typeText(const std::string& utf8) {
    _engine->input().queue({InputEvent::Type::TextInput, {}, 0, 0, utf8});
}

}  // namespace engine
