// The web page's frame loop: the browser calls one frame per display refresh. The page is closed, never
// quit, so a quit request does not end the loop. With nothing to draw and nothing due, the loop stops
// asking for refreshes and the sound stops; input, a posted completion or the next wake-up starts both
// again.
#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/base/Log.h"
#include "platform/base/MainThread.h"
#include "platform/engine/App.h"
#include "platform/engine/Engine.h"

namespace engine {
namespace {

bool gAsleep = false;
int gTimer = 0;
double gLast = 0;

// The page's audio context, while no sound plays; it runs again when the loop wakes.
EM_JS(void, chess_audio_sleep, (int sleep), {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    chessAudioAsleep = !!sleep;
    if (!ctx || ctx.state === 'closed') return;
    if (sleep && ctx.state === 'running') ctx.suspend();
    if (!sleep && ctx.state !== 'running') ctx.resume();
});

void wake() {
    if (!gAsleep) return;
    gAsleep = false;
    if (gTimer) emscripten_clear_timeout(gTimer);
    gTimer = 0;
    chess_audio_sleep(0);
    emscripten_resume_main_loop();
}

}  // namespace

int App::runBrowser() {
    gLast = emscripten_get_now();
    // Work posted from the page's callbacks (storage, clipboard, the computer's search) is run by a frame.
    platform::MainThread::setWakeHook([] { wake(); });
    emscripten_set_main_loop_arg(
        [](void* arg) {
            App& app = *static_cast<App*>(arg);
            const double now = emscripten_get_now();
            // A tab in the background gets no frames: coming back must not be one giant step. Idle
            // time the loop chose (nothing due) is still real time for the clock shown to the second.
            const double idle = std::min((now - gLast) / 1000.0, 1.1);
            try {
                if (app.windowFrame(idle)) {
                    gLast = now;
                    return;
                }
            } catch (const std::exception& ex) {
                platform::Log::debug(std::string("frame failed: ") + ex.what());
                gLast = now;
                return;
            } catch (...) {
                platform::Log::debug("frame failed");
                gLast = now;
                return;
            }
            // Nothing due: sleep until an event (the page calls chess_wake) or the next wake-up.
            const double wait = app._engine->nextWakeUp() - app._engine->time().unscaledTime - idle;
            if (!(wait > 0) || platform::MainThread::pending() != 0) return;
            gAsleep = true;
            emscripten_pause_main_loop();
            if (std::isfinite(wait))
                gTimer = emscripten_set_timeout(
                    [](void*) {
                        gTimer = 0;
                        wake();
                    },
                    wait * 1000.0, nullptr);
            const auto sources = findObjectsOfType<AudioSource>();
            if (std::none_of(sources.begin(), sources.end(), [](const AudioSource* a) { return a->isPlaying(); }))
                chess_audio_sleep(1);
        },
        this, 0, 1);
    return 0;
}

}  // namespace engine

// Input, a resize or the page coming back: the next refresh runs a frame.
extern "C" EMSCRIPTEN_KEEPALIVE void chess_wake() {
    engine::wake();
}
