#pragma once
// Small operations on the object tree used by the factory and the screens.
#include "platform/engine/Engine.h"

class ExtensionMethods {
  public:
    // Makes child a child of parent with local scale 1 and local position 0; returns the child.
    static engine::GameObject* AddChild(engine::GameObject* parent, engine::GameObject* child);
    // Builds a copy of the template under parent, as above; none when the template builds nothing.
    static engine::GameObject* AddChild(engine::GameObject* parent, const engine::Template& prefab);
    static engine::GameObject* AddToCurrentNode(engine::GameObject* current, engine::GameObject* parent);
    // The parent's last child; none when it has no children.
    static engine::GameObject* GetChildAtLast(engine::GameObject* parent);
    // The size of the open object named "Canvas"; zero when there is none.
    static engine::Vec2 GetCanvasSize(engine::GameObject* parent);
    static void RemoveAllChildView(engine::GameObject* parent);
    // Rectangles are centred on their parent here: the lower-left and upper-right corners, relative to
    // the parent's centre, give the size and the position.
    static void UpdateOffset(engine::RectTransform& rt, engine::Vec2 offsetMin, engine::Vec2 offsetMax);
    // Where objects are parked off screen.
    static engine::Vec2 ToUnseenPosition(engine::Vec2 vec);

    template <class T>
    static T* GetOrAddComponent(engine::GameObject* child) {
        return child ? child->getOrAddComponent<T>() : nullptr;
    }
};
