/*
 * Keeps the window on the back-key stack while it is enabled and asks for the key each frame.
 */
#include "session/ui/Popup.h"

#include "platform/engine/Tween.h"
#include "shell/scenes/BackKeyStack.h"

void Popup::OnEnable() {
    BackKeyStack::Push(this);
}

void Popup::OnDisable() {
    BackKeyStack::Remove(this);
}

void Popup::Update(float) {
    // Claim is evaluated first, so the press is used up even without a handler.
    if (BackKeyStack::Claim(this) && OnBackKey) OnBackKey();
}

void Popup::stopAnimations() {
    if (Window) engine::killTweens(Window);
    if (PopupObj) engine::killTweens(PopupObj);
    if (engine::GameObject* p = panel()) engine::killTweens(p);
}
