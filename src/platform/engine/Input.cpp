/*
 * Turns pointer and key events into calls on component handlers. A raycast finds the topmost
 * graphic, and the event goes to the nearest object at or above it that handles it. pointerDown
 * records a Press with its handlers, which pointerMove and pointerUp look up by pointer id.
 * Pointer 0 keeps its hover list in _mouseHover across presses, while other ids keep theirs in the
 * Press. Objects are held as Ref, so one destroyed between events reads as null.
 */
#include "platform/engine/Input.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace engine {

namespace {

template <class I>
GameObject* findHandler(GameObject* from) {
    // Starts at the hit object and climbs, so a click on a label inside a button reaches the
    // button. Components that are switched off don't count.
    for (GameObject* o = from; o; o = o->parent())
        for (const auto& c : o->components())
            if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return o;
    return nullptr;
}

// Runs `call` on every active handler of type I on `object`.
template <class I, class F>
void execute(GameObject* object, F call) {
    if (!object) return;
    // Weak references are gathered first, because a handler may add, disable or destroy
    // components; each one is checked again just before its call.
    std::vector<Ref<Component>> targets;
    for (const auto& c : object->components())
        if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    for (auto& t : targets)
        if (Component* c = t.get(); c && c->isActiveAndEnabled()) call(*dynamic_cast<I*>(c));
}

}  // namespace

GameObject* EventSystem::raycast(Vec2 screenPoint) const {
    const auto items = Engine::current().collectDrawList();
    const Vec2 half = Engine::current().canvasSize() * 0.5f;
    const Vec2 canvas{screenPoint.x - half.x, half.y - screenPoint.y};
    // Walks the draw list backwards, so what is drawn last, on top, is hit first.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->graphic->raycastTarget || !it->blocksRaycasts) continue;
        // Testing in local space makes rotated and scaled rectangles work with a plain bounds
        // check.
        const Vec2 local = it->world.inverse().apply(canvas);
        if (it->graphic->gameObject()->transform.containsLocal(local)) return it->graphic->gameObject();
    }
    return nullptr;
}

void EventSystem::updateHover(std::vector<Ref<GameObject>>& entered, GameObject* hit,
                              const PointerEventData& e) {
    // Hover covers the hit object and its ancestors. Moving from A to B, both under P, sends exit
    // to A and enter to B, while P gets neither.
    std::vector<GameObject*> chain;
    for (GameObject* o = hit; o; o = o->parent()) chain.push_back(o);
    std::vector<Ref<GameObject>> old = std::move(entered);
    entered.clear();
    for (auto& r : old) {
        GameObject* o = r.get();
        if (!o) continue;
        if (std::find(chain.begin(), chain.end(), o) == chain.end())
            execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    }
    for (GameObject* o : chain) {
        const bool was =
            std::any_of(old.begin(), old.end(), [o](const Ref<GameObject>& r) { return r.get() == o; });
        if (!was) execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
        entered.emplace_back(o);
    }
}

void EventSystem::pointerDown(Vec2 p, int pointerId) {
    GameObject* hit = raycast(p);
    const PointerEventData e{p, pointerId, hit};
    GameObject* click = findHandler<IPointerClickHandler>(hit);
    if (InputField* f = _focus.get(); f && (!click || click != f->gameObject())) {
        // Cleared before endEdit, so code run by it already finds no focused field.
        _focus = nullptr;
        f->endEdit();
    }
    // A second down with the same id replaces the earlier press, leaving one entry per pointer.
    std::erase_if(_presses, [pointerId](const Press& pr) { return pr.pointerId == pointerId; });
    Press press{pointerId, {}, {}, {}, {}};
    if (pointerId != 0) updateHover(press.entered, hit, e);
    GameObject* down = findHandler<IPointerDownHandler>(hit);
    press.downHandler = down;
    press.clickHandler = click;
    press.dragHandler = findHandler<IDragHandler>(hit);
    _presses.push_back(press);
    execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::pointerUp(Vec2 p, int pointerId) {
    auto it = std::find_if(_presses.begin(), _presses.end(),
                           [pointerId](const Press& pr) { return pr.pointerId == pointerId; });
    if (it == _presses.end()) return;
    // Copied and removed before any handler runs, since handlers may change _presses.
    Press press = *it;
    _presses.erase(it);
    GameObject* hit = raycast(p);
    const PointerEventData e{p, pointerId, hit};
    // Goes to the object that took the press, even if the pointer was released elsewhere.
    execute<IPointerUpHandler>(press.downHandler.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    GameObject* click = findHandler<IPointerClickHandler>(hit);
    // A click needs press and release to resolve to the same handler; the exact graphic hit may
    // differ.
    if (click && click == press.clickHandler.get()) {
        execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
        if (InputField* f = click->getComponent<InputField>(); f && f->isFocused()) _focus = f;
    }
    // With no hit the chain is empty, so everything this pointer had entered gets its exit.
    if (pointerId != 0) updateHover(press.entered, nullptr, e);
}

void EventSystem::pointerMove(Vec2 p, int pointerId) {
    auto it = std::find_if(_presses.begin(), _presses.end(),
                           [pointerId](const Press& pr) { return pr.pointerId == pointerId; });
    GameObject* hit = raycast(p);
    const PointerEventData e{p, pointerId, hit};
    if (it != _presses.end()) {
        // The drag target was fixed at press time and keeps receiving moves after the pointer
        // leaves it.
        Ref<GameObject> drag = it->dragHandler;
        if (pointerId != 0) updateHover(it->entered, hit, e);
        execute<IDragHandler>(drag.get(), [&](IDragHandler& h) { h.OnDrag(e); });
    }
    // Pointer 0 hovers with or without a press; other ids hover only while pressed.
    if (pointerId == 0) updateHover(_mouseHover, hit, e);
}

void EventSystem::textInput(const std::string& text) {
    if (InputField* f = _focus.get()) f->typeText(text);
}

void EventSystem::key(int key) {
    InputField* f = _focus.get();
    if (!f) return;
    if (key == kKeyReturn || key == 0x4000009E /* SDLK_RETURN2 */ || key == 0x40000058 /* SDLK_KP_ENTER */) {
        _focus = nullptr;
        f->endEdit();
    } else if (key == kKeyBackspace) {
        f->backspace();
    }
}

// Forgets presses, hover and focus silently: no exit, up or endEdit calls are made.
void EventSystem::reset() {
    _presses.clear();
    _mouseHover.clear();
    _focus = nullptr;
}

}  // namespace engine
