#pragma once
// The scene-persistent owner of frame-spread routines that belong to no screen (asynchronous loads of
// the object factory). The static forms use the single instance and do nothing once it is gone.
#include "platform/engine/Routine.h"
#include "shell/core/MonoSingleton.h"

class AsyncTaskService : public MonoSingleton<AsyncTaskService> {
  public:
    static engine::RoutineHandle Schedule(engine::Routine task);
    static void StopSchedule(const engine::RoutineHandle& task);
    // Starts the routine and hands back its handle, which another routine can co_await.
    static engine::RoutineHandle Wait(engine::Routine task);

    engine::RoutineHandle ScheduleTask(engine::Routine task);
    void StopScheduleTask(const engine::RoutineHandle& task);
    engine::RoutineHandle WaitForTask(engine::Routine task);

  protected:
    void Awake() override { RegisterInstance(); }
};
