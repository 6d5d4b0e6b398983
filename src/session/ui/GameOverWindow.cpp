/*
 * Shows a finished game's result and leads on to the picker. show() stores what it is given before
 * filling the widgets, so reopen() can repeat it after the picker is closed. Leaving has two
 * routes: hide() shrinks the panel and then opens the picker, while close() drops the window at
 * once. The _leaving flag covers the time between the start of a shrink and its end.
 */
#include "session/ui/GameOverWindow.h"

#include <algorithm>

#include "platform/engine/Tween.h"
#include "session/ui/GameTime.h"
#include "session/ui/PlayWindow.h"

void GameOverWindow::Awake() {
    if (continueButton) {
        // The button keeps this callback, so it checks through a Ref that the window still exists.
        engine::Ref<GameOverWindow> self(this);
        continueButton->OnClick = [self] {
            if (GameOverWindow* w = self.get()) w->hide();
        };
    }
}

void GameOverWindow::show(const std::string& title, const std::string& reason, float timeValue,
                          float bestTimeValue, bool win) {
    stopAnimations();
    // A shrink that was cut short may not have reached its own reset, and a flag left true would
    // make hide() ignore the continue button.
    _leaving = false;
    _title = title;
    _reason = reason;
    _time = timeValue;
    _best = bestTimeValue;
    _win = win;
    gameObject()->SetActive(true);
    if (titleTxt) {
        titleTxt->text = title;
        // A long title wraps: smaller, so it stays clear of the rows below.
        titleTxt->fontSize = title.size() > 16 ? 52 : 76;
    }
    if (reasonTxt) {
        reasonTxt->text = reason;
        reasonTxt->gameObject()->SetActive(!reason.empty());
    }
    if (resultImage)
        resultImage->color = win ? engine::Color::white() : engine::Color{0.55f, 0.6f, 0.7f, 0.6f};
    if (noteTxt) {
        // The note is not a parameter, so setNote() must be called before show() for it to appear.
        noteTxt->text = _note;
        noteTxt->gameObject()->SetActive(!_note.empty());
    }
    if (timeValueTxt) timeValueTxt->text = GameTime::FormatTime(timeValue);
    if (BestTimeValueTxt) BestTimeValueTxt->text = GameTime::FormatBestTime(bestTimeValue);
    if (Window) {
        Window->color.a = 0;
        engine::tweenFade(Window, 0.8f, 0.3f);
    }
    if (PopupObj) {
        PopupObj->alpha = 0;
        // Undoes the switch-off made by hide(); without it a reopened window would not take taps.
        PopupObj->interactable = true;
        engine::tweenFade(PopupObj, 1.f, 0.2f);
    }
    if (engine::GameObject* p = panel()) {
        p->transform.localScale = {0.5f, 0.5f};
        engine::tweenScale(p, 1.f, 0.3f).setEase(engine::Ease::OutBack);
    }
}

std::pair<float, float> GameOverWindow::rowsBand() const {
    engine::GameObject* p = panel();
    if (!p || !p->parent()) return {0, 0};
    float low = 0, high = 0;
    bool any = false;
    for (const engine::Text* row : {titleTxt, reasonTxt, timeValueTxt, BestTimeValueTxt, noteTxt}) {
        // An empty reason or note hides its row, and a hidden row must not widen the band.
        if (!row || !row->gameObject()->activeSelf()) continue;
        // Rows sit directly on the panel; a row's backdrop is a little taller than its text.
        const engine::RectTransform& t = row->gameObject()->transform;
        // A row 40 high centred at 100 has a half of 36 and so covers 64 to 136.
        const float half = t.size.y / 2 + 16;
        // The first row sets both ends outright. Comparing it with the initial 0 would stretch the
        // band to the panel's centre even when no row is there.
        low = any ? std::min(low, t.localPosition.y - half) : t.localPosition.y - half;
        high = any ? std::max(high, t.localPosition.y + half) : t.localPosition.y + half;
        any = true;
    }
    // Through the panel's parent at the panel's resting scale (it grows in when shown).
    const engine::Affine world =
        p->parent()->transform.worldMatrix() * engine::Affine::trs(p->transform.localPosition, 0, {1, 1});
    return {world.apply({0, low}).y, world.apply({0, high}).y};
}

void GameOverWindow::setNote(const std::string& note) {
    _note = note;
}

void GameOverWindow::reopen() {
    // show() gets references to the members it assigns. Assigning a string to itself leaves it
    // unchanged, so the stored result survives.
    show(_title, _reason, _time, _best, _win);
}

void GameOverWindow::hide() {
    // A second tap while the panel shrinks would open the picker twice.
    if (_leaving || !isShown()) return;
    _leaving = true;
    if (PopupObj) PopupObj->interactable = false;
    engine::Ref<GameOverWindow> self(this);
    // Runs when the shrink completes, or at once without a panel. The window may be gone by then,
    // hence the Ref. Clearing _leaving last makes the window ready for its next showing.
    auto finish = [self] {
        GameOverWindow* w = self.get();
        if (!w) return;
        if (w->playWindow) w->playWindow->show();
        w->gameObject()->SetActive(false);
        w->_leaving = false;
    };
    if (engine::GameObject* p = panel()) {
        // The opening growth may still be running and would work against the shrink.
        engine::killTweens(p);
        engine::tweenScale(p, 0.f, 0.2f).onComplete(finish);
    } else {
        finish();
    }
}

void GameOverWindow::close() {
    stopAnimations();
    // Cleared here as well, since closing in the middle of a shrink may keep its final step from
    // running.
    _leaving = false;
    gameObject()->SetActive(false);
}
