/*
 * Steps tweens and sequences through chosen amounts of time and compares positions, scales,
 * rotation and alpha with values worked out by hand. A tween advances with each frame, starting
 * with the first one after its creation, and reports its end through onComplete. Sequences place
 * tweens, pauses and callbacks on one timeline. Killing a tween and destroying its target are the
 * two ways shown to end it early.
 */
#include "EngineFixture.h"

using namespace engine;
using namespace engine_test;

namespace {

TEST(Easing, EndsAndShapes) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                   Ease::InBack, Ease::OutBack, Ease::InOutSine}) {
        // Every curve must start at 0 and end at 1, even those that leave that range in between;
        // otherwise a tween would jump at its ends.
        EXPECT_NEAR(evaluateEase(e, 0), 0, 1e-5);
        EXPECT_NEAR(evaluateEase(e, 1), 1, 1e-5);
    }
    EXPECT_GT(evaluateEase(Ease::OutQuad, 0.5f), 0.5f);
    EXPECT_GT(evaluateEase(Ease::OutBack, 0.8f), 1.f);  // overshoots
    EXPECT_LT(evaluateEase(Ease::InBack, 0.2f), 0.f);   // pulls back
}

TEST_F(EngineTest, TweenReachesItsEndAndCompletesOnce) {
    GameObject* go = GameObject::Create("G");
    int done = 0;
    tweenLocalMove(go, {100, 50}, 0.5f).onComplete([&] { ++done; });
    // Half of the time gives 1 - 0.5 * 0.5 = 0.75 on OutQuad, so x is near 75.
    frame(0.25f);
    EXPECT_GT(go->transform.localPosition.x, 50);  // OutQuad is past half way at half time
    app.stepFor(1, 10);
    EXPECT_EQ(go->transform.localPosition, (Vec2{100, 50}));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(app.engine().tweens().activeCount(), 0u);
}

TEST_F(EngineTest, DelayRelativeAndYoyoLoops) {
    GameObject* go = GameObject::Create("G");
    go->transform.localScale = {1, 1};
    int done = 0;
    // Relative adds the value to the scale at the start: 1 + 1 = 2 is the far end, and Yoyo brings
    // it back to 1.
    tweenScale(go, 1, 1)
        .setRelative()
        .setEase(Ease::Linear)
        .setDelay(0.5f)
        .setLoops(2, LoopType::Yoyo)
        .onComplete([&] { ++done; });
    // Running totals: 0.4 s lies in the 0.5 s delay, 1.5 s ends the first loop, 2.0 s is half way
    // back, and 2.6 s is past the end at 2.5 s.
    frame(0.1f);
    app.stepFor(0.3f, 10);
    EXPECT_NEAR(go->transform.localScale.x, 1, 1e-4);  // still in the delay
    app.stepFor(1.1f, 10);
    EXPECT_NEAR(go->transform.localScale.x, 2, 1e-4);  // end of the first loop
    app.stepFor(0.5f, 10);
    EXPECT_NEAR(go->transform.localScale.x, 1.5f, 1e-4);  // half way back
    app.stepFor(0.6f, 10);
    EXPECT_NEAR(go->transform.localScale.x, 1, 1e-4);
    EXPECT_EQ(done, 1);
}

TEST_F(EngineTest, IncrementalEndlessRotationAndKillWithoutComplete) {
    GameObject* go = GameObject::Create("Spin");
    int done = 0;
    Tween spin =
        tweenRotate(go, -360, 0.7f).setRelative().setEase(Ease::Linear).setLoops(-1, LoopType::Incremental);
    spin.onComplete([&] { ++done; });
    frame(0.1f);
    app.stepFor(1.3f, 10);
    EXPECT_NEAR(go->transform.localRotation, -720, 1e-2);
    // Without an argument the value stays where it is and onComplete is not called.
    spin.kill();
    const float stopped = go->transform.localRotation;
    app.stepFor(1, 10);
    EXPECT_EQ(go->transform.localRotation, stopped);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(spin.isActive());
}

