#pragma once
// The main thread's post queue: how background work hands its completion back. Any thread may post;
// the main thread runs the posted work in order when it drains the queue (the frame loop drains once
// per frame; tools and tests drain by hand). Work tied to an owner is dropped when the owner is gone.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// An owner's liveness token: hand out `weak()` with posted work; destroying the token drops that work.
class LifeToken {
  public:
    LifeToken() : _alive(std::make_shared<char>(0)) {}
    std::weak_ptr<void> weak() const { return _alive; }
    void reset() { _alive = std::make_shared<char>(0); }  // drops everything posted so far

  private:
    std::shared_ptr<void> _alive;
};

class MainThread {
  public:
    static void post(std::function<void()> work);
    static void post(std::function<void()> work, std::weak_ptr<void> owner);

    // Runs everything posted before the call (work posted while draining waits for the next drain).
    // Returns the number of entries run. A throwing entry is logged and the rest still run.
    static int drain();
    // The frame loop's drain: only work posted before `mark` (a value of postedSoFar()), so a worker's
    // answer to a request made during a frame is taken on a later frame, never in the same one.
    static std::uint64_t postedSoFar();
    static int drainPostedBefore(std::uint64_t mark);

    // Drains until `done()` is true or the timeout passes, sleeping while nothing is posted.
    // Returns done(). For tools and tests that wait on a worker.
    static bool drainUntil(const std::function<bool()>& done,
                           std::chrono::milliseconds timeout = std::chrono::seconds(60));

    static std::size_t pending();

    // Called from the posting thread when a post finds the queue empty, so a frame loop that sleeps
    // between frames wakes at once (the window loop pushes an event to itself). Set and cleared on the
    // main thread; empty when nobody sleeps.
    static void setWakeHook(std::function<void()> hook);
};

}  // namespace platform
