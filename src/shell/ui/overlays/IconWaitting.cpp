/*
 * Turns the icon with one endless tween made in Start; Show and Dismiss switch the object on and
 * off, and the enable and disable handlers play and pause it.
 */
#include "shell/ui/overlays/IconWaitting.h"

void IconWaitting::Start() {
    _spin = engine::tweenRotate(gameObject(), -360, kTurnSeconds)
                .setEase(engine::Ease::Linear)
                .setRelative()
                .setLoops(-1, engine::LoopType::Incremental);
}

void IconWaitting::OnEnable() {
    if (_spin) _spin.play();
}

void IconWaitting::OnDisable() {
    if (_spin) _spin.pause();
}

void IconWaitting::Show() {
    gameObject()->SetActive(true);
}

void IconWaitting::Dismiss() {
    gameObject()->SetActive(false);
}
