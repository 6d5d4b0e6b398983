// The web page's frame loop: the browser calls one frame per display refresh. The page is closed, never
// quit, so a quit request does not end the loop.
#include <emscripten.h>

#include <algorithm>
#include <exception>

#include "platform/base/Log.h"
#include "platform/engine/App.h"

namespace engine {

int App::runBrowser() {
    static double last = emscripten_get_now();
    emscripten_set_main_loop_arg(
        [](void* arg) {
            const double now = emscripten_get_now();
            // A tab in the background gets no frames: coming back must not be one giant step. Idle
            // time the loop chose (nothing due) is still real time for the clock shown to the second.
            const double idle = std::min((now - last) / 1000.0, 1.1);
            try {
                if (static_cast<App*>(arg)->windowFrame(idle)) last = now;
            } catch (const std::exception& ex) {
                platform::Log::debug(std::string("frame failed: ") + ex.what());
                last = now;
            } catch (...) {
                platform::Log::debug("frame failed");
                last = now;
            }
        },
        this, 0, 1);
    return 0;
}

}  // namespace engine
