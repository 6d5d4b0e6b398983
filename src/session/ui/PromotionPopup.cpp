/*
 * Shows the four promotion choices over the board and reports one answer through
 * OnChoosePromotion. placeAt sets the scale that show animates to, so it belongs before show. A
 * tile leads to choosePromotion, the back key to cancel, and both end in dismiss, which clears
 * _shown at once but hides the object only after it has shrunk.
 */
#include "session/ui/PromotionPopup.h"

#include "board_view/ChessUtils.h"
#include "platform/engine/Tween.h"
#include "shell/scenes/BackKeyStack.h"

void PromotionPopup::wireButtons() {
    engine::Ref<PromotionPopup> self(this);
    // The order fixes the answer's index, and setupSkin uses the same one; placeAt's order
    // concerns only the places on the screen.
    BasicButton* buttons[] = {Rook, Knight, Bishop, Queen};
    for (int i = 0; i < 4; ++i) {
        if (!buttons[i]) continue;
        buttons[i]->OnClick = [self, i] {
            if (PromotionPopup* p = self.get()) p->choosePromotion(i);
        };
    }
}

void PromotionPopup::placeAt(engine::Vec2 screenPoint, float tileSide, bool downward) {
    if (!rectTransform || !rectTransform->parent()) return;
    // The frame holds four tiles of 180 units, one above the other; scaled, each covers a square.
    _scale = tileSide / 180;
    const engine::Vec2 square = rectTransform->parent()->transform.screenToLocal(screenPoint);
    const float away = downward ? -1.f : 1.f;  // from the square towards the board's middle (y up)
    // The frame's centre lies one and a half tiles from the square. With tileSide 90 and upward
    // tiles the scale is 0.5 and the centre 135 above; the queen's -270 scales to -135 and lands
    // on the square, the knight's 270 ends three tiles up.
    rectTransform->transform.localPosition = {square.x, square.y + away * 1.5f * tileSide};
    BasicButton* order[] = {Queen, Rook, Bishop, Knight};
    for (int i = 0; i < 4; ++i)
        if (order[i])
            order[i]->gameObject()->transform.localPosition = {0, -away * (270.f - 180.f * float(i))};
}

void PromotionPopup::cancel() {
    if (!_shown) return;
    // Copied and called after dismiss, so the handler may call show again, replacing
    // OnChoosePromotion, without being closed by this cancel.
    auto answer = OnChoosePromotion;
    dismiss();
    if (answer) answer(-1);
}

void PromotionPopup::Update(float) {
    if (_shown && BackKeyStack::Claim(this)) cancel();
}

void PromotionPopup::show(std::function<void(int)> onChoosePromotion) {
    OnChoosePromotion = std::move(onChoosePromotion);
    // Wired here too: a tap can come in the frame the popup appears, before its first Start.
    wireButtons();
    _shown = true;
    BackKeyStack::Push(this);
    gameObject()->SetActive(true);
    if (cvGroup) {
        engine::killTweens(cvGroup);
        cvGroup->alpha = 0;
        cvGroup->interactable = true;
        engine::tweenFade(cvGroup, 1.f, 0.3f);
    }
    if (rectTransform) {
        engine::killTweens(rectTransform);
        rectTransform->transform.localScale = {0.3f * _scale, 0.3f * _scale};
        engine::tweenScale(rectTransform, _scale, 0.2f).setEase(engine::Ease::OutBack);
    }
}

void PromotionPopup::setupSkin(bool isBlack) {
    const int sign = isBlack ? -1 : 1;
    BasicButton* buttons[] = {Rook, Knight, Bishop, Queen};
    // Piece numbers run from 2 for the rook to 5 for the queen, negative for black: a black knight
    // is -3.
    for (int i = 0; i < 4; ++i)
        if (buttons[i]) buttons[i]->setFrontImageSprite(ChessUtils::getPieceResouce(sign * (2 + i)));
}

void PromotionPopup::choosePromotion(int i) {
    if (!_shown) return;
    if (OnChoosePromotion) OnChoosePromotion(i);
    dismiss();
}

void PromotionPopup::dismiss() {
    _shown = false;
    BackKeyStack::Remove(this);
    if (cvGroup) {
        engine::killTweens(cvGroup);
        cvGroup->interactable = false;
        engine::tweenFade(cvGroup, 0.f, 0.3f);
    }
    engine::Ref<PromotionPopup> self(this);
    auto hideNow = [self] {
        PromotionPopup* p = self.get();
        // If show ran again while the frame was shrinking, _shown is true and the popup stays.
        if (p && !p->_shown) p->gameObject()->SetActive(false);
    };
    if (rectTransform) {
        engine::killTweens(rectTransform);
        engine::tweenScale(rectTransform, 0.3f * _scale, 0.2f)
            .setEase(engine::Ease::OutBack)
            .onComplete(hideNow);
    } else {
        hideNow();
    }
}
