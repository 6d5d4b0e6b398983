// Frames on demand: a frame that shows a change is drawn, an idle one is not, and the loop knows when
// the next frame is due. A change the engine fails to see would leave the kept screen behind a fresh
// full redraw, which is what the table below compares.
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

#include "EngineFixture.h"
#include "platform/base/MainThread.h"

using namespace engine;
using namespace engine_test;

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

// A small screen with something of every kind the renderer draws.
struct Screen {
    GameObject* canvas;
    GameObject* panel;  // a group with a child image and text
    CanvasGroup* group;
    Image* box;
    Image* sprite;
    Text* label;
    Canvas* overlay;  // a second root canvas above the first
    Image* cover;
};

class FramesTest : public EngineTest {
  protected:
    Screen build() {
        Screen s{};
        s.canvas = canvas("Canvas", 0);
        Image* back = GameObject::Create("Back", s.canvas)->addComponent<Image>();
        back->gameObject()->transform.size = {1080, 1920};
        back->color = Color::rgba8(20, 30, 40);
        s.panel = GameObject::Create("Panel", s.canvas);
        s.panel->transform.size = {600, 600};
        s.group = s.panel->addComponent<CanvasGroup>();
        s.box = GameObject::Create("Box", s.panel)->addComponent<Image>();
        s.box->gameObject()->transform.size = {300, 200};
        s.box->color = Color::rgba8(200, 50, 50);
        s.sprite = GameObject::Create("Sprite", s.panel)->addComponent<Image>();
        s.sprite->gameObject()->transform.localPosition = {0, -500};
        s.sprite->gameObject()->transform.size = {400, 200};
        s.sprite->sprite = Sprite::solid(8, 4, Color::rgba8(40, 200, 40));
        s.label = GameObject::Create("Label", s.panel)->addComponent<Text>();
        s.label->gameObject()->transform.localPosition = {0, 500};
        s.label->gameObject()->transform.size = {800, 120};
        s.label->text = "AB";
        s.label->fontSize = 80;
        GameObject* top = canvas("Overlay", 5);
        s.overlay = top->getComponent<Canvas>();
        s.cover = GameObject::Create("Cover", top)->addComponent<Image>();
        s.cover->gameObject()->transform.localPosition = {300, 0};
        s.cover->gameObject()->transform.size = {200, 200};
        s.cover->color = Color::rgba8(250, 250, 0);
        return s;
    }

    void SetUp() override {
        app.setOutputSize(540, 960);  // the portrait shape at half the pixels: quicker to compare
        app.engine().setTextRenderer(std::make_unique<BlockText>());
        app.keepScreen();
    }
    // Frames until nothing more is due (a destroy shows on the frame after it); false if it never settles.
    bool settle() {
        for (int i = 0; i < 100; ++i) {
            if (!app.engine().frameDue()) return true;
            frame();
        }
        return false;
    }
};

struct Change {
    const char* name;
    std::function<void(Screen&)> apply;
};

