#pragma once
// The clipboard. A window build hands text to the system clipboard (SDL); headless and screenshot runs
// have none, so the text is only kept here, where tests read it. The web build maps the same call to
// the browser's clipboard.
#include <string>

namespace engine {

class Clipboard {
  public:
    // Puts text on the clipboard. Returns the empty text on success, else why it was refused.
    static std::string setText(const std::string& text);
    // The text given last (also in a window build), empty before the first call.
    static const std::string& lastText();
    // Whether setText reaches the system clipboard; the app turns it on while its window is open.
    static void useSystemClipboard(bool on);
    static void clear();
};

}  // namespace engine
