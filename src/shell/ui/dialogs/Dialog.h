#pragma once
// Shortcuts for the common text dialogs.
#include <string>

#include "shell/ui/dialogs/DialogTextV2.h"

class Dialog {
  public:
    using Callback = DialogTextV2::Callback;
    using CreatedCallback = DialogTextV2::CreatedCallback;

    static void ShowDialogText(const std::string& title, const std::string& content, Callback btn1Callback,
                               Callback btn2Callback, Callback btn3Callback, const std::string& txtBtn1,
                               const std::string& txtBtn2, const std::string& txtBtn3,
                               CreatedCallback callbackCreated = {});
    // One middle button; a tap on the dimmed area outside dismisses it.
    static void ShowDialogOk(const std::string& title, const std::string& content, Callback btn2Callback,
                             const std::string& txtBtn2, CreatedCallback callbackCreated = {});
    // Left and right buttons; a tap outside does not dismiss it, the back key presses the right one.
    static void ShowDialogYesNo(const std::string& title, const std::string& content, Callback btn1Callback,
                                Callback btn3Callback, const std::string& txtBtn1, const std::string& txtBtn3,
                                CreatedCallback callbackCreated = {});
};
