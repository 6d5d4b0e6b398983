#pragma once
// The registered canvas groups in registration order; the last one is the current group, on whose
// canvases overlays and factory-made objects are placed.
#include <vector>

#include "platform/engine/GameObject.h"
#include "shell/core/DefaultInstance.h"

class CanvasSceneGroup;

class CanvasManager : public DefaultInstance<CanvasManager> {
  public:
    std::vector<engine::Ref<CanvasSceneGroup>> _listGroup;

    // The last registered group, or none.
    static CanvasSceneGroup* Current();
    static std::vector<CanvasSceneGroup*> Actives();
    static void AddManageGroup(CanvasSceneGroup* group);
    static void RemoveManageGroup(CanvasSceneGroup* group);
    // None when index is below 0 or not below the count.
    static CanvasSceneGroup* GetSceneGroupAtIndex(int index);
};