TEST_F(FramesTest, EveryChangeIsDrawnAndMatchesAFullRedraw) {
    Screen s = build();
    auto two = Sprite::solid(4, 4, Color::rgba8(10, 10, 240));
    // a sprite with a border, so that switching to sliced drawing changes pixels
    auto framed = std::make_shared<Sprite>(*Sprite::solid(30, 30, Color::rgba8(0, 0, 255)));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            if (x < 10 || y < 10 || x >= 20 || y >= 20) framed->rgba[std::size_t(y * 30 + x) * 4] = 255;
    for (int& b : framed->border) b = 10;

    const std::vector<Change> changes = {
        {"move",
         [](Screen& s) {
             s.box->gameObject()->transform.localPosition = {-200, 100};
         }},
        {"move the parent",
         [](Screen& s) {
             s.panel->transform.localPosition = {40, -60};
         }},
        {"scale",
         [](Screen& s) {
             s.box->gameObject()->transform.localScale = {1.5f, 0.5f};
         }},
        {"rotate", [](Screen& s) { s.box->gameObject()->transform.localRotation = 30; }},
        {"size",
         [](Screen& s) {
             s.box->gameObject()->transform.size = {500, 120};
         }},
        {"colour", [](Screen& s) { s.box->color = Color::rgba8(50, 50, 200); }},
        {"colour alpha", [](Screen& s) { s.box->color.a = 0.5f; }},
        {"tint",
         [](Screen& s) {
             s.box->tint = {0.5f, 0.5f, 0.5f, 1};
         }},
        {"graphic alpha", [](Screen& s) { s.sprite->canvasAlpha = 0.3f; }},
        {"group fade", [](Screen& s) { s.group->alpha = 0.6f; }},
        {"text", [](Screen& s) { s.label->text = "ABCD"; }},
        {"text size", [](Screen& s) { s.label->fontSize = 50; }},
        {"text alignment", [](Screen& s) { s.label->alignment = TextAnchor::MiddleLeft; }},
        {"text colour", [](Screen& s) { s.label->color = Color::rgba8(255, 0, 0); }},
        {"sprite", [two](Screen& s) { s.sprite->sprite = two; }},
        {"sliced sprite",
         [framed](Screen& s) {
             s.sprite->sprite = framed;
             s.sprite->type = Image::Type::Sliced;
         }},
        {"simple again", [](Screen& s) { s.sprite->type = Image::Type::Simple; }},
        {"preserve aspect", [](Screen& s) { s.sprite->preserveAspect = true; }},
        {"deactivate", [](Screen& s) { s.box->gameObject()->SetActive(false); }},
        {"activate", [](Screen& s) { s.box->gameObject()->SetActive(true); }},
        {"disable a graphic", [](Screen& s) { s.cover->setEnabled(false); }},
        {"enable a graphic", [](Screen& s) { s.cover->setEnabled(true); }},
        {"sibling order", [](Screen& s) { s.panel->setAsFirstSibling(); }},  // behind the back image
        {"sibling order back", [](Screen& s) { s.panel->setAsLastSibling(); }},
        {"reparent", [](Screen& s) { s.box->gameObject()->setParent(s.overlay->gameObject()); }},
        {"canvas order", [](Screen& s) { s.overlay->sortOrder = -1; }},
        {"new object",
         [](Screen& s) {
             auto* extra = GameObject::Create("Extra", s.canvas)->addComponent<Image>();
             extra->gameObject()->transform.localPosition = {-300, -700};
             extra->color = Color::rgba8(255, 128, 0);
         }},
        {"destroy", [](Screen& s) { GameObject::Destroy(s.cover->gameObject()); }},
        {"fade tween", [](Screen& s) { tweenFade(s.group, 0.2f, 0.25f); }},
        {"move tween",
         [](Screen& s) {
             tweenLocalMove(s.panel, {-100, 200}, 0.25f);
         }},
    };
    ASSERT_TRUE(settle());
    ASSERT_EQ(app.screenPixels(), app.renderPixels());
    for (const Change& c : changes) {
        const auto drawn = app.engine().framesDrawn();
        c.apply(s);
        frame();
        ASSERT_TRUE(settle()) << c.name;
        EXPECT_GT(app.engine().framesDrawn(), drawn) << c.name;
        EXPECT_TRUE(app.screenPixels() == app.renderPixels()) << c.name << ": the kept screen is behind";
        frame();
        EXPECT_FALSE(app.engine().drewLastFrame()) << c.name << ": an idle frame drew";
    }
}

TEST_F(FramesTest, IdleFramesDrawNothingAndNothingIsDue) {
    Screen s = build();
    frame();
    EXPECT_TRUE(app.engine().drewLastFrame());  // the first frame draws
    ASSERT_TRUE(settle());
    const auto drawn = app.engine().framesDrawn();
    app.stepFor(1);
    EXPECT_EQ(app.engine().framesDrawn(), drawn);
    EXPECT_FALSE(app.engine().frameDue());
    EXPECT_EQ(app.engine().nextWakeUp(), kNever);
    // a value set to what it already is changes nothing shown
    s.box->color = s.box->color;
    s.label->text = std::string("AB");
    frame();
    EXPECT_FALSE(app.engine().drewLastFrame());
    // content the tree cannot see (pixels changed in place) needs a mark
    app.engine().markDirty();
    EXPECT_TRUE(app.engine().frameDue());
    frame();
    EXPECT_TRUE(app.engine().drewLastFrame());
}

