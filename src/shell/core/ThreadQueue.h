#pragma once
// Callbacks for the main thread, run once per frame: at the next frame, or once a delay has passed on
// the frame clock. Any thread may queue immediate work; delayed work reads the frame clock and is for
// the main thread only. Each list has its own re-entrant lock, held while its batch runs, so work that
// a callback queues waits for a later frame.
//
// A callback that throws is logged and ends its batch: the rest of that frame's immediate callbacks are
// dropped and the delayed ones wait for the next frame. Work queued with an owner's liveness token is
// dropped when the owner is gone by the time it would run.
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"

struct DelayedQueueItem {
    double time = 0;  // the frame clock at which the callback becomes due
    std::function<void()> action;
    std::weak_ptr<void> owner;
    bool owned = false;
    unsigned long long id = 0;
};

class ThreadQueue : public engine::Component {
  public:
    struct QueuedAction {
        std::function<void()> action;
        std::weak_ptr<void> owner;
        bool owned = false;
    };
    // The two lists outlive the component for threads still holding them: work queued into a list
    // whose queue is gone is never run.
    struct Lists {
        std::recursive_mutex actionsLock;
        std::vector<QueuedAction> _actions;
        std::recursive_mutex delayedLock;
        std::vector<DelayedQueueItem> _delayed;
        unsigned long long nextId = 0;
    };

    // Creates the queue (object "Loom", surviving scene changes) unless one exists. Only on the main
    // thread, and after a queue was destroyed only on the thread that first created one.
    static void Initialize();
    // The queue, initialised first when there is none; none off the main thread before one exists.
    static ThreadQueue* Current();
    static bool initialized();

    static void QueueOnMainThread(std::function<void()> action);
    static void QueueOnMainThread(std::function<void()> action, float time);
    // As above, dropped if `owner` (a liveness token: Object::lifeToken(), LifeToken::weak()) has expired.
    static void QueueOnMainThread(std::function<void()> action, float time, std::weak_ptr<void> owner);

    // A new thread that runs action once and ends; nothing waits for it.
    static void RunAsync(std::function<void()> action);

    std::shared_ptr<Lists> lists() const { return _lists; }

  protected:
    void Update(float deltaTime) override;
    void OnDestroy() override;

  private:
    static void queue(std::function<void()> action, float time, std::weak_ptr<void> owner, bool owned);
    std::shared_ptr<Lists> _lists = std::make_shared<Lists>();
};
