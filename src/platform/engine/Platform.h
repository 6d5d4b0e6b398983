#pragma once
// Facts about the platform the game runs on that screens need to know.
namespace engine {

// A desktop window can be quit; a web page is closed by the browser, so it offers no Quit.
#ifdef __EMSCRIPTEN__
inline constexpr bool kApplicationCanQuit = false;
#else
inline constexpr bool kApplicationCanQuit = true;
#endif

}  // namespace engine
