/*
 * Static calls reach one shared indicator, and each ShowLoading begins a request afresh: it
 * activates the object, moves it to the top of the current scene's Overlay canvas, stops the
 * earlier coroutines and starts those the new request needs. One coroutine brings the icon late,
 * another runs the time-out callback and hides the indicator. Dismissing stops both, so a pending
 * time-out is dropped together with its callback.
 */
#include "shell/ui/overlays/LoadingIndicator.h"

#include "shell/scenes/CanvasManager.h"
#include "shell/scenes/CanvasSceneGroup.h"
#include "shell/scenes/GeneralFactory.h"
#include "shell/ui/overlays/IconWaitting.h"
#include "shell/ui/widgets/uGUITweenAlpha.h"

engine::Ref<LoadingIndicator> LoadingIndicator::instance;

LoadingIndicator* LoadingIndicator::Instance() {
    if (!instance) instance = GeneralFactory::CreatePrefab<LoadingIndicator>(kPrefabPath, "Overlay");
    return instance.get();
}

void LoadingIndicator::Show(float timeOut, std::function<void()> timeOutCallback) {
    LoadingIndicator* li = Instance();
    if (!li) return;
    // Must be set before ShowLoading, which reads it to choose between the icon at once and the
    // delayed one. With timeOut -1 it is false, so the icon comes after 3 seconds and no time-out
    // runs.
    li->_isShowIndicator = timeOut != kNoTimeOut;
    li->ShowLoading(timeOut, std::move(timeOutCallback));
}

void LoadingIndicator::ShowNoIndicator(float timeOut, std::function<void()> timeOutCallback) {
    LoadingIndicator* li = Instance();
    if (!li) return;
    li->_isShowIndicator = false;
    li->ShowLoading(timeOut, std::move(timeOutCallback));
}

void LoadingIndicator::Dismiss() {
    // Reads instance instead of calling Instance(), so dismissing never creates an indicator.
    if (LoadingIndicator* li = instance.get()) li->DismissLoading();
}

void LoadingIndicator::Awake() {
    if (_preffab_IconLoading) {
        if (engine::GameObject* icon = engine::Resources::instantiate(_preffab_IconLoading, gameObject())) {
            _iconLoading = icon;
            icon->SetActive(_isShowIndicator);
        }
    }
}

void LoadingIndicator::ShowLoading(float timeOut, std::function<void()> timeOutCallback) {
    engine::GameObject* go = gameObject();
    go->SetActive(true);
    ShowEffect_FadeBackground();
    if (CanvasSceneGroup* group = CanvasManager::Current()) {
        if (engine::Canvas* overlay = group->GetCanvasByName("Overlay")) {
            go->setParent(overlay->gameObject());
            go->setAsLastSibling();
            go->transform.localScale = {1, 1};
            go->transform.localPosition = {0, 0};
        }
    }
    // The previous request's coroutines must end first; otherwise its time-out could hide the
    // indicator during this one.
    StopAllCoroutines();
    if (_iconLoading) setIconVisible(_isShowIndicator);
    if (!_isShowIndicator) StartCoroutine(delayedIcon());
    if (timeOut != kNoTimeOut) StartCoroutine(timeOutRoutine(timeOut, std::move(timeOutCallback)));
}

void LoadingIndicator::DismissLoading() {
    StopAllCoroutines();
    gameObject()->SetActive(false);
}

void LoadingIndicator::ShowEffect_FadeBackground() {
    uGUITweenAlpha::Play(gameObject(), nullptr);
}

void LoadingIndicator::setIconVisible(bool visible) {
    engine::GameObject* icon = _iconLoading.get();
    if (!icon) return;
    if (auto* spin = icon->getComponent<IconWaitting>()) {
        visible ? spin->Show() : spin->Dismiss();
    } else {
        icon->SetActive(visible);
    }
}

engine::Routine LoadingIndicator::delayedIcon() {
    co_await engine::WaitSeconds(kIconDelay);
    // Awake normally makes the icon; this creates it when there is none by the time the delay is
    // over.
    if (!_iconLoading && _preffab_IconLoading) {
        _iconLoading = engine::Resources::instantiate(_preffab_IconLoading, gameObject());
    }
    setIconVisible(true);
}

engine::Routine LoadingIndicator::timeOutRoutine(float timeOut, std::function<void()> callback) {
    co_await engine::WaitSeconds(timeOut);
    if (callback) callback();
    Dismiss();
}
