/*
 * Animates an input window in when it starts, passes the typed text to a callback on Ok, then
 * animates it out and destroys the component.
 */
#include "shell/ui/dialogs/InputDialog.h"

#include "platform/engine/Tween.h"
#include "shell/ui/widgets/BasicButton.h"

void InputDialog::Start() {
    cvRect = gameObject();
    if (!cvGroup || !cvRect) return;
    // The placed alpha and scale are read before they are overwritten, as they are the values the
    // tweens end on.
    const float alpha = cvGroup->alpha;
    const engine::Vec2 scale = cvRect->transform.localScale;
    cvGroup->alpha = 0;
    cvRect->transform.localScale = scale * kSmallScale;
    engine::tweenFade(cvGroup, alpha, kSeconds);
    engine::tweenScale(cvRect, scale, kSeconds).setEase(engine::Ease::OutBack);
}

void InputDialog::Setup(const std::string& Tilte, std::function<void(const std::string&)> onOkPressed) {
    if (title) title->text = Tilte;
    if (!OkBtn) return;
    // The button outlives this component after dismiss, so the handler holds a Ref and does
    // nothing once it yields null.
    engine::Ref<InputDialog> self(this);
    OkBtn->OnClick = [self, onOkPressed = std::move(onOkPressed)] {
        InputDialog* d = self.get();
        if (!d) return;
        if (onOkPressed) onOkPressed(d->InputText ? d->InputText->text() : std::string());
        d->dismiss();
    };
}

void InputDialog::dismiss() {
    if (!cvGroup || !cvRect) return;
    engine::tweenFade(cvGroup, 0, kSeconds);
    engine::Ref<InputDialog> self(this);
    engine::tweenScale(cvRect, kSmallScale, kSeconds).setEase(engine::Ease::OutBack).onComplete([self] {
        if (InputDialog* d = self.get()) engine::Component::Destroy(d);
    });
}
