/*
 * Checks how work queued from the main thread or a worker ends up running on the main thread.
 * QueueOnMainThread stores a callback, with an optional delay and owner token; each frame runs the
 * immediate batch first and then the delayed callbacks that are due. Most callbacks here append to
 * ran, so the tests read order and count from it. ThreadQueue is a component made on first use
 * from the main thread, while workers may queue work but not create it.
 */
#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>

#include "platform/base/Log.h"
#include "shell/core/ThreadHelper.h"
#include "shell/core/ThreadQueue.h"
#include "support/ShellFixture.h"

using namespace engine;
using namespace shell_test;

namespace {

using Lines = std::vector<std::string>;

class ThreadQueueTest : public ShellTest {
  protected:
    // Frames whose steps add up exactly, so due times are not a matter of rounding.
    void tick() { frame(0.125f); }
    std::function<void()> note(const std::string& s) {
        return [this, s] { ran.push_back(s); };
    }
    Lines ran;
};

TEST_F(ThreadQueueTest, TheQueueIsMadeOnFirstUseAndSurvivesSceneChanges) {
    ThreadQueue* q = ThreadQueue::Current();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->gameObject()->name(), "Loom");
    EXPECT_EQ(q->gameObject()->scene(), &eng().scenes().persistentScene());
    ThreadQueue::Initialize();
    EXPECT_EQ(ThreadQueue::Current(), q);
}

TEST_F(ThreadQueueTest, ImmediateWorkRunsOnceAtTheNextFrameInQueueOrder) {
    ThreadQueue::QueueOnMainThread(note("a"));
    ThreadQueue::QueueOnMainThread(note("b"), 0);
    ThreadQueue::QueueOnMainThread([this] {
        ran.push_back("c");
        ThreadQueue::QueueOnMainThread(note("queued by c"));  // waits for the next frame
    });
    // Queueing does not call anything itself, not even with a delay of 0.
    EXPECT_TRUE(ran.empty());
    tick();
    EXPECT_EQ(ran, (Lines{"a", "b", "c"}));
    tick();
    EXPECT_EQ(ran, (Lines{"a", "b", "c", "queued by c"}));
    tick();
    EXPECT_EQ(ran.size(), 4u);
}

TEST_F(ThreadQueueTest, DelayedWorkRunsAtTheFirstFrameWhoseClockHasReachedItsTime) {
    tick();                                                 // clock 0.125
    ThreadQueue::QueueOnMainThread(note("half"), 0.5f);     // due at 0.625
    ThreadQueue::QueueOnMainThread(note("first"), 0.25f);   // due at 0.375
    ThreadQueue::QueueOnMainThread(note("second"), 0.25f);  // same frame, queued later
    Lines at;
    for (int i = 0; i < 6; ++i) {
        tick();
        // Entries 0 to 3 are taken at 0.25, 0.375, 0.5 and 0.625: two callbacks have run by entry
        // 1, and the third joins at entry 3.
        at.push_back(std::to_string(eng().time().time) + ":" + std::to_string(ran.size()));
    }
    EXPECT_EQ(ran, (Lines{"first", "second", "half"}));
    EXPECT_EQ(at[1], std::to_string(0.375) + ":2");
    EXPECT_EQ(at[2], std::to_string(0.5) + ":2");
    EXPECT_EQ(at[3], std::to_string(0.625) + ":3");
}

TEST_F(ThreadQueueTest, AFailingCallbackDropsTheRestOfItsBatchAndPostponesDelayedWork) {
    platform::LogCapture log;
    ThreadQueue::QueueOnMainThread(note("before"), 0.125f);  // due at the next frame
    ThreadQueue::QueueOnMainThread(note("a"));
    ThreadQueue::QueueOnMainThread([] { throw std::runtime_error("boom"); });
    ThreadQueue::QueueOnMainThread(note("dropped"));
    tick();
    // The exception ends the frame's work after "a": "dropped" is lost with its batch, while
    // "before", though due, stays among the delayed callbacks.
    EXPECT_EQ(ran, (Lines{"a"}));
    EXPECT_TRUE(log.contains("boom"));
    tick();
    EXPECT_EQ(ran, (Lines{"a", "before"}));

    // A failing delayed callback leaves the other due ones for the next frame.
    ThreadQueue::QueueOnMainThread([] { throw std::runtime_error("late"); }, 0.125f);
    ThreadQueue::QueueOnMainThread(note("after late"), 0.125f);
    tick();
    EXPECT_EQ(ran.size(), 2u);
    // The failing callback is not tried again; if it were, it would throw ahead of "after late" in
    // this frame too.
    tick();
    EXPECT_EQ(ran.back(), "after late");
}

