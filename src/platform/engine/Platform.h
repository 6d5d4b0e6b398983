#pragma once
// Facts about the platform the game runs on that screens need to know.
namespace engine {

// A desktop window can be quit; a web page is closed by the browser, so it offers no Quit.
#ifdef __EMSCRIPTEN__
inline constexpr bool kApplicationCanQuit = false;
#else
inline constexpr bool kApplicationCanQuit = true;
#endif

// Seconds since the page was opened, in the web build, whose page has shown the loading emblem since
// its first paint; 0 on the desktop, where the program's start is the start.
double secondsSincePageOpened();

// The parts of the window a notch, rounded corners or the system's bars may cover, as fractions of the
// window's width (left, right) and height (top, bottom). The layout keeps controls inside. All zero on
// the desktop; in a browser they are the page's env(safe-area-inset-*) (web/pre.js reads them).
struct SafeAreaInsets {
    float top = 0, right = 0, bottom = 0, left = 0;
};
SafeAreaInsets safeAreaInsets();

// The screen's short side in points (CSS pixels in a browser), which sets how large a finger's target
// is; 0 where the platform cannot tell (a desktop window).
float screenShortSidePoints();

}  // namespace engine
