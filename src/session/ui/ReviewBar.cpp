#include "session/ui/ReviewBar.h"

#include "session/ui/GameOverWindow.h"
#include "session/ui/GameScreenKit.h"

void ReviewBar::SetState(bool canStepBack, bool canStepForward, bool resultAside) {
    // Asked every frame: only a change touches the widgets.
    const int state = (canStepBack ? 1 : 0) | (canStepForward ? 2 : 0) | (resultAside ? 4 : 0);
    if (state == _state) return;
    _state = state;
    if (ReviewBack) ReviewBack->SetDisable(!canStepBack);
    if (ReviewForward) ReviewForward->SetDisable(!canStepForward);
    if (ShowResult) ShowResult->gameObject()->SetActive(resultAside);
}

ReviewBar* buildReviewBar(engine::GameObject* parent, engine::Vec2 position, GameOverWindow* resultWindow) {
    using game_screen_kit::button;
    engine::GameObject* root = game_screen_kit::rect("ReviewBar", parent, position, {1080, 120});
    auto* bar = root->addComponent<ReviewBar>();
    bar->Flip = button("Flip", root, {-445, 0}, {150, 110}, "", "Flip", 38);
    bar->ReviewBack = button("ReviewBack", root, {-285, 0}, {130, 110}, "ui/icon/arrow_left", "");
    bar->ReviewForward = button("ReviewForward", root, {285, 0}, {130, 110}, "ui/icon/arrow_right", "");
    bar->ShowResult = button("ShowResult", root, {445, 0}, {150, 110}, "", "Result", 34);
    bar->SetState(false, false, false);
    if (resultWindow && resultWindow->PopupObj)
        bar->PutAside = button("PutAside", resultWindow->PopupObj->gameObject(), {0, -505}, {420, 76}, "",
                               "Put aside", 38);
    return bar;
}
