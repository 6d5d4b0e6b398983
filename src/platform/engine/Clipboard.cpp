#include "platform/engine/Clipboard.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <map>

#include "platform/base/MainThread.h"
#endif

namespace engine {

namespace {

std::string gLast;
bool gSystem = false;

#ifdef __EMSCRIPTEN__
// Writes waiting for the browser's answer, by the number the page's runtime was given.
std::map<int, Clipboard::Done>& waiting() {
    static std::map<int, Clipboard::Done> w;
    return w;
}

// The browser's clipboard, through the page's runtime (web/pre.js), which answers through
// chess_clipboard_settled(id, refusal). A tap on a Copy control has already written the same text from
// inside the browser's event (WebKit allows it only there): the page then answers for that write.
EM_JS(void, chess_browser_clipboard_write, (int id, const char* utf8), {
    var text = UTF8ToString(utf8);
    var settle = function (refused) { Module.ccall('chess_clipboard_settled', null, ['number', 'string'], [id, refused]); };
    if (!Module.chessClipboardWrite) { settle('the page has no clipboard'); return; }
    Module.chessClipboardWrite(text).then(function () { settle(""); }, function (err) {
        settle(String(err && err.message || err || 'refused'));
    });
});
#endif

}  // namespace

void Clipboard::setText(const std::string& text, Done done) {
    gLast = text;
    if (!gSystem) {
        if (done) done({});
        return;
    }
#ifdef __EMSCRIPTEN__
    // SDL's own clipboard stays inside the page here.
    static int next = 0;
    const int id = ++next;
    waiting()[id] = std::move(done);
    chess_browser_clipboard_write(id, text.c_str());
#else
    const std::string refused = SDL_SetClipboardText(text.c_str()) == 0 ? std::string() : SDL_GetError();
    if (done) done(refused);
#endif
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

#ifdef __EMSCRIPTEN__
// The browser's answer to a write: the empty text when the text is on the clipboard. The answer comes
// between frames; it is told in the next one.
extern "C" EMSCRIPTEN_KEEPALIVE void chess_clipboard_settled(int id, const char* refused) {
    auto& w = engine::waiting();
    auto it = w.find(id);
    if (it == w.end()) return;
    engine::Clipboard::Done done = std::move(it->second);
    w.erase(it);
    if (!done) return;
    const std::string why = refused ? refused : "";
    platform::MainThread::post([done = std::move(done), why] { done(why); });
}
#endif
