/*
 * show and hide both end in fadeTo, which holds a single tween, so a new fade kills the one still
 * running before it starts.
 */
#include "shell/ui/overlays/FadeManager.h"

FadeManager* FadeManager::Instance = nullptr;

void FadeManager::Awake() {
    if (Instance && Instance != this) {
        // The copy leaves before DontDestroyOnLoad, and Instance keeps pointing at the first
        // fader.
        _duplicate = true;
        engine::GameObject::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void FadeManager::OnDestroy() {
    if (!_duplicate && Instance == this) Instance = nullptr;
}

void FadeManager::show(float time, std::function<void()> act) {
    fadeTo(1, time, std::move(act));
}

void FadeManager::hide(float time, std::function<void()> act) {
    fadeTo(0, time, std::move(act));
}

void FadeManager::fadeTo(float alpha, float time, std::function<void()> act) {
    if (!Fade) {
        // Without an image there is nothing to wait for, so the callback runs before fadeTo
        // returns.
        if (act) act();
        return;
    }
    _tween.kill();
    // Darkening the screen swallows taps from the start; revealing it lets them through at once.
    Fade->raycastTarget = alpha > 0;
    _tween = engine::tweenFade(Fade, alpha, time).onComplete([act = std::move(act)] {
        if (act) act();
    });
}
