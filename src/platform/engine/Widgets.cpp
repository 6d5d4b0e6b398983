/*
 * Holds the behaviour of the UI components: setters and pointer handlers change a widget's private
 * state, and the visible parts follow from it. Toggle, Slider and InputField pass taps and changes
 * made by code through one setter each, which returns early when the value stays the same, so
 * listeners hear of real changes only. Tints and the text shown by an input field are refreshed in
 * Update instead. Opacity and interactability are worked out on demand by walking up the parents
 * for CanvasGroups, so a change in a group needs no message to the widgets below.
 */
#include "platform/engine/Widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace engine {

void Canvas::Awake() {
    fit();
}

void Canvas::setScaling(Scaling scaling) {
    _scaling = scaling;
    fit();
}

void Canvas::fit() {
    GameObject* o = gameObject();
    // Only a root canvas is fitted; a nested one keeps its own size and scale.
    if (!o || o->parent()) return;
    const Vec2 screen = canvasSize();
    RectTransform& t = o->transform;
    if (_scaling == Scaling::Fill) {
        t.size = screen;
        t.localScale = {1, 1};
    } else {
        t.size = {Engine::kCanvasWidth, Engine::kCanvasHeight};
        // The smaller ratio keeps the whole reference area visible: a 2160 x 1920 screen gives
        // min(2, 1) = 1.
        const float k = std::min(screen.x / Engine::kCanvasWidth, screen.y / Engine::kCanvasHeight);
        t.localScale = {k, k};
    }
}

float Graphic::effectiveAlpha() const {
    float a = color.a * canvasAlpha;
    // The walk starts at this object, so a group beside the graphic counts too. Colour alpha 0.5
    // under two groups of 0.5 gives 0.125.
    for (const GameObject* o = gameObject(); o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get())) a *= g->alpha;
    return a;
}

// ---- Selectable ----

bool Selectable::isInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // One group that is off anywhere above is enough; a nested group cannot switch its widgets
    // back on.
    for (const GameObject* o = gameObject(); o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && !g->interactable) return false;
    return true;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject()->getComponent<Graphic>();
}

void Selectable::Update(float) {
    if (!targetGraphic) return;
    // The usual colour states: dimmed and half transparent when disabled, darker while pressed.
    if (!isInteractable())
        targetGraphic->tint = {0.78f, 0.78f, 0.78f, 0.5f};
    else if (_pressed)
        targetGraphic->tint = {0.78f, 0.78f, 0.78f, 1};
    else
        targetGraphic->tint = Color::white();
}

void Selectable::OnDisable() {
    // A release may never reach a disabled widget, so without this it would come back drawn as
    // pressed.
    _pressed = false;
    _hover = false;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (isInteractable()) _pressed = true;
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // Not guarded by isInteractable: a widget disabled during the press must still let go of it.
    _pressed = false;
}

void Button::OnPointerClick(const PointerEventData&) {
    if (isInteractable()) onClick.invoke();
}

// ---- Toggle ----

void Toggle::Awake() {
    Selectable::Awake();
    if (graphic) graphic->setEnabled(_isOn);
}

void Toggle::Start() {
    if (graphic) graphic->setEnabled(_isOn);
}

void Toggle::setIsOn(bool on) {
    set(on, true);
}
void Toggle::setIsOnWithoutNotify(bool on) {
    set(on, false);
}

// The value, the check mark and the rest of the group are settled before this toggle's own
// listeners run. With notify false the other toggles still raise their events, because the group
// switches them off through setIsOn.
void Toggle::set(bool on, bool notify) {
    if (on == _isOn) return;
    _isOn = on;
    if (graphic) graphic->setEnabled(on);
    if (on && group) group->notifyOn(this);
    if (notify) onValueChanged.invoke(on);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!isInteractable()) return;
    // A tap cannot switch off the lit toggle of such a group; setIsOn(false) from code still can.
    if (_isOn && group && !group->allowSwitchOff) return;
    setIsOn(!_isOn);
}

