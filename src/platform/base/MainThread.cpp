/*
 * Keeps posted work in one mutex-guarded deque, numbering each entry as it is added. A drain moves
 * its batch out under the lock and runs it after unlocking, so the work itself may post more
 * without deadlock. The numbers let a drain stop at a mark, and the condition variable ends the
 * sleep of drainUntil.
 */
#include "platform/base/MainThread.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>

#include "platform/base/Log.h"

namespace platform {
namespace {
struct Entry {
    std::function<void()> work;
    std::weak_ptr<void> owner;
    // Tells work posted without an owner, whose empty weak_ptr also reads as expired, from work
    // whose owner is gone.
    bool owned = false;
    std::uint64_t seq = 0;
};
struct Queue {
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<Entry> entries;
    std::uint64_t nextSeq = 0;  // guarded by mutex
    std::function<void()> wake;  // guarded by mutex, called outside it
};
Queue& queue() {
    static Queue q;
    return q;
}
void push(Entry entry) {
    Queue& q = queue();
    std::function<void()> wake;
    {
        std::lock_guard lock(q.mutex);
        // one wake-up per batch: the loop that wakes drains everything posted until then
        if (q.entries.empty()) wake = q.wake;
        entry.seq = q.nextSeq++;
        q.entries.push_back(std::move(entry));
    }
    q.posted.notify_all();
    if (!wake) return;
    // A hook is a platform call (an event pushed to the window); a failing one must not reach a worker.
    try {
        wake();
    } catch (...) {
    }
}
}  // namespace

void MainThread::post(std::function<void()> work) {
    push(Entry{std::move(work), {}, false});
}

void MainThread::post(std::function<void()> work, std::weak_ptr<void> owner) {
    push(Entry{std::move(work), std::move(owner), true});
}

std::uint64_t MainThread::postedSoFar() {
    std::lock_guard lock(queue().mutex);
    // The number the next post will get: after three posts this is 3, and a drain to that mark
    // takes entries 0, 1 and 2.
    return queue().nextSeq;
}

int MainThread::drain() {
    return drainPostedBefore(std::numeric_limits<std::uint64_t>::max());
}

int MainThread::drainPostedBefore(std::uint64_t mark) {
    std::deque<Entry> batch;
    {
        std::lock_guard lock(queue().mutex);
        auto& entries = queue().entries;
        while (!entries.empty() && entries.front().seq < mark) {
            batch.push_back(std::move(entries.front()));
            entries.pop_front();
        }
    }
    int ran = 0;
    for (auto& e : batch) {
        // Tested just before the entry runs, so an owner destroyed by earlier work in the same
        // batch still drops it.
        if (e.owned && e.owner.expired()) continue;
        if (!e.work) continue;
        try {
            e.work();
        } catch (const std::exception& ex) {
            Log::debug(std::string("main-thread work failed: ") + ex.what());
        } catch (...) {
            Log::debug("main-thread work failed");
        }
        // Work that threw counts as run; dropped and empty entries do not.
        ++ran;
    }
    return ran;
}

bool MainThread::drainUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        drain();
        if (done()) return true;
        std::unique_lock lock(queue().mutex);
        // Checked under the lock, so a post made since the drain is seen here and its notification
        // cannot be missed.
        if (queue().entries.empty()) {
            if (queue().posted.wait_until(lock, deadline) == std::cv_status::timeout &&
                queue().entries.empty()) {
                // drain locks the same mutex, so it must be released first.
                lock.unlock();
                drain();
                return done();
            }
        }
    }
}

void MainThread::setWakeHook(std::function<void()> hook) {
    std::lock_guard lock(queue().mutex);
    queue().wake = std::move(hook);
}

std::size_t MainThread::pending() {
    std::lock_guard lock(queue().mutex);
    return queue().entries.size();
}

}  // namespace platform
