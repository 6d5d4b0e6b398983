/*
 * Runs coroutines a step at a time. Each co_await becomes an Awaiter holding a condition and a
 * hint of when it can come true, and suspending copies both into the routine's shared state.
 * resumeAll tests the condition and continues the coroutine, while nextWakeUp reads only the hint,
 * so that a frame loop can sleep. Ending goes through finish, which destroys the coroutine frame
 * at once or, for a routine that is executing, leaves that to resume.
 */
#include "platform/engine/Routine.h"

#include <algorithm>
#include <limits>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

namespace engine {

namespace {
// A wait that ends within a millionth of a second of its time counts as ended: float steps of a manual
// clock rarely add up exactly.
constexpr double kTimeSlack = 1e-6;
}  // namespace

// Returning from here takes the coroutine to its final suspend point, so the exception does not
// reach the scheduler; resume then destroys the frame, and routines waiting for this one see it as
// done.
void Routine::promise_type::unhandled_exception() {
    platform::Log::debug("A routine threw; it ends here");
    state->done = true;
}

void Routine::promise_type::Awaiter::await_suspend(std::coroutine_handle<>) noexcept {
    state->ready = std::move(ready);
    state->wake = wake;
    state->wakeTime = wakeTime;
    state->awaited = std::move(awaited);
    // Remembers the frame of the wait, so that resumeAll does not continue the routine in the same
    // frame even if the condition already holds.
    state->suspendFrame = Engine::current().time().frameCount;
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitSeconds w) {
    Time& t = Engine::current().time();
    if (w.realtime) {
        const double end = t.unscaledTime + w.seconds;
        return {[&t, end] { return t.unscaledTime + kTimeSlack >= end; }, state.get(),
                RoutineState::Wake::AtRealTime, end};
    }
    // The end is fixed when the wait begins: at time 10 a wait of 3 seconds ends once the time
    // reaches 13, less the slack.
    const double end = t.time + w.seconds;
    return {[&t, end] { return t.time + kTimeSlack >= end; }, state.get(), RoutineState::Wake::AtTime, end};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitFrame) {
    // With no condition, only suspendFrame holds the routine back.
    return {{}, state.get()};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitUntil w) {
    return {std::move(w.predicate), state.get()};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitWhile w) {
    return {[p = std::move(w.predicate)] { return !p(); }, state.get()};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(RoutineHandle other) {
    // A null or finished routine counts as ended. The condition keeps the other state alive; the
    // hint refers to it weakly.
    return {[other] { return !other || other->done; }, state.get(), RoutineState::Wake::WithRoutine, 0,
            other};
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Routine child) {
    // The child runs to its first wait before the parent suspends. It is a separate entry under
    // the same owner, so stopping the parent's handle alone leaves the child running.
    RoutineHandle h = Engine::current().routines().start(std::move(child), state->owner);
    return await_transform(std::move(h));
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(std::shared_ptr<AsyncOperation> op) {
    return {[op] { return !op || op->isDone; }, state.get()};
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (_h) _h.destroy();
        _h = o._h;
        o._h = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (_h) _h.destroy();
}

// ---- scheduler ----

RoutineScheduler::~RoutineScheduler() {
    clear();
}

void RoutineScheduler::clear() {
    // The list is emptied first because finish destroys coroutine frames, and destructors of their
    // locals may call back into the scheduler.
    auto all = std::move(_routines);
    _routines.clear();
    for (auto& r : all) finish(r);
}

RoutineHandle RoutineScheduler::start(Routine routine, Component* owner) {
    if (!routine._h) {
        auto done = std::make_shared<RoutineState>();
        done->done = true;
        return done;
    }
    RoutineHandle state = routine._h.promise().state;
    state->handle = routine._h;
    routine._h = nullptr;  // the scheduler owns the frame now
    state->owner = owner;
    if (owner) state->ownerLife = owner->lifeToken();
    // Owner and list entry are set before the first step, since that step may start children,
    // which take the owner from this state, or stop routines by owner.
    _routines.push_back(state);
    resume(state);
    return state;
}

void RoutineScheduler::resume(const RoutineHandle& r) {
    // While this is set, finish only marks the routine, because destroying a coroutine frame whose
    // code is executing is undefined.
    r->running = true;
    r->ready = nullptr;
    r->handle.resume();
    r->running = false;
    // Covers a routine that ran to its end, was stopped during its own step, or threw.
    if (r->handle.done() || r->stopped || r->done) finish(r);
}

void RoutineScheduler::finish(const RoutineHandle& r) {
    r->done = true;
    r->stopped = true;
    if (r->running) return;  // destroyed when it suspends
    if (r->handle) {
        auto h = r->handle;
        // Cleared before destroying, so a nested finish from a destructor finds no handle to
        // destroy twice.
        r->handle = nullptr;
        h.destroy();
    }
}

void RoutineScheduler::stop(const RoutineHandle& r) {
    if (r && !r->done) finish(r);
}

void RoutineScheduler::stopAll(const Component* owner) {
    const auto copy = _routines;
    for (const auto& r : copy)
        if (r->owner == owner && !r->done) finish(r);
}

void RoutineScheduler::resumeAll(unsigned long long frame) {
    // Works on a copy because a resumed routine may start others and reallocate the list; those
    // are not visited in this pass.
    const auto copy = _routines;
    for (const auto& r : copy) {
        // Checked here because a routine earlier in the pass may have stopped this one.
        if (r->done) continue;
        if (r->owner && r->ownerLife.expired()) {
            finish(r);
            continue;
        }
        // A routine suspended in frame 7 is passed over at frame 7 and tested from frame 8 on.
        if (r->suspendFrame >= frame) continue;
        if (r->ready && !r->ready()) continue;
        resume(r);
    }
    std::erase_if(_routines, [](const RoutineHandle& r) { return r->done && !r->running; });
}

double RoutineScheduler::nextWakeUp(const Time& t) const {
    constexpr double never = std::numeric_limits<double>::infinity();
    double soonest = never;
    for (const auto& r : _routines) {
        if (r->done) continue;
        switch (r->wake) {
            case RoutineState::Wake::EveryFrame:
                return -never;
            case RoutineState::Wake::AtRealTime:
                soonest = std::min(soonest, r->wakeTime);
                break;
            // Converts the scaled time left to real time: at real time 100 and scaled time 50, a
            // wait until 53 at scale 0.5 ends at 100 + 3 / 0.5 = 106.
            case RoutineState::Wake::AtTime:
                // scaled time stands still at a time scale of 0: nothing but a new scale ends the wait
                if (t.timeScale > 0)
                    soonest = std::min(soonest, t.unscaledTime + (r->wakeTime - t.time) / t.timeScale);
                break;
            case RoutineState::Wake::WithRoutine: {
                const auto other = r->awaited.lock();
                if (!other || other->done) return -never;  // its end is seen on the next frame
                // Adds no time of its own: the awaited routine has its own entry in the list, and
                // its wake-up counts there.
                break;
            }
        }
    }
    return soonest;
}

std::size_t RoutineScheduler::runningCount() const {
    // Ended routines stay listed until the next resumeAll, so the list's size would count too
    // many.
    return std::count_if(_routines.begin(), _routines.end(), [](const RoutineHandle& r) { return !r->done; });
}

}  // namespace engine
