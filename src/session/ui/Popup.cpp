#include "session/ui/Popup.h"

#include "platform/engine/Tween.h"

void Popup::stopAnimations() {
    if (Window) engine::killTweens(Window);
    if (PopupObj) engine::killTweens(PopupObj);
    if (engine::GameObject* p = panel()) engine::killTweens(p);
}
