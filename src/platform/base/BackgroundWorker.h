#pragma once
// A background worker with cancellation: one thread per worker object runs one piece of work at a
// time; its completion handler runs on the main thread (posted to MainThread, so it runs when the
// main thread drains). A second run while busy is refused. The worker counts as busy until its
// completion handler has run. Destroying the worker requests cancellation, waits for the running
// work to end and drops a completion that has not run yet.
#include <any>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/base/MainThread.h"

namespace platform {

class BackgroundWorker {
public:
    struct DoWorkArgs {
        std::any argument;
        std::any result;
        bool cancel = false;  // set by the work when it stopped because cancellation was requested
    };
    struct CompletedArgs {
        std::any result;
        bool cancelled = false;
        bool failed = false;  // the work handler threw
    };
    using WorkHandler = std::function<void(DoWorkArgs&)>;
    using CompletedHandler = std::function<void(const CompletedArgs&)>;

    BackgroundWorker();
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    bool WorkerSupportsCancellation = false;
    WorkHandler DoWork;              // runs on the worker thread
    CompletedHandler RunWorkerCompleted;  // runs on the main thread

    // Starts the work; false (and nothing started) when the worker is busy.
    bool RunWorkerAsync(std::any argument = {});
    // Requests cancellation (only a flag); ignored when cancellation is not supported.
    void CancelAsync();
    bool CancellationPending() const { return _cancel.load(std::memory_order_acquire); }
    bool IsBusy() const { return _busy.load(std::memory_order_acquire); }

private:
    void loop();
    // Runs DoWork on args and posts the completion to the main thread.
    void runJob(DoWorkArgs& args);

    std::atomic<bool> _cancel{false};
    std::atomic<bool> _busy{false};
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _hasJob = false;
    bool _stop = false;
    std::any _argument;
    LifeToken _life;
    std::thread _thread;
};

}  // namespace platform
