#pragma once
// A list of listeners, the widgets' onClick / onValueChanged. Listeners are removed by the id that
// addListener returned. Invoking works on a copy, so a listener may add or remove listeners.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;

    int addListener(Listener listener) {
        _entries.push_back({++_nextId, std::move(listener)});
        return _nextId;
    }
    void removeListener(int id) {
        std::erase_if(_entries, [id](const Entry& e) { return e.id == id; });
    }
    void removeAllListeners() { _entries.clear(); }
    void invoke(Args... args) const {
        const auto copy = _entries;
        for (const Entry& e : copy)
            if (e.fn) e.fn(args...);
    }

  private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> _entries;
    int _nextId = 0;
};

}  // namespace engine
