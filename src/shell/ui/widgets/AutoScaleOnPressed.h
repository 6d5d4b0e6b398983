#pragma once
// Press feedback: the widget grows by _scaleValue while a touch is on it and shrinks back when the touch
// leaves. A disabled or not interactable button does not grow, but still returns to its scale.
#include <string>

#include "platform/engine/Tween.h"
#include "platform/engine/Widgets.h"

class AutoScaleOnPressed : public engine::Component,
                           public engine::IPointerEnterHandler,
                           public engine::IPointerExitHandler {
  public:
    static constexpr float kDuration = 0.2f;

    engine::Vec2 _savedScale{1, 1};
    float _scaleValue = 0.1f;
    std::string _buttonSound = "Sounds/General_TapButton";  // carried, not played
    engine::Ref<engine::Button> _button;

    void OnPointerEnter(const engine::PointerEventData& e) override;
    void OnPointerExit(const engine::PointerEventData& e) override;

  protected:
    void Awake() override;

  private:
    void scaleTo(engine::Vec2 target);
    engine::Tween _tween;
};
