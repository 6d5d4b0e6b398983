/*
 * Takes dialogs and popups through their life on a canvas: shown, tapped or sent the back key,
 * then closed and removed. A dialog is handed over by a creation callback and recorded under its
 * id in the DialogManager's _mapData, where one id holds one dialog at a time. Opening and closing
 * are animated, so a check that something has gone comes after enough frames. Dialogs are held by
 * Ref, which turns false once the object is destroyed.
 */
#include "ScreensFixture.h"
#include "shell/ui/dialogs/BasicPopup.h"
#include "shell/ui/dialogs/Dialog.h"
#include "shell/ui/dialogs/InputDialog.h"
#include "shell/ui/dialogs/PopupTransition.h"
#include "shell/ui/widgets/BasicButton.h"

using namespace shell_test;

namespace {

class DialogTest : public ShellTest {
  protected:
    // The canvas has to exist before a dialog or popup is put on it.
    DialogTest() { game::canvasRoot(); }

    // Returns the dialog once its creation callback has run and its opening animation is over, or
    // null if none came within a second. When given, pressed counts the presses of OK or Yes; No
    // has no callback.
    DialogTextV2* show(bool ok, int* pressed = nullptr) {
        DialogTextV2* made = nullptr;
        const auto created = [&made](DialogTextV2* d) { made = d; };
        const auto press = [pressed] {
            if (pressed) ++*pressed;
        };
        if (ok)
            Dialog::ShowDialogOk("Note", "Hello", press, "Fine", created);
        else
            Dialog::ShowDialogYesNo("Leave?", "Really leave?", press, {}, "Yes", "No", created);
        app.stepUntil([&] { return made != nullptr; }, 1);
        frames(0.6f);  // its opening animation
        return made;
    }
    // A destroyed dialog, a hidden one and one under a hidden parent all count as not visible.
    static bool visible(const engine::Ref<DialogTextV2>& d) {
        return d && d->gameObject()->activeInHierarchy();
    }
    std::size_t registered() const { return DialogManager::Default()->_mapData.size(); }
    // A point on the dimmed layer, well outside the dialog's panel.
    const engine::Vec2 kOutside{540, 200};
};

TEST_F(DialogTest, ASecondDialogWithTheSameIdReplacesTheFirst) {
    engine::Ref<DialogTextV2> first = show(true);
    ASSERT_TRUE(visible(first));
    EXPECT_EQ(first->_dialogId, DialogTextV2::ID_MESSAGE_BOX);
    // Both dialogs use ID_MESSAGE_BOX, so the second takes over the one entry in _mapData and the
    // first goes away without being dismissed by the test.
    engine::Ref<DialogTextV2> second = show(true);
    ASSERT_TRUE(visible(second));
    EXPECT_FALSE(visible(first));
    EXPECT_EQ(registered(), 1u);
    EXPECT_EQ(DialogManager::Default()->_mapData[DialogTextV2::ID_MESSAGE_BOX].get(), second.get());

    app.pressBack();
    frames(0.5f);
    EXPECT_FALSE(visible(second));
    EXPECT_EQ(registered(), 0u);
    EXPECT_FALSE(second);  // destroyed with its layer
}

TEST_F(DialogTest, OkDialogGoesOnATapOutsideAYesNoDialogDoesNot) {
    engine::Ref<DialogTextV2> ok = show(true);
    ASSERT_TRUE(visible(ok));
    // The OK dialog closes on outside taps, so a tap on its panel has to be told apart from one on
    // the layer behind it.
    app.tapAt({540, 960});  // on the panel itself
    frames(0.5f);
    EXPECT_TRUE(visible(ok));
    app.tapAt(kOutside);
    frames(0.5f);
    EXPECT_FALSE(visible(ok));

    int yes = 0;
    engine::Ref<DialogTextV2> yesNo = show(false, &yes);
    ASSERT_TRUE(visible(yesNo));
    EXPECT_FALSE(yesNo->_buttonMiddle->gameObject()->activeSelf());
    // A question needs an answer: the same tap that closed the OK dialog must leave this one open
    // until a button is pressed.
    app.tapAt(kOutside);
    frames(0.5f);
    EXPECT_TRUE(visible(yesNo));
    ASSERT_TRUE(app.tap(yesNo->_buttonLeft->gameObject()));
    frames(0.5f);
    EXPECT_EQ(yes, 1);
    EXPECT_FALSE(visible(yesNo));
}

TEST_F(DialogTest, WithoutAutoDismissAButtonRunsItsCallbacksAndTheDialogStays) {
    int pressed = 0;
    std::vector<int> indexes;
    engine::Ref<DialogTextV2> d = show(true, &pressed);
    ASSERT_TRUE(visible(d));
    d->_isAutoDismiss = false;
    d->RegisterButtonPressedEvent([&](DialogTextV2*, int i) { indexes.push_back(i); });
    ASSERT_TRUE(app.tap(d->_buttonMiddle->gameObject()));
    frames(0.5f);
    EXPECT_EQ(pressed, 1);
    // The middle button reports index 1 to listeners, in addition to running the callback given
    // when the dialog was shown.
    EXPECT_EQ(indexes, std::vector<int>{1});
    EXPECT_TRUE(visible(d));
    // the button kept the text given, the others their template text
    EXPECT_EQ(d->_buttonMiddle->gameObject()->getComponentInChildren<engine::Text>(true)->text, "Fine");
    EXPECT_EQ(d->_buttonLeft->gameObject()->getComponentInChildren<engine::Text>(true)->text, "Yes");
}

TEST_F(DialogTest, PopupWithoutAWindowClosesAtOnce) {
    engine::GameObject* go = engine::GameObject::Create("Popup", app.find("Canvas"));
    auto* popup = go->addComponent<BasicPopup>();
    int closed = 0;
    popup->OnClose = [&] { ++closed; };
    frames(0.05f);
    popup->Close();
    // The second call must not run OnClose again, though the object may still exist at this point.
    popup->Close();
    EXPECT_EQ(closed, 1);
    // Taken while the object is still there; a frame later it must read false, as there is no
    // window to animate first.
    engine::Ref<engine::GameObject> ref(go);
    frames(0.05f);
    EXPECT_FALSE(ref);
}

}  // namespace

