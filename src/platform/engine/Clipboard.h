#pragma once
// The clipboard. A window build hands text to the system clipboard (SDL); headless and screenshot runs
// have none, so the text is only kept here, where tests read it. The web build maps the same call to
// the browser's clipboard, whose answer comes later.
#include <functional>
#include <string>

namespace engine {

class Clipboard {
  public:
    // Told the empty text once the text is on the clipboard, else why it was refused.
    using Done = std::function<void(const std::string& refused)>;
    // Puts text on the clipboard and tells `done` how it went: at once on the desktop, once the browser
    // has answered in the web build (from a later frame).
    static void setText(const std::string& text, Done done = {});
    // The text given last (also in a window build), empty before the first call.
    static const std::string& lastText();
    // Whether setText reaches the system clipboard; the app turns it on while its window is open.
    static void useSystemClipboard(bool on);
    static void clear();
};

}  // namespace engine
