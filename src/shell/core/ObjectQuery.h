#pragma once
// Looks up live components across every open scene, the persistent one included. Objects that are
// inactive or already on their way out (destroy pending) are left out, like the engine's own finds.
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/engine/Engine.h"

namespace shell {

template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    if (!engine::Engine::exists()) return out;
    engine::SceneManager& sm = engine::scenes();
    const auto collect = [&out](const engine::Scene& scene) {
        for (const auto& root : scene.roots()) {
            std::vector<T*> found;
            root->template getComponentsInChildren<T>(found);
            for (T* t : found)
                if (!t->gameObject()->isDestroyPending()) out.push_back(t);
        }
    };
    for (const std::string& name : sm.loadedSceneNames())
        if (const engine::Scene* s = sm.findScene(name)) collect(*s);
    collect(sm.persistentScene());
    return out;
}

template <class T>
T* FindObjectOfType() {
    const auto all = FindObjectsOfType<T>();
    return all.empty() ? nullptr : all.front();
}

// A type's name as the code spells it ("SoundController"), for objects named after their type.
std::string TypeName(const std::type_info& type);

}  // namespace shell
