// The worker for a build without threads (the web page): the job runs on the main thread between
// frames, in the main-thread queue, with the same contract as the threaded worker. RunWorkerAsync
// returns at once; the job runs on the next drain (so the frame that started it is drawn first), and
// its completion on the drain after that. A cancel requested before the job runs is seen by the job
// as a pending cancellation, as on a thread; destroying the worker drops the job and its completion.

#include "platform/base/BackgroundWorker.h"

namespace platform {

BackgroundWorker::BackgroundWorker() = default;

BackgroundWorker::~BackgroundWorker() {
    _stop = true;
    _cancel.store(true, std::memory_order_release);
}

bool BackgroundWorker::RunWorkerAsync(std::any argument) {
    bool expected = false;
    if (!_busy.compare_exchange_strong(expected, true)) return false;
    _cancel.store(false, std::memory_order_release);
    _argument = std::move(argument);
    _hasJob = true;
    // Posted from inside the queue, the job waits for the next drain.
    MainThread::post([this] { MainThread::post([this] { loop(); }, _life.weak()); }, _life.weak());
    return true;
}

void BackgroundWorker::CancelAsync() {
    if (!WorkerSupportsCancellation) return;
    _cancel.store(true, std::memory_order_release);
}

// One job (the name is the threaded worker's): runs it and posts its completion.
void BackgroundWorker::loop() {
    if (!_hasJob || _stop) return;
    _hasJob = false;
    DoWorkArgs args;
    args.argument = std::move(_argument);
    _argument.reset();
    runJob(args);
}

}  // namespace platform
