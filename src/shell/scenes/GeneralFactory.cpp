/*
 * Puts copies of templates under a canvas of the current group. The asynchronous path waits for
 * the template and then goes through InitPrefab as well, so the group is the one current when
 * loading ends, not when the request was made.
 */
#include "shell/scenes/GeneralFactory.h"

#include "shell/core/AsyncTaskService.h"
#include "shell/scenes/CanvasManager.h"
#include "shell/scenes/CanvasSceneGroup.h"

namespace {

// Parameters by value: they live in the routine's frame.
engine::Routine createPrefabRoutine(std::string prefabName, std::function<void(engine::GameObject*)> callback,
                                    std::string canvasName) {
    engine::ResourceRequestPtr request = engine::resources().loadAsync(prefabName);
    co_await std::static_pointer_cast<engine::AsyncOperation>(request);
    // The load has already run by now; a missing callback only prevents the copy.
    if (!callback) co_return;
    const engine::Template* prefab = request->templateAsset();
    // The callback gets null both when the template did not load and when no canvas was found, so
    // it has to check.
    callback(prefab ? GeneralFactory::InitPrefab(*prefab, canvasName) : nullptr);
}

}  // namespace

void GeneralFactory::CreatePrefabAsync(const std::string& prefabName,
                                       std::function<void(engine::GameObject*)> callback,
                                       const std::string& canvasName) {
    AsyncTaskService::Schedule(createPrefabRoutine(prefabName, std::move(callback), canvasName));
}

engine::GameObject* GeneralFactory::InitPrefab(const engine::Template& prefab,
                                               const std::string& canvasName) {
    CanvasSceneGroup* group = CanvasManager::Current();
    if (!group) return nullptr;
    engine::Canvas* canvas = group->GetCanvasByName(canvasName);
    if (!canvas) canvas = group->GetCanvasByName("Overlay");
    if (!canvas) return nullptr;
    return ExtensionMethods::AddChild(canvas->gameObject(), prefab);
}
