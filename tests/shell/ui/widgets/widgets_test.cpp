/*
 * Exercises the small widgets that are added to ordinary UI objects: the button with its click
 * sound, the scaling on touch, the alpha fade and the custom mask. The fixtures build the objects
 * by hand under one canvas, then drive them by taps and frames of 1/60 s. Results are read from
 * the components themselves and from the list of sounds played. Some widgets do their work in
 * their first frame, so a test often sets the fields, steps one frame and only then acts.
 */
#include <cmath>

#include "platform/base/Log.h"
#include "shell/audio/SoundController.h"
#include "shell/ui/widgets/AutoScaleOnPressed.h"
#include "shell/ui/widgets/BasicButton.h"
#include "shell/ui/widgets/UICustomMask.h"
#include "shell/ui/widgets/uGUITweenAlpha.h"
#include "support/ShellFixture.h"

using namespace engine;
using namespace shell_test;

namespace {

class WidgetTest : public ShellTest {
  protected:
    // The click clip is registered here, so each widget test can play it without loading one
    // itself.
    WidgetTest() {
        root = GameObject::Create("Canvas");
        root->addComponent<Canvas>();
        addClip("Sounds/click");
    }
    // A tappable image with a button, a label below it and whatever the template adds.
    GameObject* buttonObject(const std::string& name) {
        GameObject* go = GameObject::Create(name, root);
        go->transform.size = {300, 120};
        go->addComponent<Image>();
        go->addComponent<Button>();
        GameObject* label = GameObject::Create("Label", go);
        label->addComponent<Text>()->text = "Play";
        return go;
    }
    GameObject* root = nullptr;
};

TEST_F(WidgetTest, BasicButtonPlaysTheClickThenCallsOnClick) {
    GameObject* go = buttonObject("Play");
    auto* b = go->addComponent<BasicButton>();
    EXPECT_EQ(b->Text(), "Play");
    b->Text("Start");
    EXPECT_EQ(go->find("Label")->getComponent<Text>()->text, "Start");

    std::vector<std::size_t> playsSeenByOnClick;
    // Notes how many sounds had been played when the action ran, which shows the order of the two
    // and not just that both happened.
    b->OnClick = [&] { playsSeenByOnClick.push_back(audio->plays.size()); };
    frame();
    ASSERT_TRUE(app.tap(go));
    ASSERT_EQ(audio->plays.size(), 1u);
    EXPECT_EQ(audio->plays[0].clip, "click");
    EXPECT_EQ(playsSeenByOnClick, (std::vector<std::size_t>{1}));  // the sound came first

    b->SetDisable(true);
    // A disabled button neither acts nor sounds: the count of plays below would otherwise be 3.
    app.tap(go);
    EXPECT_EQ(playsSeenByOnClick.size(), 1u);
    b->SetDisable(false);
    b->OnClick = nullptr;  // without an action the click still sounds
    app.tap(go);
    EXPECT_EQ(audio->plays.size(), 2u);

    SoundController::Instance()->SetMuteSound(true);
    b->OnClick = [&] { playsSeenByOnClick.push_back(audio->plays.size()); };
    app.tap(go);
    // The count is still 2 when the action runs, so muting stops the sound without stopping the
    // click.
    EXPECT_EQ(playsSeenByOnClick.back(), 2u);  // muted: the action alone
}

TEST_F(WidgetTest, FrontImageSpriteIsReplacedOnlyWhenThereIsOne) {
    auto* b = buttonObject("B")->addComponent<BasicButton>();
    auto sprite = Sprite::solid(2, 2, Color::white());
    b->setFrontImageSprite(sprite);  // no front image: nothing happens
    // Given only now, so the call above had nowhere to put the sprite and had to return without
    // harm.
    b->frontImage = GameObject::Create("Front", b->gameObject())->addComponent<Image>();
    b->setFrontImageSprite(sprite);
    EXPECT_EQ(b->frontImage->sprite, sprite);
}

TEST_F(WidgetTest, AutoScaleGrowsOnTouchAndReturnsWhenTheTouchLeaves) {
    struct Case {
        const char* what;
        bool interactable;
        float grownScale;
    };
    for (const Case& k : {Case{"interactable", true, 1.2f}, Case{"not interactable", false, 1.f}}) {
        GameObject* go = buttonObject(k.what);
        go->getComponent<Button>()->interactable = k.interactable;
        auto* scale = go->addComponent<AutoScaleOnPressed>();
        // The value is added to the normal scale: 1 + 0.2 gives the 1.2 expected for an
        // interactable button, while the other stays at 1.
        scale->_scaleValue = 0.2f;
        frame();
        const Vec2 at = app.screenCenter(go);
        app.pointerDown(at);
        // Long enough for the growth to finish while the finger is still down.
        app.stepFor(0.3f);
        EXPECT_NEAR(go->transform.localScale.x, k.grownScale, 1e-4) << k.what;
        app.pointerUp(at);
        app.stepFor(0.3f);
        EXPECT_NEAR(go->transform.localScale.x, 1.f, 1e-4) << k.what;
        GameObject::Destroy(go);
        // Lets the destroyed button go before the next case creates its own at the same place.
        frame();
    }
}

// Builds faders field by field and measures them in frames, as the end of a fade and its callback
// do not fall in the same frame.
class FadeTest : public WidgetTest {
  protected:
    uGUITweenAlpha* fader(GameObject* parent, const std::string& name, float from, float to, float duration) {
        GameObject* go = GameObject::Create(name, parent);
        go->addComponent<Image>();
        auto* t = go->addComponent<uGUITweenAlpha>();
        t->_from = from;
        t->_to = to;
        t->_duration = duration;
        return t;
    }
    // Frames until the callback runs; the frame in which the fade reached its end is `reached`.
    int framesUntilCallback(uGUITweenAlpha* t, int& reached) {
        bool done = false;
        reached = -1;
        t->Play([&] { done = true; });
        if (!t->_isRunning) reached = 0;  // Play runs the first step at once
        for (int n = 1; n <= 200; ++n) {
            frame();
            // Looked at before done, so that a fade which ends and calls back in one frame would
            // still record its end.
            if (reached < 0 && !t->_isRunning) reached = n;
            if (done) return n;
        }
        return -1;
    }
};

TEST_F(FadeTest, FadeFrameCounts) {
    struct Case {
        float from, to, duration;
        int reachedAtMost;
    };
    // Play takes the first step at once; each frame after that is one more step of 1/60 s. At 60
    // frames per second a half-second fade reaches its end after about 30 frames.
    for (const Case& k : {Case{0, 1, 0.5f, 31}, Case{1, 0, 0.25f, 16}, Case{0.4f, 0.4f, 0.5f, 0}}) {
        uGUITweenAlpha* t = fader(root, "F", k.from, k.to, k.duration);
        int reached = 0;
        const int called = framesUntilCallback(t, reached);
        EXPECT_LE(reached, k.reachedAtMost) << k.from << "->" << k.to;
        // Allows two frames less than the maximum: 29 to 31 for the half-second fade. The max
        // keeps the bound from going below 0.
        EXPECT_GE(reached, std::max(k.reachedAtMost - 2, 0)) << k.from << "->" << k.to;
        EXPECT_EQ(called, reached + 1) << "one frame after the end";
        // For 0 to 1 in half a second a step is 1 / 0.5 / 60, about 0.033, so the alpha may end
        // that far beyond its target.
        const float step = std::fabs(k.to - k.from) / k.duration / 60;  // the last step may overshoot
        EXPECT_NEAR(t->gameObject()->getComponent<Image>()->canvasAlpha, k.to, step + 1e-4f);
        GameObject::Destroy(t->gameObject());
    }
}

TEST_F(FadeTest, PlayingAgainRestartsFromTheStartAndOnCompleteFollowsEveryFade) {
    uGUITweenAlpha* t = fader(root, "F", 0, 1, 0.5f);
    int completes = 0;
    t->OnComplete.addListener([&] { ++completes; });
    t->Play(nullptr);
    // Half of the half-second fade, so the alpha is near 0.5 and a restart from 0 can be told from
    // simply going on.
    app.stepFor(0.25f);
    Image* img = t->gameObject()->getComponent<Image>();
    EXPECT_GT(img->canvasAlpha, 0.4f);
    t->Play(nullptr);
    EXPECT_LT(img->canvasAlpha, 0.05f);  // back at 0, plus the step Play takes at once
    app.stepFor(0.6f);
    EXPECT_EQ(completes, 1);  // the first fade was cut short and never completed
}

TEST_F(FadeTest, AWidgetDestroyedMidFadeNeverCallsBack) {
    uGUITweenAlpha* t = fader(root, "F", 0, 1, 0.5f);
    bool called = false;
    int completes = 0;
    t->OnComplete.addListener([&] { ++completes; });
    t->Play([&] { called = true; });
    app.stepFor(0.2f);
    // Destroyed at 0.2 s of 0.5; the wait that follows runs past the time at which the fade would
    // have ended.
    GameObject::Destroy(t->gameObject());
    app.stepFor(0.5f);
    EXPECT_FALSE(called);
    EXPECT_EQ(completes, 0);
}

TEST_F(FadeTest, ChildrenFollowAndTogglesOrHiddenWidgetsDoNotFade) {
    uGUITweenAlpha* parent = fader(root, "P", 1, 0, 0.2f);
    // Play passes the fade on through the children to the grandchildren, adding a fader where an
    // object has none and handing down the delay.
    parent->_includeChild = true;
    parent->_delay = 0.1f;
    GameObject* child = GameObject::Create("C", parent->gameObject());
    child->addComponent<Image>();
    GameObject* grandchild = GameObject::Create("G", child);
    grandchild->addComponent<Image>();
    parent->Play(nullptr);
    auto* childFade = child->getComponent<uGUITweenAlpha>();
    ASSERT_NE(childFade, nullptr);
    EXPECT_FLOAT_EQ(childFade->_delay, 0.1f);
    ASSERT_NE(grandchild->getComponent<uGUITweenAlpha>(), nullptr);
    app.stepFor(0.5f);
    // Not an exact 0, because the last step may carry the alpha a little below it.
    EXPECT_LE(grandchild->getComponent<Image>()->canvasAlpha, 0.f);

    uGUITweenAlpha* toggle = fader(root, "T", 0, 1, 0.2f);
    toggle->gameObject()->addComponent<Toggle>();
    uGUITweenAlpha* hidden = fader(root, "H", 0, 1, 0.2f);
    hidden->gameObject()->SetActive(false);
    // Play must refuse both, a fader that sits on a Toggle and one whose object is inactive, and
    // leave them not running.
    for (uGUITweenAlpha* t : {toggle, hidden}) {
        t->Play(nullptr);
        EXPECT_FALSE(t->_isRunning);
    }
}

TEST_F(FadeTest, SettingsNamesAutoRunAndTheRangeWarning) {
    platform::LogCapture log;
    uGUITweenAlpha* a = fader(root, "A", 0, 1, 0.2f);
    // Two faders on one object: the name decides which of them PlayWithName starts.
    auto* b = a->gameObject()->addComponent<uGUITweenAlpha>();
    b->_name = "out";
    uGUITweenAlpha::PlayWithName(a->gameObject(), "out", nullptr);
    EXPECT_TRUE(b->_isRunning);
    EXPECT_FALSE(a->_isRunning);

    TweenAlphaSetting s;
    s._from = 0;
    // Out of range on purpose: the fader logs a warning but takes the value over unchanged, with
    // no clamping.
    s._to = 2;
    s._duration = 0.1f;
    a->Play(s, nullptr);
    EXPECT_TRUE(
        log.contains("uGUITweenAlpha only run from 0 to 1 , other value will cause the wrong behaviour !!!"));
    EXPECT_FLOAT_EQ(a->_to, 2.f);

    uGUITweenAlpha* autoRun = fader(root, "Auto", 1, 0, 0.1f);
    // Auto-run takes effect when the component starts, so the field can still be set after the
    // fader has been created.
    autoRun->_isAutoRun = true;
    EXPECT_FALSE(autoRun->_isRunning);
    frame();  // Start
    EXPECT_TRUE(autoRun->_isRunning);
}

TEST_F(WidgetTest, MaskRecordsTheSpriteRectangleAndItsMaterial) {
    GameObject* go = GameObject::Create("Masked", root);
    go->addComponent<Image>()->sprite = Sprite::solid(16, 8, Color::white());
    auto* mask = go->addComponent<UICustomMask>();
    mask->_mask = Sprite::solid(4, 4, Color::black());
    // The material is made in the mask's first frame, by which time the sprite and the mask image
    // must be set.
    frame();
    ASSERT_NE(mask->material(), nullptr);
    EXPECT_EQ(mask->material()->shader, "UI/CustomMask");
    EXPECT_EQ(mask->material()->_Mask, mask->_mask);
    // The image's sprite covers its whole texture, so the rectangle runs from 0, 0 to 1, 1
    // whatever its size of 16 by 8; the material must hold the same four numbers.
    EXPECT_EQ(mask->_maskUvVector, (std::array<float, 4>{0, 0, 1, 1}));
    EXPECT_EQ(mask->material()->_MaskUv, mask->_maskUvVector);
}

}  // namespace
