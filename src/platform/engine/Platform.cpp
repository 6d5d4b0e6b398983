/*
 * Answers the platform queries by calling small JavaScript functions in the Emscripten build;
 * other builds return zeros.
 */
#include "platform/engine/Platform.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page keeps the insets in CSS pixels (Module.chessSafeArea) and knows its own size.
EM_JS(double, chess_safe_area_inset, (int edge), {
    var a = Module.chessSafeArea;
    if (!a) return 0;
    var size = edge === 0 || edge === 2 ? window.innerHeight : window.innerWidth;
    var px = [a.top, a.right, a.bottom, a.left][edge] || 0;
    return size > 0 ? Math.max(0, Math.min(0.5, px / size)) : 0;
});

EM_JS(double, chess_short_side_points, (), { return Math.min(window.innerWidth, window.innerHeight) || 0; });
#endif

namespace engine {

double secondsSincePageOpened() {
#ifdef __EMSCRIPTEN__
    return emscripten_get_now() / 1000.0;  // performance.now(): from the navigation
#else
    return 0;
#endif
}

SafeAreaInsets safeAreaInsets() {
#ifdef __EMSCRIPTEN__
    // Edge numbers 0 to 3 mean top, right, bottom, left, the order of both the page function's
    // array and the fields filled here. Each fraction is capped at one half; 40 pixels at the top
    // of an 800 pixel high window give 0.05.
    return {float(chess_safe_area_inset(0)), float(chess_safe_area_inset(1)), float(chess_safe_area_inset(2)),
            float(chess_safe_area_inset(3))};
#else
    return {};
#endif
}

float screenShortSidePoints() {
#ifdef __EMSCRIPTEN__
    return float(chess_short_side_points());
#else
    return 0;
#endif
}

}  // namespace engine
