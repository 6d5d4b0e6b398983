// The page's calls into the game (web/pre.js wraps them as window.chessTest and the back gesture).
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "ai/agent/AIAgent.h"
#include "game/TestBridge.h"
#include "platform/base/Log.h"
#include "platform/base/MainThread.h"
#include "platform/engine/App.h"
#include "platform/engine/Event.h"
#include "platform/engine/Platform.h"
#include "rules/RulesFen.h"
#include "shell/ui/overlays/ToastManager.h"

namespace game {
namespace {

engine::App* g_app = nullptr;
std::string g_reply;   // the last answer, alive until the next call
double g_started = 0;  // ms, when the page's game started
bool g_toldRefusal = false;

const char* answer(const std::function<std::string()>& make) {
    try {
        g_reply = g_app ? make() : std::string("null");
    } catch (const std::exception& ex) {
        platform::Log::debug(std::string("test interface: ") + ex.what());
        g_reply = "null";
    }
    return g_reply.c_str();
}

}  // namespace

// The browser's callbacks come between frames: the toast is built by the next frame, as any other is.
void toastInFrame(const std::string& text) {
    platform::MainThread::post([text] { ToastManager::Instance().ShowToast(text); });
}

void attachPageBridge(engine::App& app) {
    g_app = &app;
    g_started = emscripten_get_now();
}

std::string stats() {
    const double seconds = (emscripten_get_now() - g_started) / 1000.0;
    char text[96];
    std::snprintf(text, sizeof text, "{\"frames\": %llu, \"seconds\": %.3f}", g_app->engine().framesDrawn(),
                  seconds);
    return text;
}

}  // namespace game

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* chess_test_state() {
    return game::answer([] { return game::TestBridge(*game::g_app).state(); });
}

EMSCRIPTEN_KEEPALIVE const char* chess_test_point(const char* name) {
    const std::string n = name ? name : "";
    return game::answer([&] { return game::TestBridge(*game::g_app).point(n); });
}

// The browser's back gesture: the back key, seen by the next frame.
EMSCRIPTEN_KEEPALIVE void chess_back() {
    if (game::g_app) game::g_app->pressBack();
}

// The browser refused to store the data folder (storage full, private mode): the player hears of it
// once, as on the desktop when a write fails, until a copy goes through again.
EMSCRIPTEN_KEEPALIVE void chess_storage_refused(const char* reason) {
    try {
        const std::string text = std::string("Your game cannot be saved: ") + (reason ? reason : "refused");
        platform::Log::debug(text);
        if (!game::g_toldRefusal) game::toastInFrame(text);
        game::g_toldRefusal = true;
    } catch (...) {
        platform::Log::debug("cannot show the storage toast");
    }
}

// A word from the page to the player (that the games are not saved in this browser, say).
EMSCRIPTEN_KEEPALIVE void chess_toast(const char* text) {
    try {
        if (text && *text) game::toastInFrame(text);
    } catch (...) {
        platform::Log::debug("cannot show the page's toast");
    }
}

// {"top", "right", "bottom", "left"}: the safe area's insets the game reads, as fractions of the page.
EMSCRIPTEN_KEEPALIVE const char* chess_test_safe_area() {
    return game::answer([] {
        const engine::SafeAreaInsets a = engine::safeAreaInsets();
        char text[160];
        std::snprintf(text, sizeof text, "{\"top\": %.4f, \"right\": %.4f, \"bottom\": %.4f, \"left\": %.4f}",
                      double(a.top), double(a.right), double(a.bottom), double(a.left));
        return std::string(text);
    });
}

EMSCRIPTEN_KEEPALIVE void chess_storage_stored() {
    game::g_toldRefusal = false;
}

// The text a tap ending at (x, y), fractions of the page's canvas, copies; empty when it copies nothing.
EMSCRIPTEN_KEEPALIVE const char* chess_copy_text_at(double x, double y) {
    const char* text = game::answer([&] {
        const engine::Vec2 size = game::g_app->engine().canvasSize();
        const engine::Vec2 a = game::g_app->canvasToWindowFraction({0, 0});
        const engine::Vec2 b = game::g_app->canvasToWindowFraction(size);
        if (b.x <= a.x || b.y <= a.y) return std::string();
        const engine::Vec2 p{float((x - a.x) / (b.x - a.x)) * size.x, float((y - a.y) / (b.y - a.y)) * size.y};
        return game::TestBridge(*game::g_app).copyTextAt(p).value_or(std::string());
    });
    return std::strcmp(text, "null") == 0 ? "" : text;
}

// {"frames", "seconds"}: frames drawn since the game started, and over how long.
EMSCRIPTEN_KEEPALIVE const char* chess_test_stats() {
    return game::answer([] { return game::stats(); });
}

// {"width", "height"}: the game's canvas in units, and {"left", "top", "right", "bottom"}: where its
// corners are shown, as fractions of the page's canvas (0, 0, 1, 1 when nothing is letterboxed).
EMSCRIPTEN_KEEPALIVE const char* chess_test_canvas() {
    return game::answer([] {
        const engine::Vec2 size = game::g_app->engine().canvasSize();
        const engine::Vec2 a = game::g_app->canvasToWindowFraction({0, 0});
        const engine::Vec2 b = game::g_app->canvasToWindowFraction(size);
        char text[200];
        std::snprintf(text, sizeof text,
                      "{\"width\": %.0f, \"height\": %.0f, \"left\": %.4f, \"top\": %.4f, \"right\": %.4f, "
                      "\"bottom\": %.4f}",
                      double(size.x), double(size.y), double(a.x), double(a.y), double(b.x), double(b.y));
        return std::string(text);
    });
}

// Leaving the page: with --stats (the page's "?stats"), the same line the desktop prints at exit.
EMSCRIPTEN_KEEPALIVE void chess_page_hidden() {
    if (!game::g_app || !game::g_app->config().stats) return;
    const double seconds = (emscripten_get_now() - game::g_started) / 1000.0;
    std::printf("frames %llu drawn in %.1f s\n", game::g_app->engine().framesDrawn(), seconds);
    std::fflush(stdout);
}

// Milliseconds the computer of `level` (0 easy .. 3 expert) takes to choose a move in the position,
// book off: the search alone, from Solve to its answer, with no frame in between. -1 for a FEN that
// does not read.
EMSCRIPTEN_KEEPALIVE double chess_test_search(const char* fen, int level) {
    try {
        auto board = readFen(fen ? fen : "", false).board;
        if (!board) return -1;
        AIAgent agent(std::clamp(level, 0, 3));
        agent.setBookEnabled(false);
        bool answered = false;
        const double start = emscripten_get_now();
        agent.Solve(*board, [&answered](const ktMovePtr&) { answered = true; });
        platform::MainThread::drainUntil([&] { return answered || !agent.isSolving(); });
        return emscripten_get_now() - start;
    } catch (const std::exception& ex) {
        platform::Log::debug(std::string("search timing: ") + ex.what());
        return -1;
    }
}
}
