#include "platform/engine/Clipboard.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {

std::string gLast;
bool gSystem = false;

#ifdef __EMSCRIPTEN__
// The browser's clipboard, through the page's runtime (web/pre.js): 1 when the text was handed over.
EM_JS(int, chess_browser_clipboard_write, (const char* utf8),
      { return Module.chessClipboardWrite ? Module.chessClipboardWrite(UTF8ToString(utf8)) : 0; });
#endif

}  // namespace

std::string Clipboard::setText(const std::string& text) {
    gLast = text;
    if (!gSystem) return {};
#ifdef __EMSCRIPTEN__
    // SDL's own clipboard stays inside the page here.
    if (!chess_browser_clipboard_write(text.c_str())) return "the browser has no clipboard for this page";
#else
    if (SDL_SetClipboardText(text.c_str()) != 0) return SDL_GetError();
#endif
    return {};
}

const std::string& Clipboard::lastText() {
    return gLast;
}

void Clipboard::useSystemClipboard(bool on) {
    gSystem = on;
}

void Clipboard::clear() {
    gLast.clear();
}

}  // namespace engine
