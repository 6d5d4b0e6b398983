#pragma once
// A small window with a title, a text field and an Ok button that hands the typed text over.
#include <functional>
#include <string>

#include "platform/engine/Widgets.h"

class BasicButton;

class InputDialog : public engine::Component {
  public:
    static constexpr float kSeconds = 0.5f;
    static constexpr float kSmallScale = 0.5f;

    engine::Text* title = nullptr;
    engine::InputField* InputText = nullptr;
    BasicButton* OkBtn = nullptr;
    engine::CanvasGroup* cvGroup = nullptr;
    engine::GameObject* cvRect = nullptr;  // its own object, found when it starts

    void Setup(const std::string& Tilte, std::function<void(const std::string&)> onOkPressed);
    // Fades out, then removes this component; the faded object stays.
    void dismiss();

  protected:
    void Start() override;
};
