// The web build's worker (no threads: the job runs in the main-thread queue), built here for the desktop
// so its contract is checked where the tests run.
#include <gtest/gtest.h>

#include <memory>

#include "platform/base/BackgroundWorker.h"
#include "platform/base/MainThread.h"

using platform::BackgroundWorker;
using platform::MainThread;

namespace {

// Declared first in each test, so it is destroyed last: whatever the test left in the queue is
// drained after its worker has gone. The loop is needed because an entry may post another for the
// next drain.
struct Drained {
    Drained() { MainThread::drain(); }
    ~Drained() {
        while (MainThread::pending() > 0) MainThread::drain();
    }
};

TEST(InlineWorker, RunsTheJobOnALaterDrainAndCompletesOnTheOneAfter) {
    Drained clean;
    BackgroundWorker w;
    int ran = 0, completed = 0, result = 0;
    w.DoWork = [&](BackgroundWorker::DoWorkArgs& a) {
        ++ran;
        // any_cast throws unless the type matches exactly, so the argument has to be passed as an
        // int.
        a.result = std::any_cast<int>(a.argument) * 2;
    };
    w.RunWorkerCompleted = [&](const BackgroundWorker::CompletedArgs& d) {
        ++completed;
        result = std::any_cast<int>(d.result);
    };
    // The run takes three drains: the first leaves the job waiting, the second runs it and the
    // third delivers the completion with 21 * 2 = 42.
    ASSERT_TRUE(w.RunWorkerAsync(21));
    EXPECT_FALSE(w.RunWorkerAsync(1));  // busy
    EXPECT_EQ(ran, 0);                  // nothing runs inside the call: the starting frame is drawn first
    MainThread::drain();
    EXPECT_EQ(ran, 0);
    MainThread::drain();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(completed, 0);  // the completion waits for a later frame
    // The worker stays busy until the completion is delivered, so a second run can't slip in
    // between the job and its result.
    EXPECT_TRUE(w.IsBusy());
    MainThread::drain();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(result, 42);
    EXPECT_FALSE(w.IsBusy());
    EXPECT_TRUE(w.RunWorkerAsync(0));
}

TEST(InlineWorker, ACancelBeforeTheJobIsSeenByItAndReported) {
    Drained clean;
    BackgroundWorker w;
    w.WorkerSupportsCancellation = true;
    bool sawCancel = false, cancelled = false;
    w.DoWork = [&](BackgroundWorker::DoWorkArgs& a) {
        // A cancel request doesn't remove the job from the queue. The job still runs, sees the
        // request and sets cancel itself, which is what the completion then reports.
        sawCancel = w.CancellationPending();
        a.cancel = sawCancel;
    };
    w.RunWorkerCompleted = [&](const BackgroundWorker::CompletedArgs& d) { cancelled = d.cancelled; };
    ASSERT_TRUE(w.RunWorkerAsync());
    w.CancelAsync();
    for (int i = 0; i < 3; ++i) MainThread::drain();
    EXPECT_TRUE(sawCancel);
    EXPECT_TRUE(cancelled);
    // The request is cleared on completion, or the next run would start out cancelled.
    EXPECT_FALSE(w.CancellationPending());
}

TEST(InlineWorker, ADestroyedWorkerNeitherRunsNorCallsBack) {
    Drained clean;
    bool ran = false, called = false;
    // The worker goes at two different moments: with no drain the job itself is still waiting, and
    // after two drains the job has run and only its completion is waiting. In both cases the entry
    // left in the queue must do nothing.
    for (int drainsBefore : {0, 2}) {
        auto w = std::make_unique<BackgroundWorker>();
        w->DoWork = [&](BackgroundWorker::DoWorkArgs&) { ran = drainsBefore == 0; };
        w->RunWorkerCompleted = [&](const BackgroundWorker::CompletedArgs&) { called = true; };
        ASSERT_TRUE(w->RunWorkerAsync());
        for (int i = 0; i < drainsBefore; ++i) MainThread::drain();
        w.reset();
        for (int i = 0; i < 3; ++i) MainThread::drain();
    }
    EXPECT_FALSE(ran);
    EXPECT_FALSE(called);
}

TEST(InlineWorker, AThrowingJobCompletesAsFailed) {
    Drained clean;
    BackgroundWorker w;
    bool failed = false;
    // The exception must not escape from drain. It ends the job, and the completion still arrives,
    // with failed set and the worker free again.
    w.DoWork = [](BackgroundWorker::DoWorkArgs&) { throw std::runtime_error("boom"); };
    w.RunWorkerCompleted = [&](const BackgroundWorker::CompletedArgs& d) { failed = d.failed; };
    ASSERT_TRUE(w.RunWorkerAsync());
    for (int i = 0; i < 3; ++i) MainThread::drain();
    EXPECT_TRUE(failed);
    EXPECT_FALSE(w.IsBusy());
}

}  // namespace
