/*
 * Covers canvas groups, prefab creation and the back key. Each CanvasSceneGroup registers with
 * CanvasManager, which keeps the registered groups in order and the last as current;
 * GeneralFactory asks the current group for a layer's canvas and puts a copy of a template under
 * it, at once or through AsyncTaskService. BackKeyStack holds the open popups and settles who
 * hears the back key. The fixtures build on one another: CanvasTest journals the groups' events,
 * FactoryTest adds a template and named layers.
 */
#include "shell/core/AsyncTaskService.h"
#include "shell/scenes/BackKeyStack.h"
#include "shell/scenes/BaseMonoController.h"
#include "shell/scenes/CanvasManager.h"
#include "shell/scenes/CanvasSceneGroup.h"
#include "shell/scenes/GeneralFactory.h"
#include "support/ShellFixture.h"

using namespace engine;
using namespace shell_test;

namespace {

class CanvasTest : public ShellTest {
  protected:
    ~CanvasTest() override {
        eng().scenes().destroyAll();  // the groups' events write to `events`, which goes first
        // The manager is shared between tests, so it is ended here and the next one starts without
        // groups.
        CanvasManager::DestroyInstance();
    }

    // A group with a camera stand-in and a journal of its events.
    CanvasSceneGroup* group(const std::string& name) {
        GameObject* root = GameObject::Create(name);
        GameObject* cam = GameObject::Create("Camera", root);
        Component* camera = cam->addComponent<Canvas>();
        Engine::BuildScope scope;  // the events are wired before Awake registers the group
        auto* g = root->addComponent<CanvasSceneGroup>();
        g->_canvasCamera = camera;
        g->OnActiveScene.addListener([this, name] { events.push_back(name + "+"); });
        g->OnDisableScene.addListener([this, name] { events.push_back(name + "-"); });
        // The scope closes on return and lets Awake run, so callers get a group that is already
        // registered.
        return g;
    }
    static bool cameraOn(CanvasSceneGroup* g) { return g->_canvasCamera->enabled(); }