TEST_F(ThreadQueueTest, WorkForAnOwnerThatIsGoneIsDropped) {
    GameObject* screen = GameObject::Create("Screen");
    auto* owner = screen->addComponent<Component>();
    ThreadQueue::QueueOnMainThread(note("now"), 0, owner->lifeToken());
    ThreadQueue::QueueOnMainThread(note("later"), 0.25f, owner->lifeToken());
    ThreadQueue::QueueOnMainThread(note("unowned"));
    // Destroying the screen ends the owner's life, which bars both the immediate and the delayed
    // callback that carry its token.
    GameObject::DestroyImmediate(screen);
    // Four ticks cover 0.5 seconds, past the 0.25 delay, so "later" came due and was still not
    // run.
    for (int i = 0; i < 4; ++i) tick();
    EXPECT_EQ(ran, (Lines{"unowned"}));
}

TEST_F(ThreadQueueTest, AWorkerQueuesWorkThatRunsOnTheMainThread) {
    ThreadQueue::Initialize();
    const auto mainId = std::this_thread::get_id();
    std::atomic<bool> onMain{false};
    std::promise<void> queued;
    ThreadHelper::Run([&] {
        ThreadQueue::QueueOnMainThread([&] { onMain = std::this_thread::get_id() == mainId; });
        EXPECT_EQ(ThreadQueue::Current(), nullptr);  // the component is not for workers
        queued.set_value();
    });
    // Without this wait the tick could come before the worker has queued anything.
    queued.get_future().wait();
    tick();
    EXPECT_TRUE(onMain);
}

TEST_F(ThreadQueueTest, BeforeAnyQueueExistsAWorkersWorkStillReachesTheMainThread) {
    ASSERT_FALSE(ThreadQueue::initialized());  // each test has a new engine, the last Loom went with it
    std::promise<void> queued;
    std::thread worker([&] {
        ThreadQueue::QueueOnMainThread(note("from worker"));
        queued.set_value();
    });
    queued.get_future().wait();
    worker.join();
    EXPECT_FALSE(ThreadQueue::initialized());  // a worker cannot make the engine object
    // The work was kept without a component and runs in the next frame.
    tick();
    EXPECT_EQ(ran, (Lines{"from worker"}));
}

TEST_F(ThreadQueueTest, ADestroyedQueueIsRecreatedByTheNextCurrent) {
    Ref<ThreadQueue> old = ThreadQueue::Current();
    GameObject::Destroy(old->gameObject());
    tick();
    EXPECT_FALSE(old);
    EXPECT_FALSE(ThreadQueue::initialized());
    // Queueing from the main thread is enough to make a new component; Current need not be called
    // first.
    ThreadQueue::QueueOnMainThread(note("fresh"));
    EXPECT_TRUE(ThreadQueue::initialized());
    tick();
    EXPECT_EQ(ran, (Lines{"fresh"}));
}

TEST_F(ThreadQueueTest, RunAsyncStartsAThreadThatRunsOnce) {
    std::promise<std::thread::id> ranOn;
    ThreadQueue::RunAsync([&] { ranOn.set_value(std::this_thread::get_id()); });
    // get blocks until the thread has stored its id, so no frame or sleep is needed here.
    EXPECT_NE(ranOn.get_future().get(), std::this_thread::get_id());
    // steady_clock never runs backwards, so a change of the system time cannot upset the 20 ms
    // lower bound.
    const auto start = std::chrono::steady_clock::now();
    ThreadHelper::Sleep(20);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));
}

}  // namespace
