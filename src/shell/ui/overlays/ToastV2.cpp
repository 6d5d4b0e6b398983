#include "shell/ui/overlays/ToastV2.h"

#include "shell/scenes/GeneralFactory.h"

ToastV2* ToastV2::Show(const std::string& content) {
    ToastV2* toast = GeneralFactory::CreatePrefab<ToastV2>(kPrefabPath, "Overlay");
    if (toast) toast->UpdateContent(content);
    return toast;
}

void ToastV2::Awake() {
    if (!_content) _content = gameObject()->getComponentInChildren<engine::Text>(true);
}

void ToastV2::UpdateContent(const std::string& content) {
    if (_content) _content->text = content;
    gameObject()->transform.localPosition.y = kStartHeight;
    ShowAnimation();
}

void ToastV2::ShowAnimation() {
    engine::GameObject* go = gameObject();
    auto* group = go->getOrAddComponent<engine::CanvasGroup>();
    _animationSeq.kill();
    _animationSeq = engine::newSequence();
    engine::Ref<ToastV2> self(this);
    _animationSeq.append(engine::tweenLocalMoveY(go, 100, 1).setRelative())
        .append(engine::tweenFade(group, 0, 0.8f))
        .appendCallback([self] {
            // The toast may have gone with its scene before the sequence ended.
            if (ToastV2* t = self.get()) {
                t->_animationSeq = {};
                engine::GameObject::Destroy(t->gameObject());
            }
        });
}

void ToastV2::FastAnimation() {
    if (_animationSeq && _animationSeq.isActive()) _animationSeq.setTimeScale(5);
}
