#pragma once
// Asks which piece a promoting pawn becomes: rook, knight, bishop or queen (indexes 0..3). There is no
// way to cancel: the player must choose, and while it is shown the back key does nothing.
#include <functional>

#include "platform/engine/Widgets.h"
#include "shell/ui/widgets/BasicButton.h"

class PromotionPopup : public engine::Component {
  public:
    engine::CanvasGroup* cvGroup = nullptr;
    engine::GameObject* rectTransform = nullptr;  // the frame the animations scale
    BasicButton* Rook = nullptr;
    BasicButton* Knight = nullptr;
    BasicButton* Bishop = nullptr;
    BasicButton* Queen = nullptr;
    std::function<void(int)> OnChoosePromotion;

    void show(std::function<void(int)> onChoosePromotion);
    void setupSkin(bool isBlack);
    // One choice per show: taps while the popup goes away are not a second promotion.
    void choosePromotion(int i);
    void dismiss();

    bool isShown() const { return _shown; }

  protected:
    void Start() override { wireButtons(); }

  private:
    void wireButtons();
    bool _shown = false;
};
