#include "platform/engine/Clipboard.h"

#include <SDL.h>

namespace engine {

namespace {

std::string gLast;
bool gSystem = false;

}  // namespace

std::string Clipboard::setText(const std::string& text) {
    gLast = text;
    if (!gSystem) return {};
    if (SDL_SetClipboardText(text.c_str()) != 0) return SDL_GetError();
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
