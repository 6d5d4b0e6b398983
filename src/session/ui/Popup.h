#pragma once
// Base of the game screen's windows: a backdrop over the screen and the window's panel, which carries
// the opacity of the window's contents.
#include <functional>

#include "platform/engine/Widgets.h"

class Popup : public engine::Component {
  public:
    engine::Image* Window = nullptr;          // the backdrop
    engine::CanvasGroup* PopupObj = nullptr;  // the panel
    float StartedPos = 0;                     // the panel's resting horizontal position

    bool isShown() const { return gameObject()->activeSelf(); }

    // What the back key does while the window is open: an open window is a popup, so the press is its
    // alone (nothing under it acts); unset, the press is taken and nothing happens.
    std::function<void()> OnBackKey;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update(float deltaTime) override;
    engine::GameObject* panel() const { return PopupObj ? PopupObj->gameObject() : nullptr; }
    // Stops the window's running animations, so that a late completion of the last show or hide cannot
    // undo the next one.
    void stopAnimations();
};