    std::vector<std::string> events;
};

TEST_F(CanvasTest, RegisteringDisablesTheFirstGroupNotThePreviousOne) {
    CanvasSceneGroup* a = group("A");
    CanvasSceneGroup* b = group("B");
    EXPECT_EQ(events, (std::vector<std::string>{"A+", "A-", "B+"}));
    events.clear();
    CanvasSceneGroup* c = group("C");
    // A is first in the list and is disabled again, with a second "A-", though it was already off.
    EXPECT_EQ(events, (std::vector<std::string>{"A-", "C+"}));
    EXPECT_EQ(CanvasManager::Current(), c);
    EXPECT_FALSE(cameraOn(a));
    EXPECT_TRUE(cameraOn(b));  // B stays active
    EXPECT_TRUE(cameraOn(c));
    // Actives keeps the registered groups in order of registration, A included although it is
    // disabled.
    EXPECT_EQ(CanvasManager::Actives(), (std::vector<CanvasSceneGroup*>{a, b, c}));

    struct Case {
        int index;
        CanvasSceneGroup* expected;
    };
    // With three groups the valid indexes are 0 to 2; one below and one above both give null.
    for (const Case& k : {Case{-1, nullptr}, Case{0, a}, Case{2, c}, Case{3, nullptr}})
        EXPECT_EQ(CanvasManager::GetSceneGroupAtIndex(k.index), k.expected) << k.index;
}

TEST_F(CanvasTest, RemovingTheCurrentGroupActivatesTheOneBeforeIt) {
    CanvasSceneGroup* a = group("A");
    CanvasSceneGroup* b = group("B");
    events.clear();
    GameObject::Destroy(b->gameObject());
    frame();
    EXPECT_EQ(events, (std::vector<std::string>{"B-", "A+"}));
    EXPECT_EQ(CanvasManager::Current(), a);
    EXPECT_TRUE(cameraOn(a));

    GameObject::Destroy(a->gameObject());
    frame();
    EXPECT_EQ(CanvasManager::Current(), nullptr);
    EXPECT_TRUE(CanvasManager::Actives().empty());
}

TEST_F(CanvasTest, LookupsByLayerNameAndIdTakeTheFirstMatch) {
    CanvasSceneGroup* g = group("UI");
    auto* c1 = GameObject::Create("Main", g->gameObject())->addComponent<Canvas>();
    auto* c2 = GameObject::Create("Top", g->gameObject())->addComponent<Canvas>();
    auto* c3 = GameObject::Create("Top2", g->gameObject())->addComponent<Canvas>();
    // Two entries share a name and the id 7, so the result depends on list order: c2 stands before
    // c3.
    g->_listCanvas = {{"Default", 0, c1}, {"Overlay", 7, c2}, {"Overlay", 7, c3}};
    EXPECT_EQ(g->GetCanvasByName("Overlay"), c2);
    EXPECT_EQ(g->GetCanvasById(7), c2);
    EXPECT_EQ(g->GetCanvasByName("overlay"), nullptr);  // exact names only
    EXPECT_EQ(g->GetCanvasById(3), nullptr);
}

// Not part of the template, so a non-null result means CreatePrefab added it to the copy.
struct Marker : Component {};

class FactoryTest : public CanvasTest {
  protected:
    FactoryTest() {
        eng().resources().addTemplate("Prefabs/Box", [](GameObject* parent) {
            GameObject* box = GameObject::Create("Box", parent);
            // Position and scale are set off their neutral values, so a test can see CreatePrefab
            // reset them.
            box->transform.localPosition = {50, 60};
            box->transform.localScale = {3, 3};
            return box;
        });
    }
    // A group whose canvases are the given layer names.
    CanvasSceneGroup* groupWith(const std::vector<std::string>& layers) {
        CanvasSceneGroup* g = group("Group");
        for (const std::string& layer : layers) {
            auto* c = GameObject::Create(layer + "Canvas", g->gameObject())->addComponent<Canvas>();
            // Layers are added after the group has registered, so lookups must read the list as it
            // is at the time of the call.
            g->_listCanvas.push_back({layer, 0, c});
        }
        return g;
    }
};

TEST_F(FactoryTest, CreatePrefabPlacesTheCopyOnTheNamedLayerOrOnOverlay) {
    CanvasSceneGroup* g = groupWith({"Popup", "Overlay"});
    struct Case {
        const char* layer;
        const char* expectedParent;
    };
    for (const Case& k : {Case{"Popup", "PopupCanvas"}, Case{"Missing", "OverlayCanvas"}}) {
        Marker* m = GeneralFactory::CreatePrefab<Marker>("Prefabs/Box", k.layer);
        ASSERT_NE(m, nullptr) << k.layer;
        GameObject* box = m->gameObject();
        EXPECT_EQ(box->parent()->name(), k.expectedParent);
        EXPECT_EQ(box->transform.localScale, (Vec2{1, 1}));
        EXPECT_EQ(box->transform.localPosition, (Vec2{0, 0}));
    }
    (void)g;
}

TEST_F(FactoryTest, WithoutACanvasNothingIsCreated) {
    EXPECT_EQ(GeneralFactory::CreatePrefab<Marker>("Prefabs/Box", "Popup"), nullptr);  // no group at all
    groupWith({"Popup"});
    // The layer exists this time, so the missing template alone causes the null.
    EXPECT_EQ(GeneralFactory::CreatePrefab<Marker>("Prefabs/Missing", "Popup"), nullptr);
    // The earlier group still has a "Popup" layer, but only the current group is searched.
    groupWith({"Default"});  // current group has neither the layer nor "Overlay"
    EXPECT_EQ(GeneralFactory::CreatePrefab<Marker>("Prefabs/Box", "Popup"), nullptr);
}

TEST_F(FactoryTest, CreatePrefabAsyncHandsTheCopyOverAFrameLater) {
    groupWith({"Overlay"});
    std::vector<GameObject*> got;
    bool called = false;
    GeneralFactory::CreatePrefabAsync(
        "Prefabs/Box", [&](GameObject* o) { got.push_back(o); }, "Popup");
    // A missing template still calls back, with null; called turns true only in that case.
    GeneralFactory::CreatePrefabAsync(
        "Prefabs/Missing", [&](GameObject* o) { called = (o == nullptr); }, "Popup");
    EXPECT_TRUE(got.empty());
    for (int i = 0; i < 3; ++i) frame();
    ASSERT_EQ(got.size(), 1u);
    ASSERT_NE(got[0], nullptr);
    EXPECT_EQ(got[0]->parent()->name(), "OverlayCanvas");
    EXPECT_TRUE(called);
}

TEST_F(FactoryTest, AnAsyncCreationWhoseServiceIsGoneNeverCallsBack) {
    groupWith({"Overlay"});
    bool called = false;
    GeneralFactory::CreatePrefabAsync(
        "Prefabs/Box", [&](GameObject*) { called = true; }, "Overlay");
    // The request is already waiting on the service here, so destroying it drops the pending work.
    GameObject::Destroy(AsyncTaskService::Instance()->gameObject());
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_FALSE(called);
    EXPECT_EQ(AsyncTaskService::Instance(), nullptr);  // quit: not brought back
    GeneralFactory::CreatePrefabAsync(
        "Prefabs/Box", [&](GameObject*) { called = true; }, "Overlay");
    frame();
    EXPECT_FALSE(called);
}

// Counts its back-key calls; a popup one sits on the back-key stack while active.
class Screen : public BaseMonoController {
  public:
    int backs = 0;
    bool popup = false;
    void OnBackButtonPressed() override { ++backs; }

