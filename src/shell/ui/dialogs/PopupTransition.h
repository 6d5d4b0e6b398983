#pragma once
// Fades and scales a placed window in when it starts; TransitionOut plays the reverse.
#include <functional>

#include "platform/engine/Widgets.h"

class PopupTransition : public engine::Component {
  public:
    static constexpr float kSeconds = 0.3f;
    static constexpr float kSmallScale = 0.75f;

    engine::GameObject* popupRect = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;

    void TransitionIn();
    void TransitionOut(std::function<void()> onComplete);

  protected:
    void Start() override { TransitionIn(); }
};
