/*
 * Shows a text box with up to three buttons and routes each press to its callback. Show creates
 * the dialog asynchronously, fills it and starts its animation, then lets the caller adjust it
 * before it is registered. Taps and the back key meet in onButton, which runs the callback and
 * then normally dismisses the dialog.
 */
#include "shell/ui/dialogs/DialogTextV2.h"

#include <algorithm>

#include "platform/engine/Engine.h"

void DialogTextV2::Show(const std::string& title, const std::string& content, Callback btn1Callback,
                        Callback btn2Callback, Callback btn3Callback, const std::string& txtBtn1,
                        const std::string& txtBtn2, const std::string& txtBtn3,
                        CreatedCallback callbackCreated) {
    // The lambda captures copies because the dialog arrives later, when the strings passed by
    // reference may no longer exist.
    CreateDialog<DialogTextV2>(
        kPrefabPath,
        [=](DialogTextV2* dialog) {
            if (!dialog) return;
            dialog->ShowDialog(title, content, btn1Callback, btn2Callback, btn3Callback, txtBtn1, txtBtn2,
                               txtBtn3);
            if (callbackCreated) callbackCreated(dialog);
            // Comes after callbackCreated so the caller can register the dialog under its own id.
            // Otherwise it takes the shared message box id and replaces any live box already
            // there.
            if (dialog->_dialogId == kNotRegistered) dialog->AutoManage(ID_MESSAGE_BOX);
        },
        true);
}

void DialogTextV2::ShowDialog(const std::string& title, const std::string& content, Callback btn1Callback,
                              Callback btn2Callback, Callback btn3Callback, const std::string& txtBtn1,
                              const std::string& txtBtn2, const std::string& txtBtn3) {
    UpdateTitle(title);
    if (_content) _content->text = content;
    // The text must be set before it is measured. With a maximum of 300, a text 120 high gets 120
    // and one 500 high gets 300.
    if (_scrollViewLayoutElem)
        _scrollViewLayoutElem->transform.size.y = std::min(preferredContentHeight(), _maxScrollViewHeight);
    UpdateButtonText(txtBtn1, txtBtn2, txtBtn3);
    UpdateCallback(std::move(btn1Callback), std::move(btn2Callback), std::move(btn3Callback));
    ShowAnimation();
}

float DialogTextV2::preferredContentHeight() const {
    if (!_content) return 0;
    const float width = _content->gameObject()->transform.size.x;
    // Rendering the text gives its true height, with wrapping at the current width if the text
    // wraps; a width of 0 is passed when it does not.
    if (engine::TextRenderer* tr = engine::Engine::current().textRenderer())
        if (engine::SpritePtr s = tr->renderText(_content->text, _content->fontSize, _content->bold,
                                                 _content->wrap ? int(width) : 0))
            return float(s->height);
    // No text hook (headless runs without fonts): one line per text line.
    const auto lines = std::count(_content->text.begin(), _content->text.end(), '\n') + 1;
    // Two lines at font size 24 give 2 * 24 * 1.25 = 60. Only explicit line breaks count, so
    // wrapped lines add nothing.
    return float(lines) * float(_content->fontSize) * 1.25f;
}

void DialogTextV2::UpdateButtonText(const std::string& txtBtn1, const std::string& txtBtn2,
                                    const std::string& txtBtn3) {
    const auto set = [](engine::Button* button, const std::string& text) {
        // An empty string keeps the label the button already has.
        if (!button || text.empty()) return;
        if (auto* label = button->gameObject()->getComponentInChildren<engine::Text>(true))
            label->text = text;
    };
    set(_buttonLeft, txtBtn1);
    set(_buttonMiddle, txtBtn2);
    set(_buttonRight, txtBtn3);
}

void DialogTextV2::UpdateCallback(Callback btn1Callback, Callback btn2Callback, Callback btn3Callback) {
    _callbackBtnLeft = std::move(btn1Callback);
    _callbackBtnMid = std::move(btn2Callback);
    _callbackBtnRight = std::move(btn3Callback);
}

void DialogTextV2::EnableButton(bool isEnableBtn1, bool isEnableBtn2, bool isEnableBtn3) {
    if (_buttonLeft) _buttonLeft->gameObject()->SetActive(isEnableBtn1);
    if (_buttonMiddle) _buttonMiddle->gameObject()->SetActive(isEnableBtn2);
    if (_buttonRight) _buttonRight->gameObject()->SetActive(isEnableBtn3);
}

void DialogTextV2::Start() {
    engine::Button* buttons[] = {_buttonLeft, _buttonMiddle, _buttonRight};
    // The index is what onButton and _backButton use: 0 left, 1 middle, 2 right. The listeners
    // hold only this index, so callbacks replaced later through UpdateCallback apply to the next
    // press.
    for (int i = 0; i < 3; ++i) {
        if (!buttons[i]) continue;
        engine::Ref<DialogTextV2> self(this);
        buttons[i]->onClick.addListener([self, i] {
            if (DialogTextV2* d = self.get()) d->onButton(i);
        });
    }
}

void DialogTextV2::OnBackKey() {
    // Answered once: a second press while it shrinks away is swallowed.
    UnRegisterBackHandler();
    // A negative _backButton means no button stands for the back key: the dialog closes without
    // running a button callback.
    if (_backButton < 0) {
        Dismiss();
    } else {
        onButton(_backButton);
    }
}

void DialogTextV2::onButton(int index) {
    const Callback& cb = index == 0 ? _callbackBtnLeft : index == 1 ? _callbackBtnMid : _callbackBtnRight;
    if (cb) cb();
    // Dismiss only starts the animation, so the dialog still exists when _callbackBtnPress
    // receives it below. With _isAutoDismiss off, the dialog stays open and closing it is left to
    // the callbacks.
    if (_isAutoDismiss) Dismiss();
    if (_callbackBtnPress) _callbackBtnPress(this, index);
}
