#pragma once
// The application's button: a click plays "Sounds/click" and then calls OnClick when it is set.
#include <functional>
#include <string>

#include "platform/engine/Widgets.h"

class BasicButton : public engine::Component {
  public:
    engine::Button* button = nullptr;
    engine::Text* text = nullptr;         // the first text among the children
    engine::Image* frontImage = nullptr;  // optional
    int labelFont = 0;  // the label's font size as built; a narrower shape may draw it smaller
    std::function<void()> OnClick;

    std::string Text() const;
    void Text(const std::string& value);
    void SetDisable(bool disable);
    void setFrontImageSprite(engine::SpritePtr sprite);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void Clicked();
    engine::Ref<engine::Button> _listening;
    int _listener = 0;
};
