#pragma once
// A module of its own that answers text requests sent to one of its functions: on the web page a Web
// Worker (a script built apart from the game), so a long computation leaves the page's main thread free
// to draw and take taps. Calls are answered in order, one at a time; each answer runs its callback on
// the main thread through the post queue. There is no shared memory with the worker: a call cannot be
// interrupted, only dropped (its answer is then ignored). The desktop has threads and no such module.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform {

class RemoteWorker {
  public:
    // The answer's text; none when the worker failed to answer.
    using Answered = std::function<void(std::optional<std::string>)>;

    // Whether this build has remote workers (the web build).
    static bool available();
    // The one worker of a script, started on first use.
    static RemoteWorker& shared(const std::string& script);

    // Sends request to the worker's function; returns a ticket for drop(). 0 when unavailable.
    std::uint64_t call(const std::string& function, const std::string& request, Answered answered);
    // The ticket's answer will not reach its callback.
    void drop(std::uint64_t ticket);

    struct State;  // the build's own

  private:
    explicit RemoteWorker(std::string script);
    [[maybe_unused]] State* _state;  // none on the desktop
};

}  // namespace platform
