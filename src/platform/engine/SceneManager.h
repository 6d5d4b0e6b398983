#pragma once
// Scenes are builder functions registered by name. Loading builds the scene's objects (roots created
// inside the builder belong to it); a single load first removes every open scene but the objects marked
// DontDestroyOnLoad. Loads requested during a frame happen at the end of that frame; outside a frame
// (set-up, tests between steps) at once. Asynchronous loads advance at the end of each frame: progress
// climbs to 0.9 over asyncLoadFrames frames, then, when allowSceneActivation is set, the scene is built
// and the operation is done (progress 1). With asyncLoadFrames = 0 a load completes inside the call.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Resources.h"

namespace engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

class Scene {
  public:
    explicit Scene(std::string name) : _name(std::move(name)) {}
    const std::string& name() const { return _name; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return _roots; }

  private:
    friend class GameObject;
    friend class SceneManager;
    friend class Engine;
    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _roots;
    bool _unloading = false;
};

class SceneManager {
  public:
    // A builder gets what its load request carried (empty when nothing): the scene's own arguments.
    using Builder = std::function<void(const std::any& argument)>;
    static constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";

    SceneManager();
    ~SceneManager();

    void registerScene(const std::string& name, Builder builder);
    void registerScene(const std::string& name, std::function<void()> builder);
    bool hasScene(const std::string& name) const;

    void loadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single, std::any argument = {});
    AsyncOperationPtr loadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single,
                                     std::any argument = {});
    // An unknown or not-loaded name gives an operation that is already done.
    AsyncOperationPtr unloadSceneAsync(const std::string& name);

    std::string activeSceneName() const;
    bool isLoaded(const std::string& name) const;
    std::vector<std::string> loadedSceneNames() const;  // in load order, the persistent scene left out
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return _scenes; }
    Scene& persistentScene() { return *_persistent; }
    Scene* sceneForNewRoots();  // the scene being built, else the active scene (created when none)
    Scene* findScene(const std::string& name) const;

    int asyncLoadFrames = 2;

    void endOfFrame();                               // runs pending loads and unloads
    bool busy() const { return !_pending.empty(); }  // a load or unload waits for the end of a frame
    void destroyAll();

  private:
    struct Pending {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
        bool unload = false;
        int frames = 0;
        std::any argument;
    };
    bool advance(Pending& p);  // true when finished
    void build(const std::string& name, LoadSceneMode mode, const std::any& argument);
    void unloadNow(Scene* scene);

    std::vector<std::pair<std::string, Builder>> _builders;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _persistent;
    std::vector<Pending> _pending;
    Scene* _active = nullptr;
    Scene* _building = nullptr;
    bool _closing = false;  // shutting down: OnDestroy code cannot open scenes any more
};

}  // namespace engine
