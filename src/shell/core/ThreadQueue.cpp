#include "shell/core/ThreadQueue.h"

#include <algorithm>
#include <exception>

#include "platform/base/Log.h"
#include "platform/base/MainThread.h"

namespace {

// The statics of the queue, guarded together: workers read them while the main thread may replace them.
struct Shared {
    std::mutex mutex;
    engine::Ref<ThreadQueue> _current;
    std::shared_ptr<ThreadQueue::Lists> lists;
    bool _initialized = false;
    std::thread::id _threadId;  // the thread that first created a queue; none before
};
Shared& shared() {
    static Shared s;
    return s;
}

// Runs one callback; false when it threw (logged).
bool runGuarded(const std::function<void()>& action) {
    try {
        if (action) action();
        return true;
    } catch (const std::exception& e) {
        platform::Log::debug(std::string("ThreadQueue: a queued callback failed: ") + e.what());
    } catch (...) {
        platform::Log::debug("ThreadQueue: a queued callback failed");
    }
    return false;
}

}  // namespace

void ThreadQueue::Initialize() {
    if (!engine::Engine::isMainThread()) return;  // the queue is an engine object
    Shared& s = shared();
    {
        std::lock_guard lock(s.mutex);
        if (s._initialized && s._current) return;
        if (s._threadId != std::thread::id() && s._threadId != std::this_thread::get_id()) return;
    }
    engine::GameObject* go = engine::GameObject::Create("Loom");
    engine::GameObject::DontDestroyOnLoad(go);
    auto* q = go->addComponent<ThreadQueue>();
    std::lock_guard lock(s.mutex);
    s._current = q;
    s.lists = q->_lists;
    s._initialized = true;
    s._threadId = std::this_thread::get_id();
}

ThreadQueue* ThreadQueue::Current() {
    Shared& s = shared();
    bool ready;
    {
        std::lock_guard lock(s.mutex);
        // A queue of an earlier engine is gone with it.
        ready = s._initialized && s._current;
    }
    if (!ready) Initialize();
    if (!engine::Engine::isMainThread()) return nullptr;  // a component is main-thread business
    std::lock_guard lock(s.mutex);
    return s._current.get();
}

bool ThreadQueue::initialized() {
    std::lock_guard lock(shared().mutex);
    return shared()._initialized && shared()._current;
}

void ThreadQueue::QueueOnMainThread(std::function<void()> action) {
    queue(std::move(action), 0, {}, false);
}

void ThreadQueue::QueueOnMainThread(std::function<void()> action, float time) {
    queue(std::move(action), time, {}, false);
}

void ThreadQueue::QueueOnMainThread(std::function<void()> action, float time, std::weak_ptr<void> owner) {
    queue(std::move(action), time, std::move(owner), true);
}

void ThreadQueue::queue(std::function<void()> action, float time, std::weak_ptr<void> owner, bool owned) {
    const bool main = engine::Engine::isMainThread();
    if (main) Current();  // creates the queue on first use
    std::shared_ptr<Lists> lists;
    {
        std::lock_guard lock(shared().mutex);
        if (shared()._initialized && shared()._current) lists = shared().lists;
    }
    if (!lists) {
        // No queue yet and none can be made from this thread: the engine's own post queue still gets
        // the work to the main thread, at its next drain.
        if (time != 0) {
            platform::Log::debug("ThreadQueue: delayed work queued off the main thread is dropped");
            return;
        }
        if (owned)
            platform::MainThread::post(std::move(action), std::move(owner));
        else
            platform::MainThread::post(std::move(action));
        return;
    }
    if (time != 0) {
        if (!main) {
            platform::Log::debug("ThreadQueue: delayed work queued off the main thread is dropped");
            return;
        }
        std::lock_guard lock(lists->delayedLock);
        lists->_delayed.push_back(
            {engine::time().time + time, std::move(action), std::move(owner), owned, ++lists->nextId});
    } else {
        {
            std::lock_guard lock(lists->actionsLock);
            lists->_actions.push_back({std::move(action), std::move(owner), owned});
        }
        // an empty post ends the window loop's sleep, so the next frame's Update runs the action
        if (!main) platform::MainThread::post([] {});
    }
}

void ThreadQueue::RunAsync(std::function<void()> action) {
    std::thread([action = std::move(action)] { runGuarded(action); }).detach();
}

void ThreadQueue::Update(float) {
    Lists& l = *_lists;
    {
        std::lock_guard lock(l.actionsLock);
        std::vector<QueuedAction> batch;
        batch.swap(l._actions);
        for (const QueuedAction& a : batch) {
            if (a.owned && a.owner.expired()) continue;
            if (!runGuarded(a.action)) return;  // the rest of the batch is dropped, delayed work waits
        }
    }
    std::lock_guard lock(l.delayedLock);
    const double now = engine::time().time;
    std::vector<unsigned long long> due;
    for (const DelayedQueueItem& d : l._delayed)
        if (d.time <= now) due.push_back(d.id);
    for (unsigned long long id : due) {
        auto it = std::find_if(l._delayed.begin(), l._delayed.end(),
                               [id](const DelayedQueueItem& d) { return d.id == id; });
        if (it == l._delayed.end()) continue;
        DelayedQueueItem item = std::move(*it);
        l._delayed.erase(it);
        if (item.owned && item.owner.expired()) continue;
        if (!runGuarded(item.action)) return;  // the due ones left run at the next frame
    }
    // the window loop sleeps while nothing moves: ask for a frame when the next delayed action is due
    double next = -1;
    for (const DelayedQueueItem& d : l._delayed)
        if (next < 0 || d.time < next) next = d.time;
    if (const float scale = engine::time().timeScale; next >= 0 && scale > 0)
        engine::Engine::current().wakeUpAfter(float((next - engine::time().time) / scale));
}

void ThreadQueue::OnDestroy() {
    Shared& s = shared();
    std::lock_guard lock(s.mutex);
    if (s._current.get() == this || !s._current) {
        s._current = engine::Ref<ThreadQueue>();
        s.lists.reset();
        s._initialized = false;
    }
}
