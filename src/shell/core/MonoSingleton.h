#pragma once
// A screen component with exactly one live instance that survives scene changes, found in the open
// scenes or created on first use of Instance(). A derived type's Awake calls RegisterInstance() first
// and stops when it returns false: that object was a later duplicate and has purged itself.
//
// Once the instance's object is destroyed (other than by purging), Instance() answers none for the
// rest of the run: services that outlive the scenes are not brought back while the application shuts
// down. A run is the life of one engine; a new engine starts with a clean slate. Off the main thread
// Instance() only hands out an instance that already exists.
#include <mutex>
#include <typeinfo>
#include <vector>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "shell/core/ObjectQuery.h"

template <class T>
class MonoSingleton : public engine::Component {
  public:
    static T* Instance() {
        State& s = state();
        if (s._isApplicationQuit || !engine::Engine::exists()) return nullptr;
        std::lock_guard lock(s._lock);
        // Finding and creating are engine work: another thread only gets an instance that exists.
        if (!s._instance && !engine::Engine::isMainThread()) return nullptr;
        if (!s._instance) {
            const std::vector<T*> found = engine::findObjectsOfType<T>();
            if (!found.empty()) s._instance = found.front();
            if (found.size() > 1) {
                platform::Log::debug(
                    "There is more than 1 instance of this class in scene view , please check it");
                return s._instance.get();
            }
            if (!s._instance) {
                engine::GameObject* go = engine::GameObject::Create("[" + shell::TypeName(typeid(T)) + "]");
                T* made = go->addComponent<T>();
                s._instance = made;
                engine::GameObject::DontDestroyOnLoad(go);
            }
        }
        return s._instance.get();
    }

    // Marks this object as a duplicate and removes it.
    void Purged() {
        _isPurged = true;
        engine::GameObject::Destroy(gameObject());
    }

    bool isPurged() const { return _isPurged; }

  protected:
    // The creation test: false (and purged) when another instance is already registered, otherwise
    // this one becomes the instance and survives scene changes.
    bool RegisterInstance() {
        State& s = state();
        std::lock_guard lock(s._lock);
        T* self = static_cast<T*>(this);
        if (s._instance && s._instance.get() != self) {
            Purged();
            return false;
        }
        s._instance = self;
        engine::GameObject::DontDestroyOnLoad(gameObject());
        return true;
    }

    virtual void CleanUp() {
        if (!_isPurged) state()._isApplicationQuit = true;
    }

    // A derived OnDestroy must call this one.
    void OnDestroy() override { CleanUp(); }

  private:
    struct State {
        engine::Ref<T> _instance;
        std::recursive_mutex _lock;
        bool _isApplicationQuit = false;
        unsigned long long generation = 0;
    };
    static State& state() {
        static State s;
        const unsigned long long now = engine::Engine::generation();
        if (s.generation != now) {
            std::lock_guard lock(s._lock);
            s._instance = engine::Ref<T>();
            s._isApplicationQuit = false;
            s.generation = now;
        }
        return s;
    }

    bool _isPurged = false;
};
