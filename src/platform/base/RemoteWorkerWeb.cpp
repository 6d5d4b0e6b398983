// The web page's remote worker: emscripten's worker API (a module built with BUILD_AS_WORKER), which
// passes copies of the bytes both ways and needs no SharedArrayBuffer, so the page needs no special
// headers.
#include <emscripten.h>

#include <map>
#include <memory>
#include <utility>

#include "platform/base/MainThread.h"
#include "platform/base/RemoteWorker.h"

namespace platform {

struct RemoteWorker::State {
    std::string script;
    worker_handle handle = 0;
    std::uint64_t nextTicket = 1;
    std::map<std::uint64_t, Answered> waiting;
};

namespace {

struct Call {
    RemoteWorker::State* state;
    std::uint64_t ticket;
};

}  // namespace

bool RemoteWorker::available() {
    return true;
}

RemoteWorker::RemoteWorker(std::string script) : _state(new State{std::move(script), 0, 1, {}}) {}

RemoteWorker& RemoteWorker::shared(const std::string& script) {
    // Workers live as long as the page; one per script.
    static std::map<std::string, std::unique_ptr<RemoteWorker>> workers;
    auto& slot = workers[script];
    if (!slot) slot.reset(new RemoteWorker(script));
    return *slot;
}

std::uint64_t RemoteWorker::call(const std::string& function, const std::string& request, Answered answered) {
    if (!_state->handle) _state->handle = emscripten_create_worker(_state->script.c_str());
    const std::uint64_t ticket = _state->nextTicket++;
    _state->waiting.emplace(ticket, std::move(answered));
    // The callback arrives from the browser's message event, between frames; it is handed to the post
    // queue so the answer is taken where every other completion is.
    auto* call = new Call{_state, ticket};
    emscripten_call_worker(
        _state->handle, function.c_str(), const_cast<char*>(request.data()), static_cast<int>(request.size()),
        [](char* data, int size, void* arg) {
            std::unique_ptr<Call> c(static_cast<Call*>(arg));
            std::optional<std::string> text;
            if (data && size > 0) text = std::string(data, static_cast<std::size_t>(size));
            State* state = c->state;
            const std::uint64_t ticket = c->ticket;
            MainThread::post([state, ticket, text] {
                auto it = state->waiting.find(ticket);
                if (it == state->waiting.end()) return;
                Answered done = std::move(it->second);
                state->waiting.erase(it);
                if (done) done(text);
            });
        },
        call);
    return ticket;
}

void RemoteWorker::drop(std::uint64_t ticket) {
    _state->waiting.erase(ticket);
}

}  // namespace platform
