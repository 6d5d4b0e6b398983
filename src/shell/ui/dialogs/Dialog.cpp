/*
 * Turns the common question and notice boxes into calls to DialogTextV2::Show. The button layout
 * is set in the created callback, because the dialog does not exist yet when these functions
 * return. The caller's own callback runs last, so it can still change what was set up here.
 */
#include "shell/ui/dialogs/Dialog.h"

void Dialog::ShowDialogText(const std::string& title, const std::string& content, Callback btn1Callback,
                            Callback btn2Callback, Callback btn3Callback, const std::string& txtBtn1,
                            const std::string& txtBtn2, const std::string& txtBtn3,
                            CreatedCallback callbackCreated) {
    DialogTextV2::Show(title, content, std::move(btn1Callback), std::move(btn2Callback),
                       std::move(btn3Callback), txtBtn1, txtBtn2, txtBtn3, std::move(callbackCreated));
}

void Dialog::ShowDialogOk(const std::string& title, const std::string& content, Callback btn2Callback,
                          const std::string& txtBtn2, CreatedCallback callbackCreated) {
    // The empty left and right slots need no labels or callbacks, since those buttons are hidden
    // once the dialog exists.
    DialogTextV2::Show(title, content, {}, std::move(btn2Callback), {}, "", txtBtn2, "",
                       [callbackCreated = std::move(callbackCreated)](DialogTextV2* dialog) {
                           dialog->EnableButton(false, true, false);
                           // A tap outside goes straight to Dismiss, so btn2Callback runs only for
                           // the button itself.
                           dialog->RegisterAutoDimissOutside();
                           if (callbackCreated) callbackCreated(dialog);
                       });
}

void Dialog::ShowDialogYesNo(const std::string& title, const std::string& content, Callback btn1Callback,
                             Callback btn3Callback, const std::string& txtBtn1, const std::string& txtBtn3,
                             CreatedCallback callbackCreated) {
    DialogTextV2::Show(title, content, std::move(btn1Callback), {}, std::move(btn3Callback), txtBtn1, "",
                       txtBtn3, [callbackCreated = std::move(callbackCreated)](DialogTextV2* dialog) {
                           // Buttons count from 0 in onButton, so the 2 below selects the right
                           // one and the back key runs btn3Callback.
                           dialog->EnableButton(true, false, true);
                           // Closing the question is answering it No: its asker never waits on.
                           dialog->_backButton = 2;
                           if (callbackCreated) callbackCreated(dialog);
                       });
}
