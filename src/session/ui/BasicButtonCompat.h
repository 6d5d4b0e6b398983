#pragma once
// The shell's button widget. Until the shell's widgets are part of the build, a stand-in with the same
// public face takes its place (no click sound), so the game screen's views build and run either way.
#if __has_include("shell/ui/widgets/BasicButton.h")
#include "shell/ui/widgets/BasicButton.h"
#else
#include <functional>
#include <string>
#include <utility>

#include "platform/engine/Widgets.h"

class BasicButton : public engine::Component {
  public:
    engine::Button* button = nullptr;
    engine::Text* text = nullptr;
    engine::Image* frontImage = nullptr;
    std::function<void()> OnClick;

    std::string Text() const { return text ? text->text : std::string(); }
    void Text(const std::string& value) {
        if (text) text->text = value;
    }
    void SetDisable(bool disable) {
        if (button) button->interactable = !disable;
    }
    void setFrontImageSprite(engine::SpritePtr sprite) {
        if (frontImage) frontImage->sprite = std::move(sprite);
    }

  protected:
    void Awake() override {
        if (!button) button = gameObject()->getComponent<engine::Button>();
        if (!text) text = gameObject()->getComponentInChildren<engine::Text>(true);
        if (!button) return;
        engine::Ref<BasicButton> self(this);
        _listening = button;
        _listener = button->onClick.addListener([self] {
            if (BasicButton* b = self.get())
                if (b->OnClick) b->OnClick();
        });
    }
    void OnDestroy() override {
        if (engine::Button* b = _listening.get()) b->onClick.removeListener(_listener);
    }

  private:
    engine::Ref<engine::Button> _listening;
    int _listener = 0;
};
#endif
