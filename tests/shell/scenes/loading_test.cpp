/*
 * Tests scene changes at two levels. Loading is an in-between scene: its static fields name the
 * target and mode, it is opened additively, starts the target's opening, shows progress on a
 * slider and is gone afterwards. GameSceneManager picks scenes from a data table, remembers the
 * current name and keeps a stack for going back. The fixtures register small scenes, and the tests
 * run frames until the openings finish and then compare the list of loaded scenes.
 */
#include "shell/scenes/Loading.h"

#include "shell/scenes/BaseMonoController.h"
#include "shell/scenes/GameSceneManager.h"
#include "support/ShellFixture.h"

using namespace engine;
using namespace shell_test;

namespace {

using Names = std::vector<std::string>;

class LoadingTest : public ShellTest {
  protected:
    LoadingTest() {
        SceneManager& sm = eng().scenes();
        sm.registerScene("Loading", [this](const std::any& argument) {
            GameObject* root = GameObject::Create("LoadingRoot");
            auto* bar = GameObject::Create("Bar", root)->addComponent<Slider>();
            bar->onValueChanged.addListener([this](float v) { progress.push_back(v); });
            auto* loading = root->addComponent<Loading>();
            // The fields are filled in before Start, which begins the opening from them when a
            // frame runs.
            loading->progressBar = bar;
            loading->sceneArgument = argument;
        });
        sm.registerScene("MenuScene", [] {});
        sm.registerScene("GameScene", [this](const std::any& argument) {
            // The pointer form of any_cast gives null for an empty argument or one of another
            // type, which is recorded as "(none)".
            const auto* text = std::any_cast<std::string>(&argument);
            gameArguments.push_back(text ? *text : "(none)");
        });
        sm.loadScene("MenuScene");
    }
    // What GameController does to change scenes through the loading scene.
    void openThroughLoading(const std::string& target, LoadSceneMode mode, std::any argument = {}) {
        // Loading takes its orders from these statics, so they are set before its scene opens.
        Loading::sceneNameToLoad = target;
        Loading::loadSceneMode = mode;
        // Loading itself is additive whatever mode the target uses, so the old scene stays until
        // the target replaces it.
        eng().scenes().loadScene("Loading", LoadSceneMode::Additive, std::move(argument));
    }
    Names loaded() { return eng().scenes().loadedSceneNames(); }
    std::vector<float> progress;
    std::vector<std::string> gameArguments;  // what each build of GameScene was given
};

TEST_F(LoadingTest, TheOpenedSceneGetsWhatItsRequestCarried) {
    // Passed as std::string, not as a literal: the any would hold a const char* and the cast in
    // the fixture would miss it.
    openThroughLoading("GameScene", LoadSceneMode::Single, std::string("from the picker"));
    for (int i = 0; i < 6; ++i) frame();
    openThroughLoading("GameScene", LoadSceneMode::Single);
    for (int i = 0; i < 6; ++i) frame();
    EXPECT_EQ(gameArguments, (Names{"from the picker", "(none)"}));
}

TEST_F(LoadingTest, AnOpeningThatCompletesAtOnceUnloadsLoadingWithoutShowingProgress) {
    eng().scenes().asyncLoadFrames = 0;
    openThroughLoading("GameScene", LoadSceneMode::Additive);
    frame();  // Start: the opening completes inside the call and is seen in the same frame
    frame();
    EXPECT_EQ(loaded(), (Names{"MenuScene", "GameScene"}));
    EXPECT_TRUE(progress.empty());
}

TEST_F(LoadingTest, TheBarFollowsTheOpeningThenLoadingGoes) {
    eng().scenes().asyncLoadFrames = 3;
    openThroughLoading("GameScene", LoadSceneMode::Additive);
    for (int i = 0; i < 8; ++i) frame();
    EXPECT_EQ(loaded(), (Names{"MenuScene", "GameScene"}));
    ASSERT_GE(progress.size(), 2u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // The values are sorted, so bounding the last one bounds them all: the bar never passes 0.9.
    EXPECT_LE(progress.back(), 0.9f);
}

TEST_F(LoadingTest, ASingleOpeningReplacesEveryScene) {
    openThroughLoading("GameScene", LoadSceneMode::Single);
    for (int i = 0; i < 6; ++i) frame();
    EXPECT_EQ(loaded(), (Names{"GameScene"}));
    EXPECT_EQ(Loading::sceneNameToLoad, "GameScene");  // kept until the next change
}

class NavigatorTest : public LoadingTest {
  protected:
    NavigatorTest() {
        eng().scenes().registerScene("Popup", [] {});
        GameSceneData table;
        // The last flag marks a scene as additive; row order matters too, since going back with an
        // empty stack takes the row before.
        table._listGameScene = {{0, "MenuScene", {}, {}, {}, false},
                                {1, "GameScene", {}, {}, {}, false},
                                {2, "Popup", {}, {}, {}, true}};
        eng().resources().addData(GameSceneManager::kSceneDataPath, table);
    }
    GameSceneManager* nav() { return GameSceneManager::Instance(); }
    void settle() {
        for (int i = 0; i < 5; ++i) frame();
    }
};

TEST_F(NavigatorTest, AdditiveScenesStackAndLoadLastSceneWalksBack) {
    EXPECT_EQ(nav()->CurrentScene(), "MenuScene");
    nav()->LoadScene("GameScene", false, false);
    settle();
    EXPECT_EQ(loaded(), (Names{"GameScene"}));
    EXPECT_TRUE(nav()->isOpenScene("GameScene"));
    EXPECT_TRUE(nav()->_sceneStacks.empty());

    nav()->LoadScene("Popup", false, false);
    settle();
    EXPECT_EQ(loaded(), (Names{"GameScene", "Popup"}));
    // Opening an additive scene pushes the current one without being asked.
    EXPECT_EQ(nav()->_sceneStacks, (Names{"GameScene"}));

    nav()->LoadLastScene();  // the popup was additive: it is unloaded, the game is still there
    settle();
    EXPECT_EQ(nav()->CurrentScene(), "GameScene");
    EXPECT_EQ(loaded(), (Names{"GameScene"}));

    nav()->LoadLastScene();  // empty stack: the table entry before the current one
    settle();
    EXPECT_EQ(nav()->CurrentScene(), "MenuScene");
    EXPECT_EQ(loaded(), (Names{"MenuScene"}));

    nav()->LoadLastScene();  // the first entry: nothing changes
    settle();
    EXPECT_EQ(nav()->CurrentScene(), "MenuScene");
    EXPECT_TRUE(nav()->_sceneStacks.empty());
    EXPECT_EQ(loaded(), (Names{"MenuScene"}));
}

TEST_F(NavigatorTest, StackFlags) {
    struct Case {
        const char* what;
        bool need, ignore;
        Names stack;
    };
    for (const Case& k :
         {Case{"single clears", false, false, {}}, Case{"asked to push", true, false, {"old", "MenuScene"}},
          Case{"ignored", true, true, {"old"}}}) {
        // Each case starts again from one old entry with MenuScene current; ignore wins over need
        // and leaves the stack as it was.
        nav()->_sceneStacks = {"old"};
        nav()->_currentLevelName = "MenuScene";
        nav()->LoadScene("GameScene", k.need, k.ignore);
        // Checked before settle: the stack and the current name change inside the call, before any
        // frame has run.
        EXPECT_EQ(nav()->_sceneStacks, k.stack) << k.what;
        EXPECT_EQ(nav()->CurrentScene(), "GameScene") << k.what;
        settle();
    }
}

TEST_F(NavigatorTest, ANameOutsideTheTableOpensNothingAndGoingBackFromItTakesTheLastEntry) {
    nav()->LoadScene("Nowhere", false, false);
    settle();
    EXPECT_EQ(loaded(), (Names{"MenuScene"}));
    EXPECT_EQ(nav()->CurrentScene(), "Nowhere");
    nav()->LoadLastScene();
    settle();
    // The unknown name has no row to step back from, so the last row, Popup, is opened; being
    // additive, it leaves MenuScene loaded.
    EXPECT_EQ(nav()->CurrentScene(), "Popup");
    EXPECT_EQ(loaded(), (Names{"MenuScene", "Popup"}));
}

TEST_F(NavigatorTest, ControllersForwardToTheNavigator) {
    auto* screen = GameObject::Create("Screen")->addComponent<BaseMonoController>();
    screen->LoadScene("GameScene", true, false);
    // The need flag comes through the controller: MenuScene is pushed even though GameScene is a
    // single scene.
    EXPECT_EQ(nav()->_sceneStacks, (Names{"MenuScene"}));
    settle();
    EXPECT_EQ(loaded(), (Names{"GameScene"}));
}

}  // namespace
