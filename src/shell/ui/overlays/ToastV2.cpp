/*
 * A toast is created with its text, placed at a start height that avoids the band ToastManager
 * asks to keep clear, and animated by one sequence that rises, fades and finally destroys the
 * object.
 */
#include "shell/ui/overlays/ToastV2.h"

#include "shell/scenes/GeneralFactory.h"
#include "shell/ui/overlays/ToastManager.h"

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
    float start = kStartHeight;
    // Its whole rise stays out of a band kept clear: below it where the screen has room, else above.
    engine::GameObject* parent = gameObject()->parent();
    if (const auto& keepClear = ToastManager::Instance().keepClear; keepClear && parent)
        if (const auto band = keepClear()) {
            // localPosition counts from the parent, so both edges of the band are brought into the
            // parent's space before they are compared with it.
            const engine::Affine toLocal = parent->transform.worldMatrix().inverse();
            const float bottom = toLocal.apply({0, band->first}).y, top = toLocal.apply({0, band->second}).y;
            const float half = gameObject()->transform.size.y / 2, gap = 20;
            // With a half height of 20 the toast sweeps from -240 to -100. A band from -150 to 50
            // overlaps that, so start becomes -150 - 20 - 100 - 20 = -290. In a parent 600 high
            // the lower edge, -310, would lie below -300, so start moves to 50 + 20 + 20 = 90.
            if (start + kRise + half > bottom && start - half < top) {
                start = bottom - gap - kRise - half;
                if (start - half < -parent->transform.size.y / 2) start = top + gap + half;
            }
        }
    gameObject()->transform.localPosition.y = start;
    ShowAnimation();
}

void ToastV2::ShowAnimation() {
    engine::GameObject* go = gameObject();
    auto* group = go->getOrAddComponent<engine::CanvasGroup>();
    _animationSeq.kill();
    _animationSeq = engine::newSequence();
    engine::Ref<ToastV2> self(this);
    _animationSeq.append(engine::tweenLocalMoveY(go, kRise, 1).setRelative())
        .append(engine::tweenFade(group, 0, 0.8f))
        .appendCallback([self] {
            // The toast may have gone with its scene before the sequence ended.
            if (ToastV2* t = self.get()) {
                // Emptied before Destroy, so FastAnimation finds no sequence on a toast that has
                // finished.
                t->_animationSeq = {};
                engine::GameObject::Destroy(t->gameObject());
            }
        });
}

void ToastV2::FastAnimation() {
    if (_animationSeq && _animationSeq.isActive()) _animationSeq.setTimeScale(5);
}
