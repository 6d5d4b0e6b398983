/*
 * Drives coroutines frame by frame on a manual clock and checks when each wait lets them go on. A
 * routine runs at once up to its first wait, then frames resume it when its condition holds. The
 * handle returned by StartCoroutine reports the end, whether the body finished, was stopped or was
 * refused. Logs and flags on the components show how far a body got, and a routine ends with the
 * component that owns it.
 */
#include "EngineFixture.h"

using namespace engine;
using namespace engine_test;

namespace {

class Runner : public Component {
  public:
    std::vector<std::string> log;
    bool flag = false;

    Routine waits() {
        log.push_back("begin");
        co_await WaitSeconds(1);
        log.push_back("after 1s");
        co_await WaitFrame();
        log.push_back("next frame");
        // The condition is read through this, so the test can release the wait by setting flag
        // between frames.
        co_await WaitUntil([this] { return flag; });
        log.push_back("flag");
    }
    Routine child() {
        co_await WaitSeconds(0.5f);
        log.push_back("child done");
    }
    Routine parent() {
        // The child runs as part of this routine, and the next line is reached only after the
        // child's last one.
        co_await child();
        log.push_back("parent resumed");
    }
    Routine realtime() {
        co_await WaitSecondsRealtime(1);
        log.push_back("real second");
    }
};

TEST_F(EngineTest, RoutineWaitsOnTheManualClock) {
    auto* r = GameObject::Create("R")->addComponent<Runner>();
    RoutineHandle h = r->StartCoroutine(r->waits());
    EXPECT_EQ(r->log, (std::vector<std::string>{"begin"}));  // runs at once up to its first wait
    // 0.9 s falls short of the 1 s wait, and the next 0.1 s completes it. WaitFrame then costs one
    // more frame.
    app.stepFor(0.9f, 10);
    EXPECT_EQ(r->log.size(), 1u);
    frame(0.1f);
    EXPECT_EQ(r->log.back(), "after 1s");
    frame(0.1f);
    EXPECT_EQ(r->log.back(), "next frame");
    frame(0.1f);
    EXPECT_FALSE(h->done);
    r->flag = true;
    frame(0.1f);
    EXPECT_EQ(r->log.back(), "flag");
    EXPECT_TRUE(h->done);
}

TEST_F(EngineTest, ScaledAndUnscaledWaits) {
    auto* r = GameObject::Create("R")->addComponent<Runner>();
    // At half speed one real second is 0.5 s of game time, so the child's scaled 0.5 s and the
    // realtime 1 s both fit in the second stepped below.
    app.engine().time().timeScale = 0.5f;
    r->StartCoroutine(r->child());
    r->StartCoroutine(r->realtime());
    app.stepFor(1, 10);
    EXPECT_EQ(r->log, (std::vector<std::string>{"child done", "real second"}));
}

TEST_F(EngineTest, AwaitingAnotherRoutine) {
    auto* r = GameObject::Create("R")->addComponent<Runner>();
    r->StartCoroutine(r->parent());
    app.stepFor(1, 10);
    EXPECT_EQ(r->log, (std::vector<std::string>{"child done", "parent resumed"}));
}

TEST_F(EngineTest, RoutinesStopWithTheirOwner) {
    struct Case {
        const char* what;
        // Takes both the component and the handle, as some cases stop one routine and others act
        // on its owner.
        std::function<void(Runner*, const RoutineHandle&)> stop;
    };
    const std::vector<Case> cases = {
        {"StopCoroutine", [](Runner* r, const RoutineHandle& h) { r->StopCoroutine(h); }},
        {"StopAllCoroutines", [](Runner* r, const RoutineHandle&) { r->StopAllCoroutines(); }},
        {"object deactivated", [](Runner* r, const RoutineHandle&) { r->gameObject()->SetActive(false); }},
        {"component disabled", [](Runner* r, const RoutineHandle&) { r->setEnabled(false); }},
        {"object destroyed", [](Runner* r, const RoutineHandle&) { GameObject::Destroy(r->gameObject()); }},
    };
    for (const Case& c : cases) {
        auto* r = GameObject::Create("R")->addComponent<Runner>();
        // In the last case the object is gone after the second frame, so r may be touched only
        // while this Ref holds. The handle stays readable either way.
        Ref<GameObject> go(r->gameObject());
        RoutineHandle h = r->StartCoroutine(r->waits());
        frame(0.5f);
        c.stop(r, h);
        // 0.5 + 0.6 = 1.1 s is past the 1 s wait: a routine still alive would have logged "after
        // 1s", and the log would hold two lines instead of one.
        frame(0.6f);
        EXPECT_TRUE(h->done) << c.what;
        if (go) {
            EXPECT_EQ(r->log.size(), 1u) << c.what;
            GameObject::Destroy(go.get());
            // Finishes the destruction, so the next case does not start beside the old object.
            frame();
        }
    }
    EXPECT_EQ(app.engine().routines().runningCount(), 0u);
}

TEST_F(EngineTest, RoutineStartedInAwakeOfATemplateRuns) {
    struct Early : Component {
        bool resumed = false;
        Routine later() {
            co_await WaitFrame();
            resumed = true;
        }
        // For a template Awake runs only when the builder has returned, and a routine started
        // there must still be accepted and resumed by the next frame.
        void Awake() override { StartCoroutine(later()); }
    };
    resources().addTemplate("Prefabs/Early", [](GameObject* parent) {
        GameObject* g = GameObject::Create("Early", parent);
        g->addComponent<Early>();
        return g;
    });
    auto* e = resources().instantiate("Prefabs/Early")->getComponent<Early>();
    frame();
    EXPECT_TRUE(e->resumed);
}

TEST_F(EngineTest, StartingOnAnInactiveComponentIsRefused) {
    GameObject* go = GameObject::Create("R");
    auto* r = go->addComponent<Runner>();
    go->SetActive(false);
    RoutineHandle h = r->StartCoroutine(r->waits());
    // A refused start gives back a handle that is already done, not a null one. The empty log also
    // shows that calling waits() runs none of its body; only starting it does.
    EXPECT_TRUE(h->done);
    EXPECT_TRUE(r->log.empty());
}

}  // namespace

