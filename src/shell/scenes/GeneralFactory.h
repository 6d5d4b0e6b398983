#pragma once
// Creates screen objects from templates of the application resources and places them on a canvas layer
// of the current canvas group, falling back to the layer "Overlay". Without a canvas nothing is made.
#include <functional>
#include <string>

#include "platform/engine/Engine.h"
#include "shell/core/ExtensionMethods.h"

class GeneralFactory {
  public:
    // The copy's component T (added when missing), or none when no canvas takes it.
    template <class T>
    static T* CreatePrefab(const std::string& prefabName, const std::string& parentName) {
        const engine::Template* prefab = engine::resources().findTemplate(prefabName);
        engine::GameObject* made = prefab ? InitPrefab(*prefab, parentName) : nullptr;
        return ExtensionMethods::GetOrAddComponent<T>(made);
    }

    // Loads the template over frames on AsyncTaskService, then places it and hands the result (possibly
    // none) to callback. Without a callback nothing is created.
    static void CreatePrefabAsync(const std::string& prefabName,
                                  std::function<void(engine::GameObject*)> callback,
                                  const std::string& canvasName);

    static engine::GameObject* InitPrefab(const engine::Template& prefab, const std::string& canvasName);
};
