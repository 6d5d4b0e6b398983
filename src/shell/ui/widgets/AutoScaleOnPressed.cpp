#include "shell/ui/widgets/AutoScaleOnPressed.h"

void AutoScaleOnPressed::Awake() {
    _savedScale = gameObject()->transform.localScale;
    _button = gameObject()->getComponent<engine::Button>();
}

void AutoScaleOnPressed::OnPointerEnter(const engine::PointerEventData&) {
    if (engine::Button* b = _button.get(); b && (!b->enabled() || !b->isInteractable())) return;
    gameObject()->transform.localScale = _savedScale;
    scaleTo(_savedScale + engine::Vec2{_scaleValue, _scaleValue});
}

void AutoScaleOnPressed::OnPointerExit(const engine::PointerEventData&) {
    scaleTo(_savedScale);
}

void AutoScaleOnPressed::scaleTo(engine::Vec2 target) {
    // One scale tween at a time: a leave during the grow takes over from where the grow stands.
    if (_tween) _tween.kill();
    _tween = engine::tweenScale(gameObject(), target, kDuration);
}
