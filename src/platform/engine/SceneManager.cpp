/*
 * Keeps a table of named builders and the list of open scenes, and opens or closes scenes on
 * request. Requests that cannot run at once wait in _pending until endOfFrame passes them to
 * advance, which calls build or unloadNow. While a builder runs, _building directs new roots into
 * its scene; otherwise they go to _active. Scenes marked _unloading may still sit in the list, but
 * lookups by name skip them; the persistent scene stays outside the list.
 */
#include "platform/engine/SceneManager.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

namespace engine {

SceneManager::SceneManager() : _persistent(std::make_unique<Scene>(kPersistentSceneName)) {}

SceneManager::~SceneManager() = default;

void SceneManager::registerScene(const std::string& name, Builder builder) {
    for (auto& [n, b] : _builders)
        if (n == name) {
            b = std::move(builder);
            return;
        }
    _builders.emplace_back(name, std::move(builder));
}

bool SceneManager::hasScene(const std::string& name) const {
    return std::any_of(_builders.begin(), _builders.end(), [&](const auto& e) { return e.first == name; });
}

void SceneManager::registerScene(const std::string& name, std::function<void()> builder) {
    registerScene(name, Builder([b = std::move(builder)](const std::any&) {
                      if (b) b();
                  }));
}

void SceneManager::loadScene(const std::string& name, LoadSceneMode mode, std::any argument) {
    if (_closing) return;
    if (!hasScene(name)) {
        platform::Log::debug("Scene '" + name + "' is not registered");
        return;
    }
    if (Engine::current().inFrame())
        _pending.push_back({name, mode, nullptr, false, 0, std::move(argument)});
    else
        build(name, mode, argument);
}

AsyncOperationPtr SceneManager::loadSceneAsync(const std::string& name, LoadSceneMode mode, std::any argument) {
    auto op = std::make_shared<AsyncOperation>();
    if (_closing || !hasScene(name)) {
        if (!_closing) platform::Log::debug("Scene '" + name + "' is not registered");
        op->progress = 1;
        op->isDone = true;
        return op;
    }
    Pending p{name, mode, op, false, 0, std::move(argument)};
    // With no frames to wait, the load runs inside this call, even during a frame; it is queued
    // only if activation is held back.
    if (asyncLoadFrames <= 0 && advance(p)) return op;
    _pending.push_back(std::move(p));
    return op;
}

AsyncOperationPtr SceneManager::unloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!isLoaded(name)) {
        platform::Log::debug("Scene '" + name + "' is not loaded; nothing to unload");
        op->progress = 1;
        op->isDone = true;
        return op;
    }
    // Queued even outside a frame, so the operation is done only after the next endOfFrame. Only
    // the name is kept, because the scene may be gone by then and advance looks it up again.
    _pending.push_back({name, LoadSceneMode::Additive, op, true, 0, {}});
    return op;
}

bool SceneManager::advance(Pending& p) {
    if (p.unload) {
        if (Scene* s = findScene(p.name)) unloadNow(s);
        p.op->progress = 1;
        p.op->isDone = true;
        return true;
    }
    if (!p.op) {
        build(p.name, p.mode, p.argument);
        return true;
    }
    // Example with asyncLoadFrames 2: the first call sets progress to 0.45 and returns false, the
    // second sets 0.9 and builds if activation is allowed. While that is held back, each later
    // call checks again.
    const int needed = std::max(asyncLoadFrames, 0);
    if (p.frames < needed) ++p.frames;
    p.op->progress = needed == 0 ? 0.9f : std::min(0.9f, 0.9f * float(p.frames) / float(needed));
    if (p.frames < needed || !p.op->allowSceneActivation) return false;
    build(p.name, p.mode, p.argument);
    p.op->progress = 1;
    p.op->isDone = true;
    return true;
}