namespace {

TEST_F(DialogTest, OnlyTheLastRegisteredDialogClearsItsBackHandler) {
    engine::Ref<DialogTextV2> a = show(true);
    engine::Ref<DialogTextV2> b = show(true);
    ASSERT_TRUE(visible(b));
    b->AutoManage(DialogTextV2::ID_RECONNECT);  // now b alone holds its id; a was replaced earlier
    // Under the shared id c would have replaced b. Since b has moved to ID_RECONNECT, both stay
    // registered: b there, c under ID_MESSAGE_BOX.
    engine::Ref<DialogTextV2> c = show(true);
    ASSERT_TRUE(visible(c));
    EXPECT_EQ(registered(), 2u);

    // Dismissing takes the dialog out of the map at once, and the handler is cleared only if the
    // map is then empty. No frame is stepped in between, so the flags are read while the dialogs
    // still exist.
    c->Dismiss();
    EXPECT_TRUE(c->_isEnableBackButtonHandler);  // b is still registered
    b->Dismiss();
    EXPECT_FALSE(b->_isEnableBackButtonHandler);
    EXPECT_EQ(registered(), 0u);
}

TEST_F(DialogTest, InputDialogHandsOverTheTextThenFadesAndRemovesItself) {
    engine::GameObject* go = engine::GameObject::Create("Input", app.find("Canvas"));
    auto* dialog = go->addComponent<InputDialog>();
    // Built by hand, so the parts the dialog works with must be wired before Setup and before the
    // first frame.
    dialog->cvGroup = go->addComponent<engine::CanvasGroup>();
    dialog->InputText = engine::GameObject::Create("Field", go)->addComponent<engine::InputField>();
    engine::GameObject* ok = engine::GameObject::Create("Ok", go);
    ok->addComponent<engine::Image>();
    ok->addComponent<engine::Button>();
    dialog->OkBtn = ok->addComponent<BasicButton>();
    std::string got;
    dialog->Setup("Name", [&](const std::string& text) { got = text; });
    frames(0.6f);
    dialog->InputText->setText("Magnus");
    ASSERT_TRUE(app.tap(ok));
    EXPECT_EQ(got, "Magnus");
    frames(0.6f);
    // Only the dialog component is removed. Whoever created the object still owns it and has to
    // destroy it.
    EXPECT_EQ(go->getComponent<InputDialog>(), nullptr);
    EXPECT_NEAR(go->getComponent<engine::CanvasGroup>()->alpha, 0.f, 1e-4);  // the faded object stays
}

TEST_F(DialogTest, PlacedWindowsGrowFromAFixedSmallScaleToTheirOwn) {
    struct Case {
        const char* what;
        float from;  // the scale the appear animation starts at, whatever the window's own scale
        float seconds;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*attach)(engine::GameObject*);
    };
    const Case cases[] = {
        {"PopupTransition", PopupTransition::kSmallScale, PopupTransition::kSeconds,
         [](engine::GameObject* go) {
             auto* t = go->addComponent<PopupTransition>();
             t->popupRect = go;
             t->canvasGroup = go->addComponent<engine::CanvasGroup>();
         }},
        {"InputDialog", InputDialog::kSmallScale, InputDialog::kSeconds,
         [](engine::GameObject* go) {
             go->addComponent<InputDialog>()->cvGroup = go->addComponent<engine::CanvasGroup>();
         }},
    };
    for (const Case& k : cases) {
        engine::GameObject* go = engine::GameObject::Create(k.what, app.find("Canvas"));
        // Set before the component is attached, so that 2 is the window's own scale, to which the
        // animation must return.
        go->transform.localScale = {2, 2};
        k.attach(go);
        app.step(0.001f);  // starts it: the animation has only just begun
        // The tolerance of 0.05 leaves room for the little growth of that first millisecond.
        EXPECT_NEAR(go->transform.localScale.x, k.from, 0.05f) << k.what;
        frames(k.seconds + 0.1f);
        EXPECT_NEAR(go->transform.localScale.x, 2.f, 1e-4f) << k.what;
        engine::GameObject::Destroy(go);
    }
}

}  // namespace
