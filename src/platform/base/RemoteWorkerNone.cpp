// Builds with threads run long work on a background worker instead: no remote module here.
#include "platform/base/RemoteWorker.h"

namespace platform {

struct RemoteWorker::State {};

bool RemoteWorker::available() {
    return false;
}

RemoteWorker::RemoteWorker(std::string) : _state(nullptr) {}

RemoteWorker& RemoteWorker::shared(const std::string& script) {
    static RemoteWorker none(script);
    return none;
}

std::uint64_t RemoteWorker::call(const std::string&, const std::string&, Answered) {
    return 0;
}

void RemoteWorker::drop(std::uint64_t) {}

}  // namespace platform
