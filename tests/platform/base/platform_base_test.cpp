/*
 * Checks the main-thread queue and the background worker that reports through it. Posted functions
 * run when some thread calls drain. The worker runs DoWork on another thread but sends its
 * completion through the queue, so a test has to drain before it can see one. The tests share one
 * queue, and each empties it first, or entries left by an earlier test would upset the counts and
 * the order.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/base/BackgroundWorker.h"
#include "platform/base/Log.h"
#include "platform/base/MainThread.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {
// A drain leaves work posted during it for the next one, so a single call may not empty the queue.
// The loop ends when a drain has run nothing.
void drainAll() {
    while (MainThread::drain() > 0) {
    }
}
}  // namespace

TEST(MainThread, RunsInPostOrderAndDefersWorkPostedWhileDraining) {
    drainAll();
    std::vector<int> seen;
    MainThread::post([&] {
        seen.push_back(1);
        MainThread::post([&] { seen.push_back(3); });
    });
    MainThread::post([&] { seen.push_back(2); });
    // Two entries ran, not three: the one posted from inside the first waits for the next drain,
    // even though the queue was still being worked through.
    EXPECT_EQ(MainThread::drain(), 2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(MainThread::drain(), 1);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(MainThread, DropsWorkOfADestroyedOwnerAndSurvivesAThrowingEntry) {
    drainAll();
    LogCapture log;
    bool ran = false, after = false;
    {
        // The token dies at the closing brace, before the drain, so the entry tied to it is
        // dropped without running.
        LifeToken owner;
        MainThread::post([&] { ran = true; }, owner.weak());
    }
    // Placed between the other entries to show that an exception costs only its own entry: the
    // next one still runs and the message goes to the log.
    MainThread::post([] { throw std::runtime_error("boom"); });
    MainThread::post([&] { after = true; });
    MainThread::drain();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(after);
    EXPECT_TRUE(log.contains("boom"));
}

TEST(BackgroundWorker, CompletesOnTheDrainingThreadWithTheResult) {
    drainAll();
    BackgroundWorker w;
    std::thread::id workThread, doneThread;
    int result = 0;
    w.DoWork = [&](BackgroundWorker::DoWorkArgs& a) {
        workThread = std::this_thread::get_id();
        a.result = std::any_cast<int>(a.argument) * 2;
    };
    w.RunWorkerCompleted = [&](const BackgroundWorker::CompletedArgs& a) {
        doneThread = std::this_thread::get_id();
        result = std::any_cast<int>(a.result);
    };
    ASSERT_TRUE(w.RunWorkerAsync(21));
    // The completion runs inside this call, on the thread that drains, which is why result can be
    // a plain int.
    ASSERT_TRUE(MainThread::drainUntil([&] { return !w.IsBusy(); }));
    EXPECT_EQ(result, 42);
    EXPECT_EQ(doneThread, std::this_thread::get_id());
    EXPECT_NE(workThread, std::this_thread::get_id());
}

TEST(BackgroundWorker, RefusesASecondRunWhileBusyAndReportsCancellation) {
    drainAll();
    BackgroundWorker w;
    w.WorkerSupportsCancellation = true;
    // Atomic because the worker's thread sets it while this thread waits on it.
    std::atomic<bool> started{false};
    w.DoWork = [&](BackgroundWorker::DoWorkArgs& a) {
        started = true;
        started.notify_all();
        while (!w.CancellationPending()) std::this_thread::yield();
        a.cancel = true;
    };
    bool cancelled = false;
    w.RunWorkerCompleted = [&](const BackgroundWorker::CompletedArgs& a) { cancelled = a.cancelled; };
    ASSERT_TRUE(w.RunWorkerAsync());
    // Returns as soon as the flag is true, even if that happened before the wait began. From here
    // on the job is surely running, so the refusal below doesn't depend on timing.
    started.wait(false);
    EXPECT_FALSE(w.RunWorkerAsync());
    w.CancelAsync();
    ASSERT_TRUE(MainThread::drainUntil([&] { return !w.IsBusy(); }));
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(w.CancellationPending());
    EXPECT_TRUE(w.RunWorkerAsync());  // reusable after completion
    // The job spins until it sees a cancel, so without this call the second run would never end
    // and the wait below could not succeed.
    w.CancelAsync();
    MainThread::drainUntil([&] { return !w.IsBusy(); });
}

TEST(BackgroundWorker, DestroyedWorkerNeverCallsBack) {
    drainAll();
    bool called = false;
    {
        // The worker lives only in this block, while its completion is still queued when the block
        // ends. The drain afterwards must drop that entry and not call into a destroyed object.
        BackgroundWorker w;
        w.WorkerSupportsCancellation = true;
        w.DoWork = [](BackgroundWorker::DoWorkArgs&) {};
        w.RunWorkerCompleted = [&](const BackgroundWorker::CompletedArgs&) { called = true; };
        w.RunWorkerAsync();
        // The completion is posted before the worker goes.
        while (MainThread::pending() == 0) std::this_thread::yield();
    }
    drainAll();
    EXPECT_FALSE(called);
}
