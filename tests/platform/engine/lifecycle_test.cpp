/*
 * Exercises the engine through a test app whose frames are run by hand, so each check can sit
 * before or after a given frame. Components write their callbacks into a shared journal, and the
 * tests compare it with the exact order expected. The same pattern covers activation, templates,
 * hierarchy paths, destruction, audio voices and object lookup. Destroying only marks an object:
 * it goes when the frame ends, so raw pointers may be used until then and a Ref is needed
 * afterwards.
 */
#include <map>

#include "EngineFixture.h"

using namespace engine;
using namespace engine_test;

namespace {

using Lines = std::vector<std::string>;

TEST_F(EngineTest, LifecycleRunsInOrderAndDestroyWaitsForTheEndOfTheFrame) {
    GameObject* go = GameObject::Create("A");
    // On an active object Awake and OnEnable run inside addComponent itself; Start waits for the
    // next frame and comes just before the first Update.
    go->addComponent<Recorder>(j, "a");
    EXPECT_EQ(j.lines, (Lines{"a.Awake", "a.OnEnable"}));
    frame();
    EXPECT_EQ(j.lines, (Lines{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));

    j.clear();
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(j.lines, (Lines{"a.OnDisable", "a.OnEnable"}));  // no second Awake or Start

    j.clear();
    // The Ref turns false once the object is gone, while the raw pointer would dangle, so only the
    // Ref is asked after the next frame.
    Ref<GameObject> ref(go);
    GameObject::Destroy(go);
    EXPECT_TRUE(j.lines.empty());
    EXPECT_TRUE(ref);  // still there until the frame ends
    frame();
    EXPECT_EQ(j.lines, (Lines{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(ref);
}

TEST_F(EngineTest, InactiveParentDefersAwakeAndChildrenFollowTheHierarchy) {
    GameObject* parent = GameObject::Create("P");
    // The parent must be inactive before the child gets its component, otherwise Awake would run
    // inside addComponent.
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C", parent);
    auto* rec = child->addComponent<Recorder>(j, "c");
    EXPECT_TRUE(j.lines.empty());
    // activeSelf is the child's own flag and stays true; activeInHierarchy also needs its
    // ancestors to be active.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    frame();
    EXPECT_EQ(rec->updates, 0);
    // Activation reaches down the tree and runs the held back Awake and OnEnable inside the call,
    // before any frame.
    parent->SetActive(true);
    EXPECT_EQ(j.lines, (Lines{"c.Awake", "c.OnEnable"}));
    frame();
    EXPECT_EQ(rec->updates, 1);
    rec->setEnabled(false);
    frame();
    EXPECT_EQ(rec->updates, 1);
    EXPECT_EQ(j.lines.back(), "c.OnDisable");
}

TEST_F(EngineTest, TemplateBuildRunsAwakeAfterTheWholeCopyExists) {
    // Awake looks for a child the builder adds after the component.
    struct FindsChild : Component {
        bool found = false;
        void Awake() override { found = gameObject()->find("Label") != nullptr; }
    };
    // The builder adds FindsChild before Label, so an Awake run at once would find nothing. During
    // instantiate it has to wait until the builder has returned.
    app.engine().resources().addTemplate("Prefabs/Thing", [](GameObject* parent) {
        GameObject* root = GameObject::Create("Thing", parent);
        root->addComponent<FindsChild>();
        GameObject::Create("Label", root);
        return root;
    });
    GameObject* made = app.engine().resources().instantiate("Prefabs/Thing");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->getComponent<FindsChild>()->found);
    EXPECT_EQ(app.engine().resources().instantiate("Prefabs/Missing"), nullptr);
}

TEST_F(EngineTest, FindByPathAndReparenting) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root);
    GameObject* b = GameObject::Create("B", a);
    // find follows a path one level at a time from below its object, findDeep takes a bare name at
    // any depth, and app.find starts at the name of a root.
    EXPECT_EQ(root->find("A/B"), b);
    EXPECT_EQ(root->find("A/X"), nullptr);
    EXPECT_EQ(root->findDeep("B"), b);
    EXPECT_EQ(app.find("Root/A/B"), b);
    EXPECT_EQ(b->path(), "Root/A/B");

    // Under a, b stands at 100 + 10 = 110 as seen from root, and that is the local x it must have
    // after moving there.
    a->transform.localPosition = {100, 0};
    b->transform.localPosition = {10, 0};
    b->setParent(root, true);  // keeps its place on the canvas
    EXPECT_FLOAT_EQ(b->transform.localPosition.x, 110);
    a->setParent(b);  // fine: b is no longer below a
    EXPECT_EQ(a->parent(), b);
    b->setParent(a);  // refused: would make a cycle
    EXPECT_EQ(b->parent(), root);
}

TEST_F(EngineTest, DestroyedComponentLeavesItsObject) {
    GameObject* go = GameObject::Create("A");
    auto* rec = go->addComponent<Recorder>(j, "a");
    frame();
    j.clear();
    Component::Destroy(rec);
    // getComponent stops returning the component at once, although the frame that removes it has
    // not run yet.
    EXPECT_EQ(go->getComponent<Recorder>(), nullptr);
    frame();
    EXPECT_EQ(j.lines, (Lines{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_TRUE(go->components().empty());
}

}  // namespace

namespace {

class FakeAudio : public AudioBackend {
  public:
    // Not owned: the test declares the vector and reads it after the calls.
    std::vector<std::string>* log;
    std::map<int, bool> playing;
    // Last voice number handed out; it is raised before use, so the first voice is 1.
    int next = 0;
    explicit FakeAudio(std::vector<std::string>* l) : log(l) {}
    int play(const AudioClipPtr& clip, float volume, bool loop) override {
        // The volume is logged in whole tenths, 0.5 as 5, which keeps the expected strings free of
        // float formatting.
        log->push_back("play " + clip->name + (loop ? " loop " : " once ") +
                       std::to_string(int(volume * 10)));
        playing[++next] = true;
        return next;
    }
    void stop(int voice) override {
        // Only a playing voice is logged, so stopping it twice leaves a single entry.
        if (playing[voice]) log->push_back("stop");
        playing[voice] = false;
    }
    void setVolume(int, float v) override { log->push_back("volume " + std::to_string(int(v * 10))); }
    // count comes first because at throws for a voice that was never handed out.
    bool isPlaying(int voice) const override { return playing.count(voice) && playing.at(voice); }
};

TEST_F(EngineTest, AudioSourcePlaysThroughTheBackendAndStopsWithItsObject) {
    std::vector<std::string> log;
    app.engine().setAudioBackend(std::make_unique<FakeAudio>(&log));
    auto clip = std::make_shared<AudioClip>();
    clip->name = "music";
    app.engine().resources().addClip("Musics/music", clip);
    auto* src = GameObject::Create("Player")->addComponent<AudioSource>();
    src->clip = app.engine().resources().loadClip("Musics/music");
    src->loop = true;
    src->volume = 0.5f;
    src->play();
    EXPECT_TRUE(src->isPlaying());
    // On a playing source this reaches the backend at once as "volume 3"; the 0.5 set before play
    // travelled with the play call instead.
    src->setVolume(0.3f);
    src->gameObject()->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(log, (std::vector<std::string>{"play music loop 5", "volume 3", "stop"}));
    EXPECT_EQ(app.engine().resources().loadClip("Sounds/none"), nullptr);
}

}  // namespace

namespace {

TEST_F(EngineTest, FindObjectsOfTypeSeesEveryScene) {
    struct Marker : Component {};
    GameObject::Create("A")->addComponent<Marker>();
    GameObject* hidden = GameObject::Create("B");
    hidden->addComponent<Marker>();
    hidden->SetActive(false);
    GameObject* kept = GameObject::Create("C");
    kept->addComponent<Marker>();
    GameObject::DontDestroyOnLoad(kept);
    // A and the persistent C count, B is inactive: 2. Passing true adds B: 3.
    EXPECT_EQ(findObjectsOfType<Marker>().size(), 2u);
    EXPECT_EQ(findObjectsOfType<Marker>(true).size(), 3u);
    GameObject::Destroy(kept);
    EXPECT_EQ(findObjectsOfType<Marker>().size(), 1u);  // going at the end of the frame: no longer counted
}

}  // namespace

namespace {

// Kept outside the component because a local class cannot have static data members; the test
// resets it so that a repeated run starts from 0.
int g_instances = 0;

TEST_F(EngineTest, DuplicateThatDestroysItselfInAwakeNeverStarts) {
    struct Single : Component {
        bool duplicate = false;
        int starts = 0, updates = 0;
        void Awake() override {
            // The old value is compared: First sees 0 and stays, Second sees 1 and destroys
            // itself.
            if (g_instances++ > 0) {
                duplicate = true;
                GameObject::Destroy(gameObject());
            }
        }
        void Start() override { ++starts; }
        void Update(float) override { ++updates; }
    };
    g_instances = 0;
    auto* first = GameObject::Create("First")->addComponent<Single>();
    // The fields of second can be read up to the next frame, since its destruction waits for the
    // frame's end.
    Ref<Single> second = GameObject::Create("Second")->addComponent<Single>();
    EXPECT_TRUE(second->duplicate);
    EXPECT_EQ(second->starts, 0);
    frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(first->starts, 1);
    EXPECT_EQ(first->updates, 1);
}

}  // namespace
