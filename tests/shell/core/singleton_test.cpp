/*
 * Exercises the two ways a class gets one shared instance. MonoSingleton lives as a component on
 * an engine object: Instance finds or creates it on the main thread, Awake registers it, a later
 * duplicate purges itself, and once it is destroyed the run has none until a new engine starts.
 * DefaultInstance is a plain object made and initialised by Default and kept until
 * DestroyInstance, without an engine.
 */
#include <thread>

#include "platform/base/Log.h"
#include "shell/core/DefaultInstance.h"
#include "shell/core/MonoSingleton.h"
#include "support/ShellFixture.h"

using namespace engine;
using namespace shell_test;

namespace {

class Probe : public MonoSingleton<Probe> {
  public:
    int awakeWork = 0;  // what only the registered instance does

  protected:
    void Awake() override {
        // False means another instance already serves; returning here keeps a duplicate from doing
        // the work, so its awakeWork stays 0.
        if (!RegisterInstance()) return;
        ++awakeWork;
    }
};

using SingletonTest = ShellTest;

TEST_F(SingletonTest, FirstUseCreatesANamedObjectThatSurvivesSceneChanges) {
    Probe* p = Probe::Instance();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->gameObject()->name(), "[Probe]");
    EXPECT_EQ(p->awakeWork, 1);
    // Belonging to the persistent scene is what carries it through the loadScene below.
    EXPECT_EQ(p->gameObject()->scene(), &eng().scenes().persistentScene());
    EXPECT_EQ(Probe::Instance(), p);

    eng().scenes().registerScene("Other", [] {});
    eng().scenes().loadScene("Other");
    frame();
    EXPECT_EQ(Probe::Instance(), p);
}

TEST_F(SingletonTest, AnObjectAlreadyInTheSceneServesAndALaterDuplicatePurgesItself) {
    GameObject* first = GameObject::Create("Service");
    Probe* a = first->addComponent<Probe>();
    EXPECT_EQ(Probe::Instance(), a);

    GameObject* second = GameObject::Create("Service2");
    Probe* b = second->addComponent<Probe>();
    EXPECT_TRUE(b->isPurged());
    EXPECT_EQ(b->awakeWork, 0);
    // A Ref turns false once its object is gone, so it can be tested after the purge where a raw
    // pointer could not.
    Ref<GameObject> gone(second);
    frame();
    EXPECT_FALSE(gone);
    EXPECT_EQ(Probe::Instance(), a);  // a purged duplicate does not end the service
    EXPECT_EQ(a->awakeWork, 1);
}

TEST_F(SingletonTest, TwoObjectsFoundBeforeEitherRegisteredAreReportedAndTheFirstServes) {
    platform::LogCapture log;
    Probe* a = nullptr;
    {
        // Inside a build Awake waits, so both exist unregistered when Instance looks.
        Engine::BuildScope scope;
        a = GameObject::Create("A")->addComponent<Probe>();
        GameObject::Create("B")->addComponent<Probe>();
        EXPECT_EQ(Probe::Instance(), a);
    }
    EXPECT_TRUE(log.contains("There is more than 1 instance of this class in scene view , please check it"));
    EXPECT_EQ(Probe::Instance(), a);
}

TEST_F(SingletonTest, AfterTheInstanceIsDestroyedInstanceIsNoneForTheRestOfTheRun) {
    Probe* p = Probe::Instance();
    GameObject::Destroy(p->gameObject());
    frame();
    EXPECT_EQ(Probe::Instance(), nullptr);
    frame();
    EXPECT_EQ(Probe::Instance(), nullptr);
    // Null must not hide a replacement object created on the side.
    EXPECT_TRUE(engine::findObjectsOfType<Probe>().empty());
}

TEST(SingletonRunTest, ANewEngineStartsAFreshRun) {
    platform::PreferenceStore::resetShared(TempDir().file("prefs.json"));
    const auto before = Engine::generation();
    {
        // The first engine ends with this block, so the two runs do not overlap.
        App first(headless());
        GameObject::Destroy(Probe::Instance()->gameObject());
        first.step(0.01f);
        EXPECT_EQ(Probe::Instance(), nullptr);
    }
    App second(headless());
    EXPECT_GT(Engine::generation(), before);
    EXPECT_NE(Probe::Instance(), nullptr);
}

TEST_F(SingletonTest, AnotherThreadOnlyGetsAnInstanceThatExists) {
    // A non-null marker that is never dereferenced: null afterwards proves the worker wrote its
    // result. join makes that write visible here.
    Probe* fromWorker = reinterpret_cast<Probe*>(1);
    std::thread([&] { fromWorker = Probe::Instance(); }).join();
    EXPECT_EQ(fromWorker, nullptr);
    EXPECT_TRUE(engine::findObjectsOfType<Probe>().empty());
    Probe* p = Probe::Instance();
    std::thread([&] { fromWorker = Probe::Instance(); }).join();
    EXPECT_EQ(fromWorker, p);
}

struct Counted : DefaultInstance<Counted> {
    int inits = 0;
    void Init() override { ++inits; }
};

TEST(DefaultInstanceTest, DefaultInitialisesOncePerInstance) {
    Counted* c = Counted::Default();
    Counted::Default();
    EXPECT_EQ(c->inits, 1);
    EXPECT_TRUE(c->HasInit());
    Counted::DestroyInstance();
    // A new object counts from 0 again, so 1 means Init ran for it too.
    Counted* fresh = Counted::Default();
    EXPECT_EQ(fresh->inits, 1);
    Counted::DestroyInstance();
}

}  // namespace
