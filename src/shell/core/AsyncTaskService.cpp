/*
 * Runs coroutines on one persistent component, so they outlast the screen that asked for them. The
 * static calls fetch the instance and forward to its member functions; without an instance the
 * routine is discarded and the caller gets a handle already marked done.
 */
#include "shell/core/AsyncTaskService.h"

#include <memory>

namespace {
// What a routine that could not be started hands back: already over, so a waiter moves on.
engine::RoutineHandle finished() {
    auto h = std::make_shared<engine::RoutineState>();
    h->done = true;
    return h;
}
}  // namespace

engine::RoutineHandle AsyncTaskService::Schedule(engine::Routine task) {
    AsyncTaskService* s = Instance();
    return s ? s->ScheduleTask(std::move(task)) : finished();
}

void AsyncTaskService::StopSchedule(const engine::RoutineHandle& task) {
    if (AsyncTaskService* s = Instance()) s->StopScheduleTask(task);
}

engine::RoutineHandle AsyncTaskService::Wait(engine::Routine task) {
    AsyncTaskService* s = Instance();
    return s ? s->WaitForTask(std::move(task)) : finished();
}

engine::RoutineHandle AsyncTaskService::ScheduleTask(engine::Routine task) {
    return StartCoroutine(std::move(task));
}

void AsyncTaskService::StopScheduleTask(const engine::RoutineHandle& task) {
    StopCoroutine(task);
}

// Does not block: the handle comes back at once, and the waiting is done by whoever awaits it.
engine::RoutineHandle AsyncTaskService::WaitForTask(engine::Routine task) {
    return StartCoroutine(std::move(task));
}
