#pragma once
// The object tree: GameObjects with a name, an active flag, a rect transform, children and components.
//
// Lifecycle of a component (all calls on the main thread):
//   Awake     once, when the component first becomes part of an active object (at once in addComponent on
//             an active object; inside a template or scene build, after the whole build has finished, so
//             Awake can find the children the builder created);
//   OnEnable  every time it becomes active-and-enabled;
//   Start     once, at the start of the first frame in which it is active-and-enabled;
//   Update    every frame while active-and-enabled and started, with the frame's delta time;
//   OnDisable every time it stops being active-and-enabled (also before OnDestroy);
//   OnDestroy once, when the object (or the component) is destroyed.
//   OnCanvasResized  when the canvas changes size (a window resized or turned), on every awoken
//             component of the tree, active or not, in tree order: a screen lays itself out there (and
//             in Awake or Start, from Engine::canvasSize()).
// Destroy is deferred to the end of the frame; until then the object stays in the tree and is alive, but
// it gets no more Start or Update calls.
// Routines (StartCoroutine, refused on an inactive object) stop when the component stops being
// active-and-enabled or is destroyed.
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace engine {

class GameObject;
class Scene;
class Engine;

// Base of GameObject and Component: a liveness token that weak references (Ref, tweens, posted work) watch.
class Object {
  public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;
    std::weak_ptr<void> lifeToken() const { return _life; }

  private:
    std::shared_ptr<char> _life = std::make_shared<char>(0);
};

// A weak reference to a GameObject or component: get() is null once the object has been destroyed.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* p) : _p(p) {  // NOLINT: implicit on purpose, like assigning an object reference
        if (p) _life = p->lifeToken();
    }
    T* get() const { return (_p && !_life.expired()) ? _p : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* other) const { return get() == other; }

  private:
    T* _p = nullptr;
    std::weak_ptr<void> _life;
};

class Component : public Object {
  public:
    GameObject* gameObject() const { return _gameObject; }
    // The user's switch; OnEnable/OnDisable follow it when the object is active.
    bool enabled() const { return _enabled; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const { return _isOn; }

    // Runs the routine up to its first wait at once, then resumes it once per frame (Routine.h).
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& routine);
    void StopAllCoroutines();

    // Deferred removal of this component (OnDisable, OnDestroy at the end of the frame).
    static void Destroy(Component* component);

  protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float /*deltaTime*/) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCanvasResized(Vec2 /*canvasSize*/) {}

  private:
    friend class GameObject;
    friend class Engine;
    void refresh();  // brings the lifecycle in line with enabled && activeInHierarchy
    void callStart();

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _isOn = false;
    bool _awoken = false;
    bool _started = false;
    bool _destroyed = false;  // OnDestroy ran
    bool _destroyPending = false;
};

// Position, size, scale and rotation (degrees about the view axis) relative to the parent, pivot at the
// centre. Positions are canvas units (the canvas, Engine::canvasSize(), has its origin at the centre, y up).
class RectTransform {
  public:
    Vec2 localPosition;
    Vec2 size{100, 100};
    Vec2 localScale{1, 1};
    float localRotation = 0;  // degrees, counter-clockwise

    Affine localMatrix() const { return Affine::trs(localPosition, localRotation, localScale); }
    Affine worldMatrix() const;  // local -> canvas space
    Vec2 position() const { return worldMatrix().apply({0, 0}); }

    // Screen (canvas pixels, top-left origin, y down) <-> this rectangle's local coordinates.
    Vec2 screenToLocal(Vec2 screenPoint) const;
    Vec2 localToScreen(Vec2 localPoint) const;
    Vec2 screenCenter() const { return localToScreen({0, 0}); }
    bool containsLocal(Vec2 p) const {
        return p.x >= -size.x / 2 && p.x <= size.x / 2 && p.y >= -size.y / 2 && p.y <= size.y / 2;
    }

  private:
    friend class GameObject;
    GameObject* _owner = nullptr;
};

class GameObject : public Object {
  public:
    // Creates an object under `parent`, or as a root of the scene being built (else the active scene).
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // Deferred: the object and its subtree leave the tree at the end of the frame.
    static void Destroy(GameObject* object);
    // At once; do not use on an object whose code is running (prefer Destroy).
    static void DestroyImmediate(GameObject* object);
    // Moves the object's root into the scene that survives scene changes.
    static void DontDestroyOnLoad(GameObject* object);

    ~GameObject() override;

    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool isDestroyPending() const { return _destroyPending; }

    RectTransform transform;

    // Tree
    GameObject* parent() const { return _parent; }
    GameObject* root();
    Scene* scene() const { return _scene; }
    void setParent(GameObject* parent, bool keepWorldPosition = false);
    std::size_t childCount() const { return _children.size(); }
    GameObject* child(std::size_t index) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling();
    // Child by name, or by a '/'-separated path of names below this object; inactive ones included.
    GameObject* find(const std::string& path) const;
    // First object named `name` in the subtree (this object excluded), depth first.
    GameObject* findDeep(const std::string& name) const;
    std::string path() const;  // names from the root, '/'-separated

    // Components
    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        attach(std::move(owned));
        return raw;
    }
    template <class T>
    T* getComponent() const {
        for (const auto& c : _components)
            if (!c->_destroyPending)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components)
            if (!c->_destroyPending)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* getOrAddComponent() {
        T* t = getComponent<T>();
        return t ? t : addComponent<T>();
    }
    // This object first, then the subtree depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (const auto& ch : _children)
            if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (T* t : getComponents<T>()) out.push_back(t);
        for (const auto& ch : _children) ch->getComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->_parent)
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return _children; }

  private:
    friend class Engine;
    friend class Scene;
    friend class SceneManager;
    friend class Component;
    explicit GameObject(std::string name);
    void attach(std::unique_ptr<Component> component);
    void refreshActive();  // recomputes activeInHierarchy for the subtree and runs the transitions
    void setSceneRecursive(Scene* scene);
    std::unique_ptr<GameObject> detach();  // takes the object out of its parent or scene
    void markDestroyPending();
    void runDestroyCallbacks();  // OnDisable + OnDestroy for the subtree
    void removeDestroyedComponents();

    std::string _name;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyPending = false;
    GameObject* _parent = nullptr;
    Scene* _scene = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

}  // namespace engine
