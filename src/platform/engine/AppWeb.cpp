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
            // a tab in the background gets no frames: coming back must not be one giant step
            const float dt = std::min(float((now - last) / 1000.0), 0.1f);
            last = now;
            try {
                static_cast<App*>(arg)->windowFrame(dt);
            } catch (const std::exception& ex) {
                platform::Log::debug(std::string("frame failed: ") + ex.what());
            } catch (...) {
                platform::Log::debug("frame failed");
            }
        },
        this, 0, 1);
    return 0;
}

}  // namespace engine
