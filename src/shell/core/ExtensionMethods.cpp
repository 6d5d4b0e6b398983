/*
 * Helpers that attach, find, measure and clear objects in the scene tree. They keep no state, and
 * the tree functions accept a null child or an absent canvas by returning none or a zero size.
 */
#include "shell/core/ExtensionMethods.h"

engine::GameObject* ExtensionMethods::AddChild(engine::GameObject* parent, engine::GameObject* child) {
    if (!child) return nullptr;
    // The parent comes first because the scale and position set next are relative to it.
    child->setParent(parent);
    child->transform.localScale = {1, 1};
    child->transform.localPosition = {0, 0};
    return child;
}

engine::GameObject* ExtensionMethods::AddChild(engine::GameObject* parent, const engine::Template& prefab) {
    if (!prefab) return nullptr;
    // The copy is already built under parent; the second call resets its scale and position, and
    // passes on null when nothing was built.
    return AddChild(parent, engine::Resources::instantiate(prefab, parent));
}

engine::GameObject* ExtensionMethods::AddToCurrentNode(engine::GameObject* current,
                                                       engine::GameObject* parent) {
    AddChild(parent, current);
    return current;
}

engine::GameObject* ExtensionMethods::GetChildAtLast(engine::GameObject* parent) {
    if (!parent || parent->childCount() == 0) return nullptr;
    return parent->child(parent->childCount() - 1);
}

engine::Vec2 ExtensionMethods::GetCanvasSize(engine::GameObject* /*parent*/) {
    engine::SceneManager& sm = engine::scenes();
    const auto search = [](const engine::Scene& scene) -> engine::GameObject* {
        for (const auto& root : scene.roots()) {
            if (!root->activeInHierarchy() || root->isDestroyPending()) continue;
            if (root->name() == "Canvas") return root.get();
            // Only one nested match per root is considered: if it is hidden, the search moves on
            // to the next root.
            if (engine::GameObject* found = root->findDeep("Canvas"); found && found->activeInHierarchy())
                return found;
        }
        return nullptr;
    };
    engine::GameObject* canvas = nullptr;
    for (const std::string& name : sm.loadedSceneNames())
        if (const engine::Scene* s = sm.findScene(name); s && !canvas) canvas = search(*s);
    // Persistent objects come last, so a canvas in an open scene takes precedence.
    if (!canvas) canvas = search(sm.persistentScene());
    return canvas ? canvas->transform.size : engine::Vec2{};
}

void ExtensionMethods::RemoveAllChildView(engine::GameObject* parent) {
    if (!parent) return;
    // Counting upwards relies on Destroy leaving the child list intact during the loop; if
    // children left at once, every second one would be skipped.
    for (std::size_t i = 0; i < parent->childCount(); ++i) engine::GameObject::Destroy(parent->child(i));
}

void ExtensionMethods::UpdateOffset(engine::RectTransform& rt, engine::Vec2 offsetMin,
                                    engine::Vec2 offsetMax) {
    // Corners (-10, -20) and (30, 40) give size (40, 60) and position (10, 10).
    rt.size = offsetMax - offsetMin;
    rt.localPosition = (offsetMin + offsetMax) * 0.5f;
}

engine::Vec2 ExtensionMethods::ToUnseenPosition(engine::Vec2 /*vec*/) {
    return {9999, 9999};
}
