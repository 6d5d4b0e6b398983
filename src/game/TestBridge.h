#pragma once
// The browser's test interface (window.chessTest), read from the running session: the page's own
// script turns these JSON texts into objects. Plain C++, so desktop tests drive it too.
//   state()      {"scene": "loading"|"menu"|"game", "mode", "playerIsWhite", "moves", "fen", "result",
//                 "reason", "thinking", "toast": the toast shown now or null} (the page adds "saved")
//   point(name)  {"x", "y"} as fractions of the window (0..1) of a named control's centre, or null unless a
//                tap there reaches that control: "menu:easy", "game:undo", "square:e2", ...
#include <optional>
#include <string>

#include "platform/engine/Math.h"

namespace engine {
class App;
class GameObject;
}  // namespace engine

namespace game {

class TestBridge {
  public:
    explicit TestBridge(engine::App& app) : _app(app) {}

    std::string state() const;
    std::string point(const std::string& name) const;
    // The canvas point of a named control, when a tap there reaches it.
    std::optional<engine::Vec2> canvasPoint(const std::string& name) const;
    // The text a tap at the canvas point copies: the game's PGN when a Copy PGN control there takes
    // the tap. The page asks from inside the browser's own event, where a clipboard write is allowed.
    std::optional<std::string> copyTextAt(engine::Vec2 canvasPoint) const;

  private:
    const engine::GameObject* control(const std::string& name, engine::Vec2& at) const;

    engine::App& _app;
};

// Web build: makes the app the one the page's calls read (TestBridgeWeb.cpp).
void attachPageBridge(engine::App& app);

}  // namespace game