  protected:
    void OnEnable() override {
        if (popup) BackKeyStack::Push(this);
    }
    // Runs for screens that never pushed themselves too, so Remove has to accept an entry that is
    // not on the stack.
    void OnDisable() override { BackKeyStack::Remove(this); }
};

// A chooser that must be answered: on the stack, never answering.
class Required : public Component {
  protected:
    // It has no back-key handler, so while on top it takes the key and nothing happens.
    void OnEnable() override { BackKeyStack::Push(this); }
    void OnDisable() override { BackKeyStack::Remove(this); }
};

TEST_F(CanvasTest, TheBackKeyReachesTheTopmostPopupOnlyAndTheScreenWhenNoneIsOpen) {
    auto* menu = GameObject::Create("Menu")->addComponent<Screen>();
    const auto popup = [](const char* name) {
        Engine::BuildScope scope;  // marked before OnEnable runs
        auto* p = GameObject::Create(name)->addComponent<Screen>();
        p->popup = true;
        return p;
    };
    Screen* lower = popup("Lower");
    Screen* upper = popup("Upper");
    auto* hidden = GameObject::Create("Hidden")->addComponent<Screen>();
    // An inactive screen must not hear the key, even when no popup is open.
    hidden->gameObject()->SetActive(false);
    frame();
    const auto backs = [&] {
        // The expected vectors below follow this order: menu, lower, upper, hidden.
        return std::vector<int>{menu->backs, lower->backs, upper->backs, hidden->backs};
    };
    const auto press = [&](int key) {
        app.pressKey(key);
        frame();
        return backs();
    };

    EXPECT_EQ(press(kKeyEscape), (std::vector<int>{0, 0, 1, 0}));
    frame();  // went down in one frame only
    EXPECT_EQ(backs(), (std::vector<int>{0, 0, 1, 0}));
    upper->gameObject()->SetActive(false);
    // Switching upper off took it off the stack, so lower is next; the Android key works like
    // Escape.
    EXPECT_EQ(press(kKeyAndroidBack), (std::vector<int>{0, 1, 1, 0}));
    GameObject* chooser = GameObject::Create("Chooser");
    chooser->addComponent<Required>();
    EXPECT_EQ(press(kKeyEscape), (std::vector<int>{0, 1, 1, 0}));
    GameObject::Destroy(chooser);
    // This frame carries out the destruction, so the chooser is off the stack before the next
    // press.
    frame();
    EXPECT_EQ(press(kKeyEscape), (std::vector<int>{0, 2, 1, 0}));
    lower->gameObject()->SetActive(false);
    // The stack is empty now, so the key falls through to menu, the one active screen left.
    EXPECT_EQ(press(kKeyEscape), (std::vector<int>{1, 2, 1, 0}));
    EXPECT_EQ(BackKeyStack::Top(), nullptr);
}

}  // namespace
