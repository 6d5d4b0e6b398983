/*
 * Steps the clock through the layers that lie over a screen: toasts, the full-screen fader and the
 * loading indicator. Each is reached through a shared instance, runs on its own timing and removes
 * or hides itself when done. The tests look shortly before and shortly after each time limit, and
 * count callbacks to show that they run once or not at all.
 */
#include "ScreensFixture.h"
#include "shell/ui/overlays/FadeManager.h"
#include "shell/ui/overlays/IconWaitting.h"
#include "shell/ui/overlays/LoadingIndicator.h"
#include "shell/ui/overlays/ToastManager.h"

using namespace shell_test;

namespace {

class OverlayTest : public ShellTest {
  protected:
    OverlayTest() { game::canvasRoot(); }
};

TEST_F(OverlayTest, ASecondToastHurriesTheFirstAway) {
    ToastManager& toasts = ToastManager::Instance();
    toasts.ShowToast("Checked!!!");
    frames(0.3f);
    ToastV2* first = toasts._lastToast.get();
    ASSERT_NE(first, nullptr);
    // The toast rises as it plays, so by now it must be above the height it started from.
    EXPECT_GT(first->gameObject()->transform.localPosition.y, ToastV2::kStartHeight);
    engine::Ref<ToastV2> firstRef(first);

    toasts.ShowToast("Again");
    ToastV2* second = toasts._lastToast.get();
    ASSERT_NE(second, nullptr);
    // The new toast gets an object of its own and starts from the bottom, while the old one plays
    // on to its end.
    EXPECT_NE(second, first);
    EXPECT_FLOAT_EQ(second->gameObject()->transform.localPosition.y, ToastV2::kStartHeight);

    // 1.5 s of the first one's animation were left: at five times the speed they take 0.3 s.
    frames(0.45f);
    EXPECT_FALSE(firstRef);
    engine::Ref<ToastV2> secondRef(second);
    EXPECT_TRUE(secondRef);
    frames(1.5f);
    EXPECT_FALSE(secondRef);

    toasts.ShowToast("Alone");
    // A count of one shows that the two finished toasts took their objects with them.
    EXPECT_EQ(app.find("Canvas/Overlay")->childCount(), 1u);
}

TEST_F(OverlayTest, FaderCallsBackOnceWhenItsFadeEnds) {
    engine::GameObject* go = engine::GameObject::Create("FadeManager");
    auto* fade = engine::GameObject::Create("Fade", go)->addComponent<engine::Image>();
    fade->color.a = 0;
    go->addComponent<FadeManager>()->Fade = fade;
    ASSERT_EQ(FadeManager::Instance, go->getComponent<FadeManager>());

    int calls = 0;
    FadeManager::Instance->show(0.5f, [&] { ++calls; });
    // 0.4 s is short of the 0.5 s fade; the 0.2 s after it passes the end.
    frames(0.4f);
    EXPECT_EQ(calls, 0);
    frames(0.2f);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(fade->color.a, 1);
    frames(1);
    EXPECT_EQ(calls, 1);

    // Adding 10 keeps the two callbacks apart: 11 means that show() and hide() each called back
    // once.
    FadeManager::Instance->hide(0.25f, [&] { calls += 10; });
    frames(0.35f);
    EXPECT_EQ(calls, 11);
    EXPECT_FLOAT_EQ(fade->color.a, 0);

    // A second fader removes itself and leaves the first in charge.
    engine::GameObject* later = engine::GameObject::Create("FadeManager2");
    later->addComponent<FadeManager>();
    engine::Ref<engine::GameObject> laterRef(later);
    frames(0.05f);
    EXPECT_FALSE(laterRef);
    EXPECT_EQ(FadeManager::Instance, go->getComponent<FadeManager>());
}

class IndicatorTest : public OverlayTest {
  protected:
    // Null both before an indicator exists and after it has been destroyed.
    engine::GameObject* icon() const {
        LoadingIndicator* li = LoadingIndicator::instance.get();
        return li ? li->_iconLoading.get() : nullptr;
    }
    bool shown() const {
        LoadingIndicator* li = LoadingIndicator::instance.get();
        return li && li->gameObject()->activeInHierarchy();
    }
};

TEST_F(IndicatorTest, WithoutTimeOutTheIconComesLaterAndNothingTimesOut) {
    int calls = 0;
    LoadingIndicator::Show(LoadingIndicator::kNoTimeOut, [&] { ++calls; });
    frames(0.1f);
    ASSERT_TRUE(shown());
    ASSERT_NE(icon(), nullptr);
    EXPECT_FALSE(icon()->activeSelf());
    // Together with the 0.1 s above this passes the delay, after which the icon is switched on.
    frames(LoadingIndicator::kIconDelay);
    EXPECT_TRUE(icon()->activeSelf());
    // the icon spins while shown
    const float before = icon()->transform.localRotation;
    frames(0.2f);
    EXPECT_LT(icon()->transform.localRotation, before);
    frames(10);
    EXPECT_TRUE(shown());
    EXPECT_EQ(calls, 0);
}

TEST_F(IndicatorTest, TimeOutCallsBackAndHidesUnlessDismissedFirst) {
    int calls = 0;
    LoadingIndicator::Show(5, [&] { ++calls; });
    frames(0.1f);
    ASSERT_TRUE(shown());
    EXPECT_TRUE(icon()->activeSelf());
    // The clock stands at 4.9 s, just short of the limit of 5; the next 0.3 s takes it to 5.2.
    frames(4.8f);
    EXPECT_EQ(calls, 0);
    frames(0.3f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(shown());

    LoadingIndicator::Show(5, [&] { calls += 10; });
    frames(2);
    LoadingIndicator::Dismiss();
    // The limit would have come 3 s into this wait. Had Dismiss left the timer running, calls
    // would be 11.
    frames(6);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(shown());
}

}  // namespace
