/*
 * Runs a popup's life in one of two ways, both ending in shrinkAway. A one-time popup animates in
 * from Start and is destroyed by Close; a reusable one goes through show and dismiss, which only
 * switch its object on and off. Either way, enabling and disabling keep the back-key stack in
 * step.
 */
#include "shell/ui/dialogs/BasicPopup.h"

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Tween.h"
#include "shell/scenes/BackKeyStack.h"

void BasicPopup::OnEnable() {
    BackKeyStack::Push(this);
}

void BasicPopup::OnDisable() {
    BackKeyStack::Remove(this);
}

void BasicPopup::Start() {
    BaseMonoController::Start();
    TransitionIn();
    Init();
}

void BasicPopup::OnBackButtonPressed() {
    BaseMonoController::OnBackButtonPressed();
    Close();
}

void BasicPopup::Close() {
    if (_closing) return;
    _closing = true;
    // The popup may be destroyed by something else during the animation; the weak reference then
    // turns the completion into a no-op and OnClose does not run.
    engine::Ref<BasicPopup> self(this);
    TransitionOut([self] {
        BasicPopup* popup = self.get();
        if (!popup) return;
        if (popup->OnClose) popup->OnClose();
        engine::GameObject::Destroy(popup->gameObject());
    });
}

void BasicPopup::TransitionIn() {
    if (cvGroup) {
        cvGroup->alpha = 0;
        engine::tweenFade(cvGroup, 1, kTransitionSeconds);
    }
    if (PopupRect) {
        // The template's own scale is the target, so a window designed at 0.8 opens to 0.8.
        // animateIn ignores that scale and always ends at 1.
        const engine::Vec2 own = PopupRect->transform.localScale;
        PopupRect->transform.localScale = {0, 0};
        engine::tweenScale(PopupRect, own, kTransitionSeconds).setEase(engine::Ease::OutBack);
    }
}

void BasicPopup::TransitionOut(std::function<void()> onComplete) {
    shrinkAway(engine::Ease::InBack, std::move(onComplete));
}

void BasicPopup::shrinkAway(engine::Ease ease, std::function<void()> onComplete) {
    if (cvGroup) engine::tweenFade(cvGroup, 0, kTransitionSeconds);
    // With no window to scale there is no tween to wait for, so completion runs at once and Close
    // still finishes.
    if (!PopupRect) {
        if (onComplete) onComplete();
        return;
    }
    engine::tweenScale(PopupRect, kClosedScale, kTransitionSeconds)
        .setEase(ease)
        .onComplete(std::move(onComplete));
}

BasicPopup* BasicPopup::instantiatePopup(const char* templatePath, engine::GameObject* parent,
                                         std::function<void()> onClose) {
    engine::GameObject* go = engine::resources().instantiate(templatePath, parent);
    if (!go) {
        platform::Log::debug("Load Error");
        return nullptr;
    }
    auto* popup = go->getComponent<BasicPopup>();
    if (popup) popup->OnClose = std::move(onClose);
    return popup;
}

void BasicPopup::show() {
    gameObject()->SetActive(true);
    animateIn();
}

void BasicPopup::dismiss() {
    // Neither _closing nor OnClose is involved, so the same object can be shown again.
    engine::Ref<engine::GameObject> go(gameObject());
    animateOut([go] {
        if (go) go->SetActive(false);
    });
}

void BasicPopup::animateIn() {
    if (cvGroup) {
        cvGroup->alpha = 0;
        engine::tweenFade(cvGroup, 1, kTransitionSeconds);
    }
    if (PopupRect) {
        PopupRect->transform.localScale = {kClosedScale, kClosedScale};
        engine::tweenScale(PopupRect, 1, kTransitionSeconds).setEase(engine::Ease::OutBack);
    }
}

void BasicPopup::animateOut(std::function<void()> onComplete) {
    // OutBack dips slightly below the closed scale before settling, whereas the InBack of
    // TransitionOut swells a little first.
    shrinkAway(engine::Ease::OutBack, std::move(onComplete));
}
