#pragma once
// UI components: canvases, opacity groups, images, texts and the interactive widgets, plus the pointer
// handler interfaces a component implements to receive taps. Pointer events go to the topmost raycast
// target under the point (see EventSystem) and then up the tree to the first object that handles them.
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"

namespace engine {

struct PointerEventData {
    Vec2 position;              // screen point (canvas pixels, top-left origin)
    int pointerId = 0;          // 0 = mouse, >= 1 = touches
    GameObject* hit = nullptr;  // the raycast target under the point (may be null)
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
// Enter/exit: a mouse hovering, or a touch from the moment it goes down until it is lifted.
class IPointerEnterHandler {
  public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};

// A root of drawing: its subtree is drawn in tree order. Canvases draw by sortOrder (higher on top); a
// canvas below another one draws with its parent unless overrideSorting is set.
//
// A root canvas follows the screen's canvas size (Engine::canvasSize) by its scaling:
//   FitReference  stays 1080 x 1920, the portrait it was built for, scaled down to fit the canvas and
//                 centred: a screen with no layout of its own stays whole in any shape (on a 9:16
//                 portrait it is exactly the canvas);
//   Fill          takes the whole canvas at scale 1, for a screen that lays itself out by its size.
class Canvas : public Component {
  public:
    enum class Scaling { FitReference, Fill };
    int sortOrder = 0;
    bool overrideSorting = false;

    Scaling scaling() const { return _scaling; }
    void setScaling(Scaling scaling);  // applies at once

  protected:
    void Awake() override;
    void OnCanvasResized(Vec2) override { fit(); }

  private:
    void fit();
    Scaling _scaling = Scaling::FitReference;
};

// Opacity multiplies down the tree; interactable = false disables the widgets below; blocksRaycasts =
// false lets taps through everything below.
class CanvasGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

class Graphic : public Component {
  public:
    Color color = Color::white();
    bool raycastTarget = true;
    // The drawn opacity of this graphic alone (not its children), apart from its colour: fades that must
    // not touch the colour a screen chose use it.
    float canvasAlpha = 1;
    // colour alpha times canvasAlpha times the alpha of every CanvasGroup from this object up
    float effectiveAlpha() const;
    Color tint = Color::white();  // set by a Selectable to show its state
};

class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced };
    SpritePtr sprite;          // none: a plain rectangle of `color`
    Type type = Type::Simple;  // Sliced: nine-slice stretch by the sprite's border
    bool preserveAspect = false;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
  public:
    Text() { raycastTarget = false; }
    std::string text;
    int fontSize = 40;
    bool bold = false;
    bool wrap = false;  // wrap at the rectangle's width
    TextAnchor alignment = TextAnchor::MiddleCenter;
};

// Base of the interactive widgets.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
  public:
    bool interactable = true;
    Graphic* targetGraphic = nullptr;  // tinted by state; defaults to the Graphic on the same object
    // interactable, active and not under a CanvasGroup with interactable = false
    bool isInteractable() const;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerEnter(const PointerEventData&) override { _hover = true; }
    void OnPointerExit(const PointerEventData&) override { _hover = false; }

  protected:
    void Awake() override;
    void Update(float dt) override;
    void OnDisable() override;

  private:
    bool _pressed = false;
    bool _hover = false;
};

class Button : public Selectable, public IPointerClickHandler {
  public:
    Event<> onClick;
    void OnPointerClick(const PointerEventData& e) override;
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    Event<bool> onValueChanged;  // only when the value changes, by a tap or by code
    Graphic* graphic = nullptr;  // the check mark: enabled while on
    ToggleGroup* group = nullptr;

    bool isOn() const { return _isOn; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    void OnPointerClick(const PointerEventData& e) override;

  protected:
    void Awake() override;
    void Start() override;  // the check mark may have been assigned after Awake

  private:
    void set(bool on, bool notify);
    bool _isOn = false;
};

// Keeps at most one toggle of the group on (exactly one unless allowSwitchOff).
class ToggleGroup : public Component {
  public:
    bool allowSwitchOff = false;

  private:
    friend class Toggle;
    void notifyOn(Toggle* on);
};

// A horizontal slider; fillRect (optional) grows from the left edge, handleRect (optional) follows.
class Slider : public Selectable, public IDragHandler {
  public:
    Event<float> onValueChanged;  // only when the value changes
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    GameObject* fillRect = nullptr;
    GameObject* handleRect = nullptr;

    float value() const { return _value; }
    float normalizedValue() const;
    void setValue(float v);
    void setValueWithoutNotify(float v);
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

  protected:
    void Start() override { layout(); }

  private:
    void set(float v, bool notify);
    void setFromScreen(Vec2 screenPoint);
    void layout();
    float _value = 0;
};

// A one-line text entry: a tap focuses it, typed text goes into it, Return or a tap elsewhere ends
// the edit and raises onEndEdit.
class InputField : public Selectable, public IPointerClickHandler {
  public:
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;
    Text* textComponent = nullptr;      // shows the text
    GameObject* placeholder = nullptr;  // shown while the text is empty
    int characterLimit = 0;             // 0 = no limit (counted in bytes)

    const std::string& text() const { return _text; }
    void setText(const std::string& text);
    bool isFocused() const { return _focused; }
    // How many fields are being edited: the window asks the platform for text input (the on-screen
    // keyboard on phones) only while one is.
    static int focusedCount() { return s_focusedCount; }
    void OnPointerClick(const PointerEventData& e) override;

    // Called by the event system.
    void typeText(const std::string& utf8);
    void backspace();
    void endEdit();
    void focus();

  protected:
    void Update(float dt) override;
    void OnDisable() override;

  private:
    std::string _text;
    bool _focused = false;
    static inline int s_focusedCount = 0;
};

}  // namespace engine