void ToggleGroup::notifyOn(Toggle* on) {
    // The group's toggles are the live toggles that name it, anywhere in the tree of its root.
    std::vector<Toggle*> all;
    gameObject()->root()->getComponentsInChildren<Toggle>(all, true);
    // This does not recurse further, since set calls notifyOn only when switching on.
    for (Toggle* t : all)
        if (t != on && t->group == this && t->isOn()) t->setIsOn(false);
}

// ---- Slider ----

float Slider::normalizedValue() const {
    // An empty or reversed range gives 0 instead of dividing by zero.
    return maxValue > minValue ? (_value - minValue) / (maxValue - minValue) : 0.f;
}

void Slider::setValue(float v) {
    set(v, true);
}
void Slider::setValueWithoutNotify(float v) {
    set(v, false);
}

void Slider::set(float v, bool notify) {
    // std::clamp needs its low bound first, hence the min and max.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    // Compared after rounding, so dragging from 3.2 to 3.4 with wholeNumbers stays at 3 and raises
    // nothing.
    if (v == _value) return;
    _value = v;
    layout();
    if (notify) onValueChanged.invoke(v);
}

// Local x 0 is the middle of the slider. At width 200 and a quarter full, the fill is 50 wide and
// centred at -75, and the handle sits at -50.
void Slider::layout() {
    const float w = gameObject()->transform.size.x;
    const float f = normalizedValue();
    if (fillRect) {
        fillRect->transform.size.x = w * f;
        fillRect->transform.localPosition.x = -w / 2 + w * f / 2;
    }
    if (handleRect) handleRect->transform.localPosition.x = -w / 2 + w * f;
}

void Slider::setFromScreen(Vec2 screenPoint) {
    const float w = gameObject()->transform.size.x;
    if (w <= 0) return;
    const float local = gameObject()->transform.screenToLocal(screenPoint).x;
    // The inverse of layout: local x -50 on a width of 200 gives 0.25. Points past either end
    // stick to that end.
    const float f = std::clamp((local + w / 2) / w, 0.f, 1.f);
    setValue(minValue + f * (maxValue - minValue));
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (isInteractable()) setFromScreen(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (isInteractable()) setFromScreen(e.position);
}

// ---- InputField ----

void InputField::setText(const std::string& t) {
    std::string v = t;
    if (characterLimit > 0 && int(v.size()) > characterLimit) v.resize(std::size_t(characterLimit));
    // Typing at the limit ends here: "abc" plus "d" with a limit of 3 is cut back to "abc", so no
    // event is raised.
    if (v == _text) return;
    _text = v;
    onValueChanged.invoke(_text);
}

void InputField::OnPointerClick(const PointerEventData&) {
    if (isInteractable()) focus();
}

void InputField::focus() {
    // Together with the same guard in endEdit, this counts each field once in s_focusedCount.
    if (_focused) return;
    _focused = true;
    ++s_focusedCount;
}

void InputField::typeText(const std::string& utf8) {
    if (_focused) setText(_text + utf8);
}

void InputField::backspace() {
    if (!_focused || _text.empty()) return;
    std::string t = _text;
    // drop one whole UTF-8 character
    std::size_t n = t.size() - 1;
    while (n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) --n;
    // n now points at the character's first byte: for the bytes 61 C3 A9 it moves from 2 to 1,
    // leaving 61.
    t.resize(n);
    setText(t);
}

void InputField::endEdit() {
    if (!_focused) return;
    // Cleared before the event, so a listener that calls endEdit again returns at once.
    _focused = false;
    --s_focusedCount;
    onEndEdit.invoke(_text);
}

void InputField::Update(float dt) {
    Selectable::Update(dt);
    if (textComponent) textComponent->text = _text;
    // The placeholder also hides while an empty field has the focus.
    if (placeholder) placeholder->SetActive(_text.empty() && !_focused);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // A field that vanishes during an edit must give up its focus, or focusedCount would stay
    // above zero.
    endEdit();
}

}  // namespace engine