void SceneManager::build(const std::string& name, LoadSceneMode mode, const std::any& argument) {
    // Runs a copy, since a builder may register scenes itself and so move or replace the stored
    // function.
    Builder builder;
    for (const auto& [n, b] : _builders)
        if (n == name) builder = b;
    Engine& engine = Engine::current();
    if (mode == LoadSceneMode::Single) {
        for (auto& s : _scenes) {
            if (s->_unloading) continue;
            if (engine.inFrame()) {
                // Code of these scenes may be running right now: their objects go at the end of the frame.
                s->_unloading = true;
                for (auto& r : s->_roots) GameObject::Destroy(r.get());
            }
        }
        if (!engine.inFrame())
            while (!_scenes.empty()) unloadNow(_scenes.front().get());
        _active = nullptr;
    }
    _scenes.push_back(std::make_unique<Scene>(name));
    Scene* scene = _scenes.back().get();
    if (!_active || _active->_unloading) _active = scene;
    // Saved because a builder may load an additive scene; when that inner build returns, new roots
    // go to the outer scene again.
    Scene* previous = _building;
    _building = scene;
    {
        Engine::BuildScope scope;
        if (builder) builder(argument);
    }
    _building = previous;
}

void SceneManager::unloadNow(Scene* scene) {
    // Marked first, so that destroy callbacks asking for the scene by name no longer find it. The
    // loop below rereads the size because a callback may change the roots.
    scene->_unloading = true;
    for (std::size_t i = 0; i < scene->_roots.size(); ++i) scene->_roots[i]->runDestroyCallbacks();
    auto it =
        std::find_if(_scenes.begin(), _scenes.end(), [scene](const auto& s) { return s.get() == scene; });
    std::unique_ptr<Scene> owned;
    if (it != _scenes.end()) {
        // Held until the function returns, so the objects are freed only after the list and both
        // scene pointers have let go of the scene.
        owned = std::move(*it);
        _scenes.erase(it);
    }
    if (_active == scene) {
        _active = nullptr;
        for (auto& s : _scenes)
            if (!s->_unloading) {
                _active = s.get();
                break;
            }
    }
    if (_building == scene) _building = nullptr;
    // `owned` (and every object of the scene) is freed here
}

void SceneManager::endOfFrame() {
    // Taken out first, so that requests queued by builders or destroy callbacks wait for the next
    // call instead of growing the list being walked.
    auto pending = std::move(_pending);
    _pending.clear();
    for (auto& p : pending)
        if (!advance(p)) _pending.push_back(std::move(p));
    // scenes replaced during the frame go once their objects are gone
    std::erase_if(_scenes, [](const auto& s) { return s->_unloading && s->_roots.empty(); });
}

void SceneManager::destroyAll() {
    _closing = true;
    _pending.clear();
    while (!_scenes.empty()) unloadNow(_scenes.back().get());
    for (std::size_t i = 0; i < _persistent->_roots.size(); ++i)
        _persistent->_roots[i]->runDestroyCallbacks();
    _persistent->_roots.clear();
    _active = nullptr;
}

std::string SceneManager::activeSceneName() const {
    return _active ? _active->name() : std::string();
}

Scene* SceneManager::findScene(const std::string& name) const {
    // Scenes are searched in load order, so when one name is open twice the oldest is found, and
    // an unload takes that one first.
    for (const auto& s : _scenes)
        if (!s->_unloading && s->name() == name) return s.get();
    return nullptr;
}

bool SceneManager::isLoaded(const std::string& name) const {
    return findScene(name) != nullptr;
}

std::vector<std::string> SceneManager::loadedSceneNames() const {
    std::vector<std::string> out;
    for (const auto& s : _scenes)
        if (!s->_unloading) out.push_back(s->name());
    return out;
}

Scene* SceneManager::sceneForNewRoots() {
    // During an additive load the active scene is usually a different one, so the scene being
    // built has to be asked first.
    if (_building) return _building;
    if (_active) return _active;
    // objects made before any scene was loaded (tests, set-up) live in an unnamed scene
    _scenes.push_back(std::make_unique<Scene>(""));
    _active = _scenes.back().get();
    return _active;
}

}  // namespace engine
