/*
 * Tweens a popup's alpha and scale, treating the group and the rect as independent and optional.
 */
#include "shell/ui/dialogs/PopupTransition.h"

#include "platform/engine/Tween.h"

void PopupTransition::TransitionIn() {
    if (canvasGroup) {
        const float own = canvasGroup->alpha;
        canvasGroup->alpha = 0;
        engine::tweenFade(canvasGroup, own, kSeconds);
    }
    if (popupRect) {
        const engine::Vec2 own = popupRect->transform.localScale;
        popupRect->transform.localScale = own * kSmallScale;
        engine::tweenScale(popupRect, own, kSeconds).setEase(engine::Ease::OutBack);
    }
}

void PopupTransition::TransitionOut(std::function<void()> onComplete) {
    if (canvasGroup) engine::tweenFade(canvasGroup, 0, kSeconds);
    // The scale tween is what carries onComplete, so without a rect the callback runs at once and
    // does not wait for the fade.
    if (!popupRect) {
        if (onComplete) onComplete();
        return;
    }
    engine::tweenScale(popupRect, kSmallScale, kSeconds).onComplete(std::move(onComplete));
}
