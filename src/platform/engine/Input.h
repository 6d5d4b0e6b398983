#pragma once
// Input as the frame sees it. Events (from SDL in a window, injected by tests in headless mode) are queued
// and applied at the start of the next frame; "went down this frame" tests hold for that one frame.
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Widgets.h"

namespace engine {

// Key codes are SDL keycodes (SDLK_*); the two the engine names itself:
constexpr int kKeyEscape = 27;               // SDLK_ESCAPE
constexpr int kKeyAndroidBack = 0x4000010E;  // SDLK_AC_BACK
constexpr int kKeyReturn = 13;               // SDLK_RETURN
constexpr int kKeyBackspace = 8;             // SDLK_BACKSPACE

struct InputEvent {
    enum class Type { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, TextInput };
    Type type;
    Vec2 position;  // screen point
    int pointerId = 0;
    int key = 0;
    std::string text;
};

class Input {
  public:
    void queue(InputEvent e) { _queue.push_back(std::move(e)); }

    bool getKey(int key) const { return _held.count(key) != 0; }
    bool getKeyDown(int key) const { return _down.count(key) != 0; }
    // Escape or the Android back key went down in this frame.
    bool backKeyDown() const { return getKeyDown(kKeyEscape) || getKeyDown(kKeyAndroidBack); }

  private:
    friend class Engine;
    std::deque<InputEvent> _queue;
    std::set<int> _held, _down;
};

// Hit testing and pointer dispatch. The topmost raycast target is the last one drawn: canvases by sort
// order, then tree order within a canvas (later siblings on top). Inactive objects, disabled graphics,
// graphics with raycastTarget = false and those below a CanvasGroup with blocksRaycasts = false are not
// hit. Alpha does not matter: a transparent image still catches taps.
class EventSystem {
  public:
    GameObject* raycast(Vec2 screenPoint) const;
    void pointerDown(Vec2 screenPoint, int pointerId);
    void pointerUp(Vec2 screenPoint, int pointerId);
    void pointerMove(Vec2 screenPoint, int pointerId);
    void textInput(const std::string& text);
    void key(int key);
    void reset();

  private:
    struct Press {
        int pointerId;
        Ref<GameObject> downHandler, clickHandler, dragHandler;
        std::vector<Ref<GameObject>> entered;
    };
    void updateHover(std::vector<Ref<GameObject>>& entered, GameObject* hit, const PointerEventData& e);
    std::vector<Press> _presses;
    std::vector<Ref<GameObject>> _mouseHover;
    Ref<InputField> _focus;
};

}  // namespace engine
