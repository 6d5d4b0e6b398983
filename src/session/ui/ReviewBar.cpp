/*
 * Builds the review controls and keeps them in step with the game. SetState can be called each
 * frame because it compares a packed state first, while ShowReviewing swaps the status text with
 * the parts it covers.
 */
#include "session/ui/ReviewBar.h"

#include "session/ui/GameOverWindow.h"
#include "shell/ui/kit/UiKit.h"

// The three flags become the bits 1, 2 and 4: stepping back with a result put aside gives 5. The
// initial _state of -1 equals no such value, so the first call always reaches the widgets.
void ReviewBar::SetState(bool canStepBack, bool canStepForward, bool resultAside) {
    // Asked every frame: only a change touches the widgets.
    const int state = (canStepBack ? 1 : 0) | (canStepForward ? 2 : 0) | (resultAside ? 4 : 0);
    if (state == _state) return;
    _state = state;
    if (ReviewBack) ReviewBack->SetDisable(!canStepBack);
    if (ReviewForward) ReviewForward->SetDisable(!canStepForward);
    if (ShowResult) ShowResult->gameObject()->SetActive(resultAside);
}

void ReviewBar::ShowReviewing(const std::string& what) {
    if (Status) {
        Status->text = what;
        Status->gameObject()->SetActive(!what.empty());
    }
    // An empty text brings the covered parts back.
    for (engine::GameObject* o : hiddenWhileReviewing) o->SetActive(what.empty());
}

ReviewBar* buildReviewBar(engine::GameObject* parent, GameOverWindow* resultWindow) {
    using ui::plainButton;
    engine::GameObject* root = ui::rect(parent, "ReviewBar", {0, 0}, {0, 0});
    auto* bar = root->addComponent<ReviewBar>();
    bar->Flip = plainButton(root, "Flip", "Flip", {0, 0}, {130, 84}, "", 34);
    bar->ReviewBack = plainButton(root, "ReviewBack", "", {-285, 0}, {130, 110}, "ui/icon/arrow_left");
    bar->ReviewForward = plainButton(root, "ReviewForward", "", {285, 0}, {130, 110}, "ui/icon/arrow_right");
    bar->ShowResult = plainButton(root, "ShowResult", "Result", {0, 0}, {130, 84}, "", 32);
    // Comes after the buttons are assigned: the state is remembered even for null buttons, and a
    // repeat of it would then change nothing.
    bar->SetState(false, false, false);
    bar->Status = ui::text(root, "Reviewing", "", {0, 0}, {600, 70}, 40, ui::color::gold, true);
    bar->Status->gameObject()->SetActive(false);
    if (resultWindow && resultWindow->PopupObj)
        bar->PutAside = plainButton(resultWindow->PopupObj->gameObject(), "PutAside", "Put aside", {230, 440},
                                    {300, 140}, "", 40);
    return bar;
}
