// What both workers (threaded and main-thread) do with one job: run it, then post its completion,
// tied to the worker's life so a worker destroyed before the main thread drains never calls back.
#include <exception>

#include "platform/base/BackgroundWorker.h"
#include "platform/base/Log.h"

namespace platform {

void BackgroundWorker::runJob(DoWorkArgs& args) {
    CompletedArgs done;
    try {
        if (DoWork) DoWork(args);
    } catch (const std::exception& ex) {
        Log::debug(std::string("background work failed: ") + ex.what());
        done.failed = true;
    } catch (...) {
        Log::debug("background work failed");
        done.failed = true;
    }
    done.result = std::move(args.result);
    done.cancelled = args.cancel;
    MainThread::post(
        [this, done = std::move(done)]() {
            _cancel.store(false, std::memory_order_release);
            _busy.store(false, std::memory_order_release);
            // A copy, because the handler may destroy this worker.
            CompletedHandler handler = RunWorkerCompleted;
            if (handler) handler(done);
        },
        _life.weak());
}

}  // namespace platform
