#pragma once
// A window that fades and scales in when it starts and out when it closes, with a close callback.
// While active it is on the back-key stack: the back key closes it and reaches nothing under it.
#include <functional>

#include "platform/engine/Widgets.h"
#include "shell/scenes/BaseMonoController.h"

class BasicPopup : public BaseMonoController {
  public:
    static constexpr float kTransitionSeconds = 0.3f;
    static constexpr float kClosedScale = 0.3f;

    engine::GameObject* PopupRect = nullptr;
    engine::Image* PopupBackOverlay = nullptr;
    engine::CanvasGroup* cvGroup = nullptr;
    std::function<void()> OnClose;

    void OnBackButtonPressed() override;
    virtual void Init() {}

    // Closing animation, then OnClose, then the popup object goes. A second call while closing is
    // ignored, so OnClose runs once.
    void Close();
    bool isClosing() const { return _closing; }

    void TransitionIn();
    void TransitionOut(std::function<void()> onComplete);
    // Reusable popups: show() activates and animates in, dismiss() animates out and deactivates.
    void show();
    void dismiss();
    void animateIn();
    void animateOut(std::function<void()> onComplete);

  protected:
    // The popup of type T made from its template under parent, closing with onClose; null (logged) when
    // the template is missing.
    template <class T>
    static T* instantiate(const char* templatePath, engine::GameObject* parent,
                          std::function<void()> onClose) {
        return dynamic_cast<T*>(instantiatePopup(templatePath, parent, std::move(onClose)));
    }

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

  private:
    static BasicPopup* instantiatePopup(const char* templatePath, engine::GameObject* parent,
                                        std::function<void()> onClose);
    // Fades the popup out while its window shrinks with the ease, then calls onComplete.
    void shrinkAway(engine::Ease ease, std::function<void()> onComplete);

    bool _closing = false;
};