TEST_F(EngineTest, KillCompleteJumpsToTheEnd) {
    GameObject* go = GameObject::Create("G");
    int done = 0;
    Tween t = tweenLocalMoveY(go, 200, 2).onComplete([&] { ++done; });
    frame(0.1f);
    frame(0.1f);
    // Only 0.2 s of 2 s has passed; true sets the end value and runs onComplete inside the call.
    t.kill(true);
    EXPECT_FLOAT_EQ(go->transform.localPosition.y, 200);
    EXPECT_EQ(done, 1);
    // Returns how many tweens it ended, none here because the finished one has already left.
    EXPECT_EQ(killTweens(go), 0);
}

TEST_F(EngineTest, SequenceRunsItemsInOrder) {
    GameObject* c = canvas();
    GameObject* toast = GameObject::Create("Toast", c);
    toast->transform.localPosition = {0, -220};
    auto* group = toast->addComponent<CanvasGroup>();
    std::vector<std::string> order;
    Sequence s = newSequence();
    s.append(tweenLocalMove(toast, {0, -120}, 1).onComplete([&] { order.push_back("moved"); }))
        .append(tweenFade(group, 0, 0.8f))
        .join(tweenScale(toast, 2, 0.4f))
        .appendInterval(0.2f)
        .appendCallback([&] { order.push_back("callback"); });
    s.onComplete([&] { order.push_back("done"); });
    // 1 for the move, 0.8 for the fade and 0.2 for the pause. The joined scale starts with the
    // fade and takes 0.4, so it adds nothing.
    EXPECT_NEAR(s.duration(), 2.0f, 1e-5);
    frame(0.1f);
    // The clock stands at 1.1 s, just into the fade. The later steps reach 1.5 s, where the scale
    // ended at 1.4, and 2.2 s, past the end.
    app.stepFor(1, 10);
    EXPECT_FLOAT_EQ(toast->transform.localPosition.y, -120);
    EXPECT_LT(group->alpha, 1);  // the fade started where the move ended
    EXPECT_GT(group->alpha, 0.5f);
    EXPECT_EQ(order, (std::vector<std::string>{"moved"}));
    app.stepFor(0.4f, 10);
    EXPECT_NEAR(toast->transform.localScale.x, 2, 1e-3);
    EXPECT_GT(group->alpha, 0);
    app.stepFor(0.7f, 10);
    EXPECT_NEAR(group->alpha, 0, 1e-3);
    EXPECT_EQ(order, (std::vector<std::string>{"moved", "callback", "done"}));
}

TEST_F(EngineTest, TimeScaleSpeedsARunningSequence) {
    GameObject* go = GameObject::Create("G");
    Sequence s = newSequence();
    s.append(tweenLocalMoveY(go, 100, 1).setEase(Ease::Linear));
    frame(0.1f);
    frame(0.2f);
    s.setTimeScale(5);
    // 0.1 + 0.2 s at normal speed plus 0.1 s at five times gives 0.8 s of the linear move, so y is
    // 80.
    frame(0.1f);  // 0.2 + 0.5
    EXPECT_NEAR(go->transform.localPosition.y, 80, 1e-3);
}

TEST_F(EngineTest, DestroyedTargetEndsItsTweensQuietly) {
    GameObject* c = canvas();
    Image* img = image(c, "Fade", {0, 0}, {10, 10});
    GameObject* mover = GameObject::Create("M");
    int callbacks = 0;
    // The image dies with its parent canvas, and this callback must then never run.
    tweenFade(img, 0, 1).onComplete([&] { ++callbacks; });
    Sequence s = newSequence();
    s.append(tweenLocalMoveY(mover, 10, 1)).appendCallback([&] { ++callbacks; });
    frame(0.1f);
    GameObject::Destroy(c);
    GameObject::Destroy(mover);
    app.stepFor(2, 10);  // under ASan a write to the freed objects would show here
    EXPECT_EQ(app.engine().tweens().activeCount(), 0u);
    EXPECT_EQ(callbacks, 1);  // only the sequence's own callback: the sequence has no target
}

}  // namespace
