/*
 * Finds its button and label on its own object or among the children, then turns the engine
 * button's click into a sound followed by OnClick. The listener is added in Awake and taken off in
 * OnDestroy.
 */
#include "shell/ui/widgets/BasicButton.h"

#include "shell/audio/SoundController.h"

void BasicButton::Awake() {
    if (!button) button = gameObject()->getComponent<engine::Button>();
    if (!button) button = gameObject()->getComponentInChildren<engine::Button>(true);
    if (!text) text = gameObject()->getComponentInChildren<engine::Text>(true);
    if (!button) return;
    engine::Ref<BasicButton> self(this);
    // Remembers the button that got the listener: the public button field can change later, and
    // OnDestroy must remove the listener from the same one.
    _listening = button;
    _listener = button->onClick.addListener([self] {
        if (BasicButton* b = self.get()) b->Clicked();
    });
}

void BasicButton::OnDestroy() {
    if (engine::Button* b = _listening.get()) b->onClick.removeListener(_listener);
}

void BasicButton::Clicked() {
    SoundController::ClickPlaySound();
    if (OnClick) OnClick();
}

std::string BasicButton::Text() const {
    return text ? text->text : std::string();
}

void BasicButton::Text(const std::string& value) {
    if (text) text->text = value;
}

void BasicButton::SetDisable(bool disable) {
    if (button) button->interactable = !disable;
}

void BasicButton::setFrontImageSprite(engine::SpritePtr sprite) {
    if (frontImage) frontImage->sprite = std::move(sprite);
}
