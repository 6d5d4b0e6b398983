/*
 * Runs jobs one at a time on a thread that starts with the first job and sleeps between jobs.
 * RunWorkerAsync claims the busy flag, stores the argument under the mutex and wakes loop, which
 * calls runJob with the lock released.
 */
#include "platform/base/BackgroundWorker.h"

namespace platform {

BackgroundWorker::BackgroundWorker() = default;

BackgroundWorker::~BackgroundWorker() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    // Set directly, because CancelAsync does nothing when cancellation is unsupported.
    _cancel.store(true, std::memory_order_release);
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
}

bool BackgroundWorker::RunWorkerAsync(std::any argument) {
    bool expected = false;
    if (!_busy.compare_exchange_strong(expected, true)) return false;
    _cancel.store(false, std::memory_order_release);
    {
        std::lock_guard lock(_mutex);
        _argument = std::move(argument);
        _hasJob = true;
        if (!_thread.joinable()) _thread = std::thread([this] { loop(); });
    }
    _wake.notify_all();
    return true;
}

void BackgroundWorker::CancelAsync() {
    if (!WorkerSupportsCancellation) return;
    _cancel.store(true, std::memory_order_release);
}

void BackgroundWorker::loop() {
    while (true) {
        DoWorkArgs args;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _hasJob || _stop; });
            // Tested before the job is taken, so one still waiting at destruction never runs.
            if (_stop) return;
            _hasJob = false;
            args.argument = std::move(_argument);
            _argument.reset();
        }
        runJob(args);
    }
}

}  // namespace platform
