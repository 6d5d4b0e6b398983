// The page's calls into the game (web/pre.js wraps them as window.chessTest and the back gesture).
#include <emscripten.h>

#include <exception>
#include <memory>
#include <string>

#include "game/TestBridge.h"
#include "platform/base/Log.h"
#include "platform/engine/App.h"
#include "platform/engine/Event.h"
#include "shell/ui/overlays/ToastManager.h"

namespace game {
namespace {

engine::App* g_app = nullptr;
std::string g_reply;  // the last answer, alive until the next call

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

void attachPageBridge(engine::App& app) {
    g_app = &app;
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

// The browser refused to store the data folder (storage full, private mode).
EMSCRIPTEN_KEEPALIVE void chess_storage_refused(const char* reason) {
    try {
        const std::string text = std::string("cannot write the saved data: ") + (reason ? reason : "refused");
        platform::Log::debug(text);
        ToastManager::Instance().ShowToast(text);
    } catch (...) {
        platform::Log::debug("cannot show the storage toast");
    }
}
}
