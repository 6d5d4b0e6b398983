/*
 * Enters a canvas group into CanvasManager's list and takes it out again; the manager in turn
 * calls ActiveScene and DisableScene as groups come and go.
 */
#include "shell/scenes/CanvasSceneGroup.h"

#include "shell/scenes/CanvasManager.h"

void CanvasSceneGroup::Awake() {
    _registered = true;
    CanvasManager::AddManageGroup(this);
}

void CanvasSceneGroup::OnDestroy() {
    // A group whose Awake never ran must not leave: the removal would also disable it and activate
    // the last listed group again.
    if (_registered) CanvasManager::RemoveManageGroup(this);
    _registered = false;
}

void CanvasSceneGroup::ActiveScene() {
    OnActiveScene.invoke();
    if (engine::Component* camera = _canvasCamera.get()) camera->setEnabled(true);
}

void CanvasSceneGroup::DisableScene() {
    OnDisableScene.invoke();
    if (engine::Component* camera = _canvasCamera.get()) camera->setEnabled(false);
}

engine::Canvas* CanvasSceneGroup::GetCanvasById(std::int32_t sortingLayerId) const {
    // The first match ends the search, even when its canvas reference is null.
    for (const CanvasItem& item : _listCanvas)
        if (item._layerId == sortingLayerId) return item._canvas.get();
    return nullptr;
}

engine::Canvas* CanvasSceneGroup::GetCanvasByName(const std::string& sortingLayerName) const {
    for (const CanvasItem& item : _listCanvas)
        if (item._layerName == sortingLayerName) return item._canvas.get();
    return nullptr;
}