namespace {

class AsyncMaker : public Component {
  public:
    GameObject* made = nullptr;
    bool finished = false;
    // The path is taken by value so that the coroutine keeps its own copy across the wait; a
    // reference could outlive the caller's temporary string.
    Routine create(std::string path) {
        ResourceRequestPtr req = resources().loadAsync(path);
        co_await req;
        // An unknown path still completes the request but yields no template, so made stays null
        // while finished is set.
        if (const Template* t = req->templateAsset()) made = Resources::instantiate(*t, gameObject());
        finished = true;
    }
};

TEST_F(EngineTest, RoutineAwaitsAnAsynchronousResourceLoad) {
    resources().addTemplate("Prefabs/Toast",
                            [](GameObject* parent) { return GameObject::Create("Toast", parent); });
    resources().addData("GameSetting/Table", std::vector<int>{1, 2});
    auto* m = GameObject::Create("Maker")->addComponent<AsyncMaker>();
    m->StartCoroutine(m->create("Prefabs/Toast"));
    EXPECT_FALSE(m->finished);
    frame();  // the request completes at the end of this frame
    EXPECT_FALSE(m->finished);
    // The routine is resumed one frame after the request completed, hence two frames from start to
    // finish.
    frame();
    ASSERT_TRUE(m->finished);
    ASSERT_NE(m->made, nullptr);
    EXPECT_EQ(m->made->parent(), m->gameObject());

    auto* missing = GameObject::Create("Maker2")->addComponent<AsyncMaker>();
    missing->StartCoroutine(missing->create("Prefabs/Nothing"));
    app.stepFor(0.1f, 60);
    EXPECT_TRUE(missing->finished);
    EXPECT_EQ(missing->made, nullptr);
    // The type asked for must match the stored one; the same path read as a string gives null.
    EXPECT_EQ(resources().loadDataAs<std::vector<int>>("GameSetting/Table")->size(), 2u);
    EXPECT_EQ(resources().loadDataAs<std::string>("GameSetting/Table"), nullptr);  // wrong type: none
}

}  // namespace
