#pragma once
// Asks which piece a promoting pawn becomes: rook, knight, bishop or queen (indexes 0..3), shown as a
// column of tiles on the promotion square, queen first. The back key or a tap beside the tiles cancels
// the promotion: the answer is then -1.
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
    // Puts the queen's tile on the square centred at `screenPoint`, the others after it towards the
    // board's middle (down the screen when `downward`), each tile `tileSide` (a square's side or more).
    void placeAt(engine::Vec2 screenPoint, float tileSide, bool downward);
    // The answer -1: no promotion now.
    void cancel();
    void setupSkin(bool isBlack);
    // One choice per show: taps while the popup goes away are not a second promotion.
    void choosePromotion(int i);
    void dismiss();

    bool isShown() const { return _shown; }

  protected:
    void Start() override { wireButtons(); }
    void Update(float) override;

  private:
    void wireButtons();
    bool _shown = false;
    float _scale = 1;  // the frame's scale at rest
};