// What keeps the loop running, and what lets it sleep until a time.
class Waiter : public Component {
  public:
    bool flag = false;
    int stage = 0;
    Routine seconds(float s) {
        co_await WaitSeconds(s);
        stage = 1;
    }
    Routine realSeconds(float s) {
        co_await WaitSecondsRealtime(s);
        stage = 1;
    }
    Routine until() {
        co_await WaitUntil([this] { return flag; });
        stage = 1;
    }
    Routine parent() {
        co_await seconds(2);
        stage = 2;
    }
};

TEST_F(FramesTest, RoutinesTweensAndWakeUpsTellWhenTheNextFrameIsDue) {
    build();
    ASSERT_TRUE(settle());
    Engine& e = app.engine();
    auto* w = GameObject::Create("W")->addComponent<Waiter>();
    frame();  // its Start
    ASSERT_TRUE(settle());

    const auto soonest = [&] { return e.nextWakeUp() - e.time().unscaledTime; };
    w->StartCoroutine(w->seconds(2));
    EXPECT_FALSE(e.frameDue());
    EXPECT_NEAR(soonest(), 2, 1e-6);
    e.time().timeScale = 0.5f;  // scaled time runs at half speed: twice as long in real time
    EXPECT_NEAR(soonest(), 4, 1e-6);
    e.time().timeScale = 1;
    app.stepFor(1.5f, 4);
    EXPECT_EQ(w->stage, 0);
    frame(float(soonest()));  // the loop wakes exactly at the time asked
    EXPECT_EQ(w->stage, 1);
    EXPECT_EQ(e.nextWakeUp(), kNever);

    w->StartCoroutine(w->realSeconds(3));
    EXPECT_NEAR(soonest(), 3, 1e-6);
    w->StopAllCoroutines();
    EXPECT_EQ(e.nextWakeUp(), kNever);

    // a routine waiting for its child sleeps with it, and goes on the frame after the child ends
    w->stage = 0;
    w->StartCoroutine(w->parent());
    EXPECT_NEAR(soonest(), 2, 1e-6);
    frame(2);
    EXPECT_EQ(w->stage, 1);
    EXPECT_TRUE(e.frameDue());
    frame();
    EXPECT_EQ(w->stage, 2);
    EXPECT_FALSE(e.frameDue());

    // a condition is looked at every frame
    w->stage = 0;
    w->StartCoroutine(w->until());
    EXPECT_TRUE(e.frameDue());
    w->flag = true;
    frame();
    EXPECT_EQ(w->stage, 1);
    EXPECT_FALSE(e.frameDue());

    // a running tween keeps the frames coming, a paused one does not
    Tween t = tweenLocalMove(w->gameObject(), {10, 0}, 1);
    EXPECT_TRUE(e.frameDue());
    t.pause();
    EXPECT_FALSE(e.frameDue());
    t.kill();

    // wake-ups asked for are one-shot and come in time order
    e.wakeUpAfter(1.5f);
    e.wakeUpAfter(0.5f);
    EXPECT_NEAR(soonest(), 0.5, 1e-6);
    frame(0.5f);
    EXPECT_NEAR(soonest(), 1, 1e-6);
    frame(1);
    EXPECT_EQ(e.nextWakeUp(), kNever);
    EXPECT_FALSE(e.frameDue());
}

TEST_F(FramesTest, WorkPostedFromAWorkerWakesTheLoopAtOnce) {
    ASSERT_TRUE(settle());
    std::atomic<int> wakes{0};
    platform::MainThread::setWakeHook([&wakes] { ++wakes; });
    bool ran = false;
    std::thread worker([&ran] {
        platform::MainThread::post([&ran] { ran = true; });
        platform::MainThread::post([] {});  // the second of a batch needs no second wake-up
    });
    worker.join();
    platform::MainThread::setWakeHook({});
    EXPECT_EQ(wakes.load(), 1);
    EXPECT_TRUE(app.engine().frameDue());
    frame();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(app.engine().frameDue());
}

