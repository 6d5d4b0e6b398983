/*
 * Declares a dialog made of widget pointers, which stay null until something assigns them, and
 * std::function members that hold the reactions to its buttons. Show and ShowDialog take the same
 * title, content, three callbacks and three button texts. The Update and Enable calls carry the
 * same three-button order, so texts, callbacks and enabled states can be changed separately on an
 * existing dialog.
 */
#pragma once
// The text dialog: a title, a scrolling text and up to three buttons (left, middle, right).
#include <functional>
#include <string>

#include "shell/ui/dialogs/DialogBase.h"

class DialogTextV2 : public DialogBase {
  public:
    static constexpr const char* kPrefabPath = "Prefabs/DialogText/DialogText";
    static constexpr int ID_MESSAGE_BOX = 1000;
    static constexpr int ID_RECONNECT = 1001;
    static constexpr int ID_NEWUSER = 1002;

    using Callback = std::function<void()>;
    using PressCallback = std::function<void(DialogTextV2*, int)>;
    using CreatedCallback = std::function<void(DialogTextV2*)>;

    float _maxScrollViewHeight = 900;
    engine::GameObject* _scrollViewLayoutElem = nullptr;
    engine::Text* _content = nullptr;
    engine::Button* _buttonLeft = nullptr;
    engine::Button* _buttonMiddle = nullptr;
    engine::Button* _buttonRight = nullptr;
    Callback _callbackBtnLeft;
    Callback _callbackBtnMid;
    Callback _callbackBtnRight;
    // Empty until RegisterButtonPressedEvent sets it, and calling an empty std::function throws,
    // so it has to be tested before each call.
    PressCallback _callbackBtnPress;
    // The button (0 left, 1 middle, 2 right) the back key presses; -1: it only dismisses the dialog.
    int _backButton = -1;

    // Show is static and returns nothing, so callbackCreated is the way its signature offers a
    // caller to receive the dialog.
    static void Show(const std::string& title, const std::string& content, Callback btn1Callback,
                     Callback btn2Callback, Callback btn3Callback, const std::string& txtBtn1,
                     const std::string& txtBtn2, const std::string& txtBtn3, CreatedCallback callbackCreated);

    void ShowDialog(const std::string& title, const std::string& content, Callback btn1Callback,
                    Callback btn2Callback, Callback btn3Callback, const std::string& txtBtn1,
                    const std::string& txtBtn2, const std::string& txtBtn3);
    void UpdateButtonText(const std::string& txtBtn1, const std::string& txtBtn2, const std::string& txtBtn3);
    void UpdateCallback(Callback btn1Callback, Callback btn2Callback, Callback btn3Callback);
    void EnableButton(bool isEnableBtn1, bool isEnableBtn2, bool isEnableBtn3);
    // There is room for one listener: a second registration replaces the first, and an empty
    // function removes it.
    void RegisterButtonPressedEvent(PressCallback callback) { _callbackBtnPress = std::move(callback); }

    void OnBackKey() override;

  protected:
    void Start() override;

  private:
    void onButton(int index);
    float preferredContentHeight() const;
};
