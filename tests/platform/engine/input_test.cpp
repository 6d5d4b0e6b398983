/*
 * Drives the engine with simulated pointer, text and key input, then checks which object is hit
 * and which events its components report. Positions mix two spaces: canvas coordinates start at
 * the centre with y up, while screen points start at the top left with y down, so canvas (300, 0)
 * is screen (840, 960). Raw pointer and key calls are followed by frame() before their results are
 * checked, while the effects of app.tap are checked at once. Listeners append to local lists or
 * counters, so a report too many fails a test as surely as a missing one.
 */
#include "EngineFixture.h"

using namespace engine;
using namespace engine_test;

namespace {

// Canvas centre on screen.
constexpr Vec2 kMid{540, 960};

TEST_F(EngineTest, RaycastFindsTheTopmostTarget) {
    GameObject* low = canvas("Low", 0);
    GameObject* high = canvas("High", 5);
    Image* back = image(low, "Back", {0, 0}, {400, 400});
    Image* front = image(low, "Front", {0, 0}, {200, 200});
    Image* other = image(high, "Other", {300, 0}, {100, 100});
    Image* overlay = image(high, "Overlay", {0, 0}, {100, 100});
    EventSystem& es = app.engine().eventSystem();

    struct Case {
        const char* what;
        std::function<void()> change;
        Vec2 point;
        Image* expected;
    };
    // The rows build on each other: a change stays in force for the rows after it, so their order
    // matters. At the centre, the hit falls from overlay to front to back and then to nothing as
    // each is taken out of play.
    const std::vector<Case> cases = {
        {"higher sort order wins", [] {}, kMid, overlay},
        {"outside everything", [] {}, {10, 10}, nullptr},
        {"a later sibling is on top", [&] { overlay->gameObject()->SetActive(false); }, kMid, front},
        {"inactive is not hit", [&] { front->gameObject()->SetActive(false); }, kMid, back},
        {"no raycast target", [&] { back->raycastTarget = false; }, kMid, nullptr},
        {"other canvas beside", [] {}, {840, 960}, other},
        {"group not blocking",
         [&] { high->addComponent<CanvasGroup>()->blocksRaycasts = false; },
         {840, 960},
         nullptr},
    };
    for (const Case& c : cases) {
        c.change();
        GameObject* hit = es.raycast(c.point);
        EXPECT_EQ(hit, c.expected ? c.expected->gameObject() : nullptr) << c.what;
    }
}

TEST_F(EngineTest, ScreenPointToRotatedScaledLocal) {
    GameObject* c = canvas();
    GameObject* parent = GameObject::Create("P", c);
    parent->transform.localPosition = {100, 200};
    parent->transform.localScale = {2, 2};
    GameObject* r = GameObject::Create("R", parent);
    r->transform.localRotation = 90;
    // The parent's scale of 2 doubles this offset: 100 + 2 * 10 = 120.
    r->transform.localPosition = {10, 0};  // canvas (120, 200)
    // screen point of canvas (120, 200 + 20): up by 20 canvas units = local x +10 after the 90-degree turn
    const Vec2 local = r->transform.screenToLocal({540 + 120, 960 - 220});
    // The 20 canvas units shrink to 10 local ones because the parent's scale of 2 is undone as
    // well as the turn.
    EXPECT_NEAR(local.x, 10, 1e-3);
    EXPECT_NEAR(local.y, 0, 1e-3);
    // The way back must give the starting point: 540 + 120 = 660 and 960 - 220 = 740.
    const Vec2 back = r->transform.localToScreen(local);
    EXPECT_NEAR(back.x, 660, 1e-3);
    EXPECT_NEAR(back.y, 740, 1e-3);
}

TEST_F(EngineTest, ButtonClickNeedsDownAndUpOnTheSameButtonAndInteractable) {
    GameObject* c = canvas();
    Image* img = image(c, "Button", {0, 0}, {300, 100});
    auto* button = img->gameObject()->addComponent<Button>();
    GameObject* label = GameObject::Create("Label", img->gameObject());
    label->addComponent<Text>()->text = "OK";  // texts do not catch taps: the button gets them
    int clicks = 0;
    button->onClick.addListener([&] { ++clicks; });
    frame();

    EXPECT_TRUE(app.tap("Canvas/Button"));
    EXPECT_EQ(clicks, 1);

    app.pointerDown(kMid);
    app.pointerUp({10, 10});  // released elsewhere
    frame();
    EXPECT_EQ(clicks, 1);

    button->interactable = false;
    app.tap(img->gameObject());
    EXPECT_EQ(clicks, 1);

    button->interactable = true;
    // The group sits on the canvas root, above the button, and blocks the click although the
    // button's own flag is true again.
    c->addComponent<CanvasGroup>()->interactable = false;
    app.tap(img->gameObject());
    EXPECT_EQ(clicks, 1);
    c->getComponent<CanvasGroup>()->interactable = true;
    app.tap(img->gameObject());
    EXPECT_EQ(clicks, 2);
}

TEST_F(EngineTest, TouchEntersOnDownAndLeavesOnUp) {
    // The component gets pointer events by inheriting the handler interfaces; nothing is
    // registered by hand.
    struct Hover : Component, IPointerEnterHandler, IPointerExitHandler {
        std::vector<std::string> seen;
        void OnPointerEnter(const PointerEventData&) override { seen.push_back("enter"); }
        void OnPointerExit(const PointerEventData&) override { seen.push_back("exit"); }
    };
    GameObject* c = canvas();
    Image* img = image(c, "Area", {0, 0}, {300, 300});
    image(img->gameObject(), "Inner", {0, 0}, {100, 100});  // a child hit still reaches the parent
    auto* h = img->gameObject()->addComponent<Hover>();
    // The centre lies on Inner, which has no handler, so the enter event has to come from the hit
    // on the child.
    app.pointerDown(kMid);
    frame();
    EXPECT_EQ(h->seen, (std::vector<std::string>{"enter"}));
    // The finger lifts at the same point, still inside the area, so the exit comes from the
    // release and not from a move.
    app.pointerUp(kMid);
    frame();
    EXPECT_EQ(h->seen, (std::vector<std::string>{"enter", "exit"}));
}

// The toggle starts off. Of the four steps below, the tap and the last setIsOn alter its state, so
// the listener sees true and then false.
TEST_F(EngineTest, ToggleSliderAndInputFieldReportOnlyChanges) {
    GameObject* c = canvas();
    auto* toggle = image(c, "Toggle", {0, 300}, {100, 100})->gameObject()->addComponent<Toggle>();
    std::vector<bool> toggled;
    toggle->onValueChanged.addListener([&](bool on) { toggled.push_back(on); });
    toggle->setIsOn(false);  // no change
    app.tap(toggle->gameObject());
    toggle->setIsOn(true);  // no change
    toggle->setIsOn(false);
    EXPECT_EQ(toggled, (std::vector<bool>{true, false}));

    auto* slider = image(c, "Slider", {0, 0}, {400, 40})->gameObject()->addComponent<Slider>();
    GameObject* fill = GameObject::Create("Fill", slider->gameObject());
    slider->fillRect = fill;
    std::vector<float> values;
    slider->onValueChanged.addListener([&](float v) { values.push_back(v); });
    // The slider is 400 wide around x 540, so it spans 340 to 740, and the press at 640 gives (640
    // - 340) / 400 = 0.75.
    app.pointerDown({540 + 100, 960});  // three quarters along
    app.pointerMove({540 + 300, 960});  // past the end: clamped
    // Releasing at the point of the last move reports no third value.
    app.pointerUp({540 + 300, 960});
    frame();
    ASSERT_EQ(values.size(), 2u);
    EXPECT_NEAR(values[0], 0.75f, 1e-4);
    EXPECT_FLOAT_EQ(values[1], 1.f);
    // The fill's width follows the value: 1 times the slider's 400.
    EXPECT_FLOAT_EQ(fill->transform.size.x, 400);
    slider->setValue(1);
    EXPECT_EQ(values.size(), 2u);

    auto* field = image(c, "Field", {0, -300}, {400, 80})->gameObject()->addComponent<InputField>();
    std::vector<std::string> ended;
    field->onEndEdit.addListener([&](const std::string& s) { ended.push_back(s); });
    app.typeText("ignored");  // not focused yet
    // The tap gives the field focus; the text then goes from "Ann" to "An" to "Ana", and Return
    // reports the end of editing once.
    app.tap(field->gameObject());
    app.typeText("Ann");
    app.pressKey(kKeyBackspace);
    app.typeText("a");
    app.pressKey(kKeyReturn);
    frame();
    EXPECT_EQ(field->text(), "Ana");
    EXPECT_EQ(ended, (std::vector<std::string>{"Ana"}));
}

TEST_F(EngineTest, BackKeyIsDownForOneFrame) {
    struct BackWatcher : Component {
        int presses = 0;
        void Update(float) override {
            if (engine::input().backKeyDown()) ++presses;
        }
    };
    auto* w = GameObject::Create("W")->addComponent<BackWatcher>();
    frame();
    app.pressBack();
    frame();
    // A second frame without a new press: if the key still counted as down here, the total would
    // be 3.
    frame();
    // The Android back key must count as back too, which makes the second press.
    app.pressKey(kKeyAndroidBack);
    frame();
    EXPECT_EQ(w->presses, 2);
    EXPECT_FALSE(app.engine().input().getKey(kKeyEscape));
}

}  // namespace

namespace {

TEST_F(EngineTest, ToggleGroupKeepsOneOn) {
    GameObject* c = canvas();
    auto* group = c->addComponent<ToggleGroup>();
    Toggle* a = image(c, "A", {-200, 0}, {100, 100})->gameObject()->addComponent<Toggle>();
    Toggle* b = image(c, "B", {200, 0}, {100, 100})->gameObject()->addComponent<Toggle>();
    // Both toggles join the group while off, before any of them is switched on.
    a->group = b->group = group;
    a->setIsOn(true);
    int bChanges = 0;
    b->onValueChanged.addListener([&](bool) { ++bChanges; });
    // Switching b on makes the group switch a off, with no call on a itself.
    app.tap(b->gameObject());
    EXPECT_FALSE(a->isOn());
    EXPECT_TRUE(b->isOn());
    app.tap(b->gameObject());  // tapping the one that is on does not switch the group off
    EXPECT_TRUE(b->isOn());
    // The count stays at 1 because the second tap left b on and so reported nothing.
    EXPECT_EQ(bChanges, 1);
}

}  // namespace
