/*
 * Runs the component lifecycle and keeps the object tree. Changes of activity, from SetActive,
 * setParent, attach or setEnabled, end in Component::refresh, which compares the wanted state with
 * _isOn and fires the callbacks for the difference. A parent's or scene's vector owns each object
 * in the tree, so moving one means taking its unique_ptr out with detach and pushing it into
 * another list. Destroy marks and schedules through the Engine, while runDestroyCallbacks does the
 * shutdown calls for a subtree.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

namespace engine {

// ---- Component ----

void Component::setEnabled(bool on) {
    if (_enabled == on) return;
    _enabled = on;
    refresh();
}

// Safe to call repeatedly: when the wanted state already equals _isOn, nothing fires. Awake
// depends on the object being active, not on _enabled, so a disabled component on an active object
// still gets Awake but no OnEnable.
void Component::refresh() {
    if (_destroyed || !_gameObject) return;
    Engine& e = Engine::current();
    const bool objectActive = _gameObject->_activeInHierarchy;
    if (objectActive && !_isOn && e.building()) {
        e.deferActivation(this);
        return;
    }
    if (objectActive && !_awoken) {
        _awoken = true;
        Awake();
        // Awake may have destroyed this component or switched its object off, so the flags are
        // read again below rather than taken from objectActive.
        if (_destroyed) return;
    }
    const bool should = _enabled && _gameObject->_activeInHierarchy;
    if (should == _isOn) return;
    // Set before the callback, so that a nested refresh, such as setEnabled(false) inside
    // OnEnable, sees the component as on and turns it off properly.
    _isOn = should;
    if (should) {
        OnEnable();
        // Each enabling before the first Start schedules again; callStart checks the state anew
        // and ignores calls that no longer apply.
        if (!_started) e.scheduleStart(this);
    } else {
        e.routines().stopAll(this);
        OnDisable();
    }
}

void Component::callStart() {
    // an object on its way out (a duplicate singleton destroying itself in Awake) never starts
    if (_started || !_isOn || _destroyPending || _gameObject->_destroyPending) return;
    _started = true;
    Start();
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    // Awake runs before the component counts as on, so an active object is what matters here.
    if (_destroyed || !_gameObject || !_gameObject->activeInHierarchy()) {
        platform::Log::debug("StartCoroutine on an inactive component of '" +
                             (_gameObject ? _gameObject->name() : std::string("?")) + "': not started");
        // The caller gets a handle that is already done instead of null, so code that checks it
        // sees a finished routine.
        auto done = std::make_shared<RoutineState>();
        done->done = true;
        return done;
    }
    return Engine::current().routines().start(std::move(routine), this);
}

void Component::StopCoroutine(const RoutineHandle& routine) {
    Engine::current().routines().stop(routine);
}

void Component::StopAllCoroutines() {
    Engine::current().routines().stopAll(this);
}

void Component::Destroy(Component* component) {
    if (!component || component->_destroyPending) return;
    component->_destroyPending = true;
    Engine::current().scheduleDestroy(component);
}

// ---- RectTransform ----

Affine RectTransform::worldMatrix() const {
    // Works from the inside out: each ancestor's matrix is multiplied on the left, up to the root.
    // With no rotation or scale, a child at (10, 0) under a parent at (100, 50) ends at (110, 50).
    Affine m = localMatrix();
    for (const GameObject* p = _owner ? _owner->parent() : nullptr; p; p = p->parent())
        m = p->transform.localMatrix() * m;
    return m;
}

Vec2 RectTransform::screenToLocal(Vec2 s) const {
    // Moves the origin from the top-left corner to the centre and flips y. On an 800 x 600 canvas,
    // screen (0, 0) becomes (-400, 300) and (400, 300) becomes (0, 0).
    const Vec2 half = canvasSize() * 0.5f;
    const Vec2 canvas{s.x - half.x, half.y - s.y};
    return worldMatrix().inverse().apply(canvas);
}

Vec2 RectTransform::localToScreen(Vec2 localPoint) const {
    const Vec2 c = worldMatrix().apply(localPoint);
    const Vec2 half = canvasSize() * 0.5f;
    return {c.x + half.x, half.y - c.y};
}

// ---- GameObject ----

GameObject::GameObject(std::string name) : _name(std::move(name)) {
    transform._owner = this;
}

GameObject::~GameObject() {
    // Children first, then components: a component's destructor may still look at its object.
    _children.clear();
    _components.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    // The constructor is private, which std::make_unique could not reach.
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* raw = owned.get();
    if (parent) {
        raw->_parent = parent;
        raw->_scene = parent->_scene;
        // A new object has no components to notify, so copying the parent's flag is enough; under
        // an inactive parent it starts inactive.
        raw->_activeInHierarchy = parent->_activeInHierarchy;
        parent->_children.push_back(std::move(owned));
    } else {
        Scene* scene = Engine::current().scenes().sceneForNewRoots();
        raw->_scene = scene;
        scene->_roots.push_back(std::move(owned));
    }
    return raw;
}

void GameObject::Destroy(GameObject* object) {
    if (!object || object->_destroyPending) return;
    // The whole subtree is marked, but only its top is scheduled. A later Destroy on a descendant
    // then returns early, since the top takes it along.
    object->markDestroyPending();
    Engine::current().scheduleDestroy(object);
}

void GameObject::DestroyImmediate(GameObject* object) {
    if (!object) return;
    object->runDestroyCallbacks();
    // The callbacks above ran with the object still in the tree; the subtree is freed when this
    // local goes out of scope.
    auto owned = object->detach();
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* r = object->root();
    Scene& persistent = Engine::current().scenes().persistentScene();
    if (r->_scene == &persistent) return;
    auto owned = r->detach();
    if (!owned) return;
    owned->setSceneRecursive(&persistent);
    persistent._roots.push_back(std::move(owned));
}

void GameObject::markDestroyPending() {
    _destroyPending = true;
    for (auto& c : _children) c->markDestroyPending();
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->_parent) o = o->_parent;
    return o;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    refreshActive();
}

void GameObject::refreshActive() {
    const bool parentActive = _parent ? _parent->_activeInHierarchy : true;
    // Must be settled before the loops, because components and children read this flag in their
    // own refresh.
    _activeInHierarchy = _activeSelf && parentActive;
    // Indexed loops, since a callback may add a component or child and reallocate the vector; the
    // size is read again each pass, so additions are visited too.
    for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->refresh();
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->refreshActive();
}

void GameObject::attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // Owner and list entry are set before refresh, because Awake may run inside it and look up its
    // object or sibling components.
    c->_gameObject = this;
    _components.push_back(std::move(component));
    c->refresh();
}

void GameObject::setSceneRecursive(Scene* scene) {
    _scene = scene;
    for (auto& ch : _children) ch->setSceneRecursive(scene);
}

// Hands ownership to the caller, and dropping the result deletes the subtree. _scene keeps its old
// value; null means the object was in no list.
std::unique_ptr<GameObject> GameObject::detach() {
    std::vector<std::unique_ptr<GameObject>>* list =
        _parent ? &_parent->_children : (_scene ? &_scene->_roots : nullptr);
    if (!list) return nullptr;
    auto it = std::find_if(list->begin(), list->end(), [this](const auto& p) { return p.get() == this; });
    if (it == list->end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    list->erase(it);
    _parent = nullptr;
    return owned;
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPosition) {
    if (newParent == _parent) return;
    // Starts at newParent itself, so an object can't become its own parent either.
    for (GameObject* p = newParent; p; p = p->_parent)
        if (p == this) {
            platform::Log::debug("setParent: '" + _name + "' cannot become a child of its own subtree");
            return;
        }
    // Has to be taken before detach clears _parent, as worldMatrix walks the parent chain.
    const Affine oldWorld = transform.worldMatrix();
    Scene* scene = newParent ? newParent->_scene : _scene;
    auto owned = detach();
    if (!owned) return;
    if (newParent) {
        _parent = newParent;
        newParent->_children.push_back(std::move(owned));
    } else {
        scene->_roots.push_back(std::move(owned));
    }
    setSceneRecursive(scene);
    if (keepWorldPosition) {
        const Affine parentInv = newParent ? newParent->transform.worldMatrix().inverse() : Affine{};
        // Expresses the old world placement in the new parent's space. Without rotation or scale,
        // an object at world x 130 moved under a parent at x 50 gets local x 80.
        const Affine local = parentInv * oldWorld;
        transform.localPosition = {local.tx, local.ty};
        transform.localRotation = local.rotationDegrees();
        transform.localScale = local.scale();
    }
    refreshActive();
}

GameObject* GameObject::child(std::size_t index) const {
    return index < _children.size() ? _children[index].get() : nullptr;
}

int GameObject::siblingIndex() const {
    const auto& list = _parent ? _parent->_children : _scene->_roots;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return int(i);
    return -1;
}

void GameObject::setSiblingIndex(int index) {
    auto& list = _parent ? _parent->_children : _scene->_roots;
    const int from = siblingIndex();
    if (from < 0) return;
    // The index is the final position, counted after removal: moving A to 2 in A, B, C, D gives B,
    // C, A, D. The list holds at least this object, so the upper bound is never negative.
    index = std::clamp(index, 0, int(list.size()) - 1);
    auto owned = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(owned));
}

void GameObject::setAsLastSibling() {
    // Any index past the end is clamped to the last place.
    setSiblingIndex(1 << 30);
}
void GameObject::setAsFirstSibling() {
    setSiblingIndex(0);
}

// Descends one path part at a time and takes the first child with that name, without backtracking:
// if two children are called "a" and only the second holds "b", "a/b" yields null.
GameObject* GameObject::find(const std::string& path) const {
    const GameObject* at = this;
    std::size_t start = 0;
    while (at && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        for (const auto& ch : at->_children)
            if (ch->_name == part) {
                next = ch.get();
                break;
            }
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(at == this ? nullptr : at);
}

GameObject* GameObject::findDeep(const std::string& name) const {
    // A child's whole subtree is searched before its next sibling, so a deep match under the first
    // child wins over the second child itself.
    for (const auto& ch : _children) {
        if (ch->_name == name) return ch.get();
        if (GameObject* g = ch->findDeep(name)) return g;
    }
    return nullptr;
}

std::string GameObject::path() const {
    return _parent ? _parent->path() + "/" + _name : _name;
}

void GameObject::runDestroyCallbacks() {
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        // Components already shut down are skipped, so OnDestroy can't run twice.
        if (c->_destroyed) continue;
        if (c->_isOn) {
            c->_isOn = false;
            Engine::current().routines().stopAll(c);
            c->OnDisable();
        }
        // Set before OnDestroy, so refresh and StartCoroutine called from there do nothing more. A
        // component that never had Awake gets no OnDestroy.
        c->_destroyed = true;
        if (c->_awoken) c->OnDestroy();
    }
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->runDestroyCallbacks();
}

void GameObject::removeDestroyedComponents() {
    std::erase_if(_components, [](const auto& c) { return c->_destroyed; });
}

}  // namespace engine
