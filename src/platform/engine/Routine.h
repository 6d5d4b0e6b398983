#pragma once
// Frame-resumed routines on C++20 coroutines. A routine is a function returning engine::Routine:
//
//   engine::Routine MyScreen::openingRoutine() {
//       co_await engine::WaitSeconds(3);          // scaled time
//       co_await engine::WaitFrame();             // resume on the next frame
//       co_await engine::WaitUntil([this] { return ready; });
//       co_await otherRoutine();                  // runs it under the same owner, waits for its end
//       co_await someAsyncOperation;              // a std::shared_ptr<AsyncOperation>
//   }
//   StartCoroutine(openingRoutine());
//
// StartCoroutine runs the routine at once up to its first wait; a wait ends at the earliest on the next
// frame, in the frame's routine phase. Routines belong to a component and stop (their frame is destroyed)
// when the component stops being active-and-enabled or is destroyed. Do not write routines as lambdas with
// captures: the captures die with the lambda object; use member functions or parameters by value.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Coroutine.h"

namespace engine {

class Component;
struct AsyncOperation;
struct Time;
class Routine;

struct RoutineState {
    // What a frame loop that sleeps between frames may wait for: a wait for a time ends at wakeTime
    // (scaled or real seconds), a wait for another routine ends with it; any other wait is a condition
    // looked at every frame, which keeps the loop running.
    enum class Wake { EveryFrame, AtTime, AtRealTime, WithRoutine };

    std::coroutine_handle<> handle;
    std::function<bool()> ready;  // the current wait; empty = next frame
    Wake wake = Wake::EveryFrame;
    double wakeTime = 0;
    std::weak_ptr<RoutineState> awaited;
    unsigned long long suspendFrame = 0;
    Component* owner = nullptr;
    std::weak_ptr<void> ownerLife;
    bool done = false;
    bool running = false;
    bool stopped = false;
};
// Identifies a running routine (StopCoroutine, waiting for its end). done is true once it ended or stopped.
using RoutineHandle = std::shared_ptr<RoutineState>;

struct WaitSeconds {
    explicit WaitSeconds(float s, bool unscaled = false) : seconds(s), realtime(unscaled) {}
    float seconds;
    bool realtime;  // unscaled time
};
struct WaitSecondsRealtime : WaitSeconds {
    explicit WaitSecondsRealtime(float s) : WaitSeconds(s, true) {}
};
struct WaitFrame {};
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};

class Routine {
  public:
    struct promise_type {
        RoutineHandle state = std::make_shared<RoutineState>();

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Awaiter {
            Awaiter(std::function<bool()> r, RoutineState* s,
                    RoutineState::Wake w = RoutineState::Wake::EveryFrame, double t = 0,
                    std::weak_ptr<RoutineState> a = {})
                : ready(std::move(r)), state(s), wake(w), wakeTime(t), awaited(std::move(a)) {}
            std::function<bool()> ready;
            RoutineState* state;
            RoutineState::Wake wake;
            double wakeTime;
            std::weak_ptr<RoutineState> awaited;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) noexcept;
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitSeconds w);
        Awaiter await_transform(WaitFrame);
        Awaiter await_transform(WaitUntil w);
        Awaiter await_transform(WaitWhile w);
        Awaiter await_transform(RoutineHandle other);
        Awaiter await_transform(Routine child);
        Awaiter await_transform(std::shared_ptr<AsyncOperation> op);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : _h(o._h) { o._h = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

  private:
    friend class RoutineScheduler;
    explicit Routine(std::coroutine_handle<promise_type> h) : _h(h) {}
    std::coroutine_handle<promise_type> _h;
};

// Owned by the Engine; resumes routines once per frame.
class RoutineScheduler {
  public:
    ~RoutineScheduler();
    RoutineHandle start(Routine routine, Component* owner);
    void stop(const RoutineHandle& routine);
    void stopAll(const Component* owner);
    void resumeAll(unsigned long long frame);
    std::size_t runningCount() const;
    // Real seconds (on the clock of `time`) when the earliest routine can next go on: -infinity when
    // one looks at its wait every frame, +infinity when all wait for ever or none runs.
    double nextWakeUp(const Time& time) const;
    void clear();

  private:
    void resume(const RoutineHandle& r);
    void finish(const RoutineHandle& r);
    std::vector<RoutineHandle> _routines;
};

}  // namespace engine
