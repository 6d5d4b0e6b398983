/*
 * Checks scene loading both at once and over several frames, with small scenes built by registered
 * functions. loadScene swaps or adds scenes inside the call, while loadSceneAsync returns an
 * operation to be polled for isDone and progress. A loading screen component polls it from a
 * routine and then unloads its own scene. Results that must outlive that component are written
 * through pointers into the test.
 */
#include "EngineFixture.h"

using namespace engine;
using namespace engine_test;

namespace {

// The loading screen's routine: start the load, then check completion in the same frame and once per
// frame after, moving the progress bar meanwhile.
class Loader : public Component {
  public:
    std::string target;
    LoadSceneMode mode = LoadSceneMode::Single;
    // outside the loader: it is gone once its scene unloads
    std::vector<float>* shown = nullptr;
    // Optional; set to true through the pointer once the unload has been requested.
    bool* unloadedSelf = nullptr;

  protected:
    // Starting here rather than in Awake leaves the test time to set mode and the pointers after
    // loadScene returns, because Start waits for the first frame.
    void Start() override { StartCoroutine(load(target, mode)); }

  private:
    Routine load(std::string name, LoadSceneMode m) {
        AsyncOperationPtr op = scenes().loadSceneAsync(name, m);
        while (true) {
            // Completion is tested before progress is recorded, so a load that is done at once
            // never touches the bar.
            if (op->isDone) {
                scenes().unloadSceneAsync("Loading");
                if (unloadedSelf) *unloadedSelf = true;
                co_return;
            }
            if (shown) shown->push_back(op->progress);
            co_await WaitFrame();
        }
    }
};

class SceneTest : public EngineTest {
  protected:
    void SetUp() override {
        // Only the builders are stored here; their objects appear when a scene is loaded.
        SceneManager& sm = app.engine().scenes();
        sm.registerScene("MenuScene",
                         [this] { GameObject::Create("Menu")->addComponent<Recorder>(j, "menu"); });
        sm.registerScene("GameScene",
                         [this] { GameObject::Create("Game")->addComponent<Recorder>(j, "game"); });
        sm.registerScene("Loading", [] {
            auto* l = GameObject::Create("Loader")->addComponent<Loader>();
            l->target = "GameScene";
        });
    }
};

TEST_F(SceneTest, SingleLoadReplacesAndPersistentObjectsSurvive) {
    app.engine().scenes().loadScene("MenuScene");
    // No frame has run yet: loadScene has already built the scene and made it active.
    EXPECT_EQ(app.engine().scenes().activeSceneName(), "MenuScene");
    GameObject* keeper = GameObject::Create("Keeper");
    GameObject::DontDestroyOnLoad(keeper);
    Ref<GameObject> menu = app.find("Menu");
    ASSERT_TRUE(menu);
    frame();
    app.engine().scenes().loadScene("GameScene");
    // A single load destroys the old scene's objects before it returns, unlike
    // GameObject::Destroy, which waits for the end of the frame.
    EXPECT_FALSE(menu);
    EXPECT_EQ(app.find("Keeper"), keeper);
    EXPECT_NE(app.find("Game"), nullptr);
    EXPECT_EQ(app.engine().scenes().loadedSceneNames(), (std::vector<std::string>{"GameScene"}));
    EXPECT_NE(std::find(j.lines.begin(), j.lines.end(), "menu.OnDestroy"), j.lines.end());
}

TEST_F(SceneTest, LoadingSceneShowsProgressThenUnloadsItself) {
    SceneManager& sm = app.engine().scenes();
    sm.loadScene("MenuScene");
    sm.loadScene("Loading", LoadSceneMode::Additive);
    EXPECT_EQ(sm.activeSceneName(), "MenuScene");  // an additive load leaves the active scene
    auto* loader = app.find("Loader")->getComponent<Loader>();
    // The default is Single, which would also remove MenuScene; it has to be changed before the
    // first frame starts the routine.
    loader->mode = LoadSceneMode::Additive;
    std::vector<float> shown;
    bool unloaded = false;
    loader->shown = &shown;
    loader->unloadedSelf = &unloaded;
    ASSERT_TRUE(app.stepUntil([&] { return unloaded; }, 1));
    // The first pass sees 0, the next 0.45, half of the 0.9 at which a load waits for activation,
    // and the third finds it done.
    EXPECT_EQ(shown, (std::vector<float>{0.f, 0.45f}));
    EXPECT_EQ(sm.loadedSceneNames(), (std::vector<std::string>{"MenuScene", "GameScene"}));
}

TEST_F(SceneTest, ImmediateLoadCompletesInTheSameFrame) {
    SceneManager& sm = app.engine().scenes();
    // With no frames to spread over, the operation is already done when the loader first looks at
    // it.
    sm.asyncLoadFrames = 0;
    sm.loadScene("MenuScene");
    sm.loadScene("Loading", LoadSceneMode::Additive);
    auto* loader = app.find("Loader")->getComponent<Loader>();
    std::vector<float> shown;
    loader->shown = &shown;
    Ref<Loader> ref(loader);
    frame();
    EXPECT_TRUE(shown.empty());
    // single load: Menu and Loading go at the end of that frame; the bar was never set
    EXPECT_FALSE(ref);
    EXPECT_EQ(sm.loadedSceneNames(), (std::vector<std::string>{"GameScene"}));
    EXPECT_EQ(sm.activeSceneName(), "GameScene");
}

TEST_F(SceneTest, ActivationWaitsForPermission) {
    SceneManager& sm = app.engine().scenes();
    sm.loadScene("MenuScene");
    AsyncOperationPtr op;
    struct Starter : Component {
        AsyncOperationPtr* out;
        void Update(float) override {
            // Update runs every frame, so the empty pointer is what limits this to one request.
            // Activation is forbidden right after the request, before a frame can complete it.
            if (!*out) {
                *out = scenes().loadSceneAsync("GameScene", LoadSceneMode::Single);
                (*out)->allowSceneActivation = false;
            }
        }
    };
    GameObject::Create("S")->addComponent<Starter>()->out = &op;
    app.stepFor(0.2f, 60);
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone);
    // Progress stops at 0.9 while the load is ready but not allowed to activate; 1 is reached only
    // with the switch.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_EQ(sm.activeSceneName(), "MenuScene");
    op->allowSceneActivation = true;
    frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.f);
    EXPECT_EQ(sm.activeSceneName(), "GameScene");
}

TEST_F(SceneTest, UnknownNamesAreHarmless) {
    SceneManager& sm = app.engine().scenes();
    sm.loadScene("MenuScene");
    // An unknown name gives an operation that is already done, so a routine polling isDone does
    // not wait for ever.
    EXPECT_TRUE(sm.loadSceneAsync("Nowhere")->isDone);
    EXPECT_TRUE(sm.unloadSceneAsync("Nowhere")->isDone);
    frame();
    EXPECT_EQ(sm.activeSceneName(), "MenuScene");
}

}  // namespace
