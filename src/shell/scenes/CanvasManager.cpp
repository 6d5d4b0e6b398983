#include "shell/scenes/CanvasManager.h"

#include <algorithm>

#include "shell/scenes/CanvasSceneGroup.h"

CanvasSceneGroup* CanvasManager::Current() {
    const auto& list = Default()->_listGroup;
    return list.empty() ? nullptr : list.back().get();
}

std::vector<CanvasSceneGroup*> CanvasManager::Actives() {
    std::vector<CanvasSceneGroup*> out;
    for (const auto& g : Default()->_listGroup) out.push_back(g.get());
    return out;
}

void CanvasManager::AddManageGroup(CanvasSceneGroup* group) {
    auto& list = Default()->_listGroup;
    // The first registered group is the one switched off, not the previous current one.
    engine::Ref<CanvasSceneGroup> first = list.empty() ? engine::Ref<CanvasSceneGroup>() : list.front();
    list.emplace_back(group);
    if (CanvasSceneGroup* f = first.get()) f->DisableScene();
    if (group) group->ActiveScene();
}

void CanvasManager::RemoveManageGroup(CanvasSceneGroup* group) {
    auto& list = Default()->_listGroup;
    // Groups that died without leaving go too, so Current never names a destroyed group.
    std::erase_if(list, [group](const engine::Ref<CanvasSceneGroup>& g) { return g == group || !g; });
    if (group) group->DisableScene();
    if (!list.empty())
        if (CanvasSceneGroup* last = list.back().get()) last->ActiveScene();
}

CanvasSceneGroup* CanvasManager::GetSceneGroupAtIndex(int index) {
    const auto& list = Default()->_listGroup;
    if (index < 0 || index >= int(list.size())) return nullptr;
    return list[std::size_t(index)].get();
}