// Lays out by the canvas size, and counts the calls (made on inactive objects too).
class Layout : public Component {
  public:
    std::vector<Vec2> sizes;

  protected:
    void OnCanvasResized(Vec2 size) override { sizes.push_back(size); }
};

TEST_F(FramesTest, TurningTheScreenResizesTheCanvasAtOnceMidAnimation) {
    Screen s = build();
    s.overlay->setScaling(Canvas::Scaling::Fill);
    auto* layout = s.panel->addComponent<Layout>();
    auto* hidden = GameObject::Create("Hidden", s.canvas);
    auto* hiddenLayout = hidden->addComponent<Layout>();
    hidden->SetActive(false);
    int clicks = 0;
    s.box->gameObject()->addComponent<Button>()->onClick.addListener([&] { ++clicks; });
    s.box->gameObject()->transform.localPosition = {0, 600};
    tweenLocalMove(s.panel, {0, 0}, 1.f);
    s.panel->transform.localPosition = {0, -200};
    app.stepFor(0.5f);

    struct Case {
        int w, h;
        Vec2 canvas;
        float fit;  // the scale of a canvas that keeps the portrait reference
    };
    const Case cases[] = {
        {1920, 1080, {1920, 1080}, 0.5625f},  // a wide window
        {1080, 2400, {1080, 2400}, 1},        // a tall phone
        {1536, 2048, {1080, 1440}, 0.75f},    // a tablet, 3:4
        {540, 960, {1080, 1920}, 1},          // back to the reference shape
    };
    for (const Case& c : cases) {
        const Vec2 before = s.panel->transform.localPosition;
        app.setOutputSize(c.w, c.h);
        EXPECT_EQ(app.engine().canvasSize(), c.canvas) << c.w << "x" << c.h;
        EXPECT_EQ(layout->sizes.back(), c.canvas);
        EXPECT_EQ(hiddenLayout->sizes.back(), c.canvas);
        EXPECT_FLOAT_EQ(s.canvas->transform.localScale.x, c.fit);
        EXPECT_EQ(s.canvas->transform.size, (Vec2{1080, 1920}));
        EXPECT_EQ(s.overlay->gameObject()->transform.size, c.canvas);
        // the box's centre on the screen: canvas centre plus its offset at the fitted scale
        const Vec2 centre = app.screenCenter(s.box->gameObject());
        const Vec2 expected{c.canvas.x / 2, c.canvas.y / 2 - (600 + before.y) * c.fit};
        EXPECT_NEAR(centre.x, expected.x, 0.01f);
        EXPECT_NEAR(centre.y, expected.y, 0.01f);
        const int had = clicks;
        EXPECT_TRUE(app.tap(s.box->gameObject())) << c.w << "x" << c.h;
        EXPECT_EQ(clicks, had + 1);
        EXPECT_TRUE(app.engine().drewLastFrame());
        EXPECT_EQ(app.screenPixels().width, c.w);
        EXPECT_EQ(app.screenPixels(), app.renderPixels());
    }
    EXPECT_EQ(layout->sizes.size(), 4u);
    // the animation went on through the turns and ends where it was going
    app.stepFor(1);
    EXPECT_EQ(s.panel->transform.localPosition, (Vec2{0, 0}));
}

TEST_F(FramesTest, CanvasSizeKeepsTheShortSideAt1080) {
    struct Case {
        float w, h;
        Vec2 canvas;
    };
    for (const Case& c :
         {Case{1080, 1920, {1080, 1920}}, Case{720, 1280, {1080, 1920}}, Case{1000, 1000, {1080, 1080}},
          Case{2560, 1080, {2560, 1080}}, Case{800, 601, {1438, 1080}}, Case{0, 0, {1080, 1920}}})
        EXPECT_EQ(Engine::canvasSizeFor(c.w, c.h), c.canvas) << c.w << "x" << c.h;
}

}  // namespace
