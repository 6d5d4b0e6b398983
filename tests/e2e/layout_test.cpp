// The game screen in every shape it meets: a tall phone, a tablet, wide windows. The board and every
// control are inside the canvas, no two controls overlap, each is hit by a tap at its centre, and a tap
// on a square moves the piece drawn there.
#include <algorithm>

#include "GameFixture.h"
#include "session/ui/GameManager.h"
#include "session/ui/MoveListView.h"
#include "session/ui/ReviewBar.h"

namespace e2e {
namespace {

struct Box {
    float left, top, right, bottom;  // screen units, y down
    bool inside(engine::Vec2 canvas) const {
        return left >= -0.5f && top >= -0.5f && right <= canvas.x + 0.5f && bottom <= canvas.y + 0.5f;
    }
    bool overlaps(const Box& o) const {
        return left < o.right - 0.5f && o.left < right - 0.5f && top < o.bottom - 0.5f &&
               o.top < bottom - 0.5f;
    }
};

Box boxOf(const engine::GameObject* o) {
    const engine::Vec2 half = o->transform.size * 0.5f;
    const engine::Vec2 a = o->transform.localToScreen({-half.x, half.y});
    const engine::Vec2 b = o->transform.localToScreen({half.x, -half.y});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

struct Shape {
    const char* name;
    int w, h;
};

class LayoutTest : public GameTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(LayoutTest, EveryControlFitsAndTakesItsTaps) {
    open(GameModeType::TWOPLAYER, 1);
    playAll({"e2e4", "d7d5", "e4d5"});  // a capture, so the material row has a glyph
    app.setOutputSize(GetParam().w, GetParam().h);
    app.step(1.f / 60);
    const engine::Vec2 canvas = app.engine().canvasSize();

    EXPECT_TRUE(boxOf(view().gameObject()).inside(canvas));
    GameManager* gm = gc()->_gameUI;
    ReviewBar* bar = gc()->reviewBar;
    const std::vector<std::pair<const char*, engine::GameObject*>> controls{
        {"ButtonHome", gm->ButtonHome->gameObject()},
        {"ButtonSettings", gm->ButtonSettings->gameObject()},
        {"ButtonUndo", gm->ButtonUndo->gameObject()},
        {"Hint", gm->ButtonHint->gameObject()},
        {"Resign", gm->ButtonResign->gameObject()},
        {"CopyPgn", gm->ButtonCopyPgn->gameObject()},
        {"ReviewBack", bar->ReviewBack->gameObject()},
        {"ReviewForward", bar->ReviewForward->gameObject()},
        {"Flip", bar->Flip->gameObject()},
        {"ShowResult", bar->ShowResult->gameObject()},
        {"MoveList", gc()->moveListView->gameObject()},
        {"Player1Card", gm->Player1->gameObject()->parent()},
        {"Player2Card", gm->Player2->gameObject()->parent()},
        {"Board", view().gameObject()},
    };
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const auto& [name, o] = controls[i];
        const Box box = boxOf(o);
        EXPECT_TRUE(box.inside(canvas)) << name;
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(box.overlaps(boxOf(controls[j].second))) << name << " and " << controls[j].first;
        // The board and the cards are hit through their children; a button is hit on itself.
        if (std::string(name) == "Board" || std::string(name).find("Card") != std::string::npos) continue;
        if (!o->activeInHierarchy()) continue;  // ShowResult waits for a result put aside
        engine::GameObject* hit = app.engine().eventSystem().raycast(app.screenCenter(o));
        bool under = false;
        for (engine::GameObject* h = hit; h; h = h->parent()) under = under || h == o;
        EXPECT_TRUE(under) << name << " is not hit at its centre";
    }
    // The last move is in sight in the list.
    EXPECT_TRUE(gc()->moveListView->entryVisible(3));

    play("g8", "f6");
    EXPECT_EQ(board().squares[sq("f6")], -3);
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutTest,
                         ::testing::Values(Shape{"Phone", 1080, 2340}, Shape{"PhoneShort", 1080, 1920},
                                           Shape{"Tablet", 1536, 2048}, Shape{"Landscape", 1920, 1080},
                                           Shape{"Landscape4by3", 1440, 1080},
                                           Shape{"UltraWide", 2520, 1080}),
                         [](const ::testing::TestParamInfo<Shape>& i) { return std::string(i.param.name); });

// A relayout while a piece slides: it still ends on its square, drawn where that square now is.
TEST_F(GameTest, APieceSlidingThroughARelayoutLandsOnItsSquare) {
    open(GameModeType::TWOPLAYER, 1);
    tapSquare("g1");
    tapSquare("f3");
    app.step(0.1f);
    app.setOutputSize(1920, 1080);
    frames(0.6f);
    EXPECT_EQ(board().squares[sq("f3")], 3);
    const Piece* knight = view().pieceAt(sq("f3"));
    ASSERT_NE(knight, nullptr);
    const engine::Vec2 drawn = knight->gameObject()->transform.screenCenter();
    const engine::Vec2 square = view().screenPointOfSquare(sq("f3"));
    EXPECT_NEAR(drawn.x, square.x, 1);
    EXPECT_NEAR(drawn.y, square.y, 1);
}

// A relayout is a change on screen: the frame after it is drawn, and matches a full redraw.
TEST_F(GameTest, ARelayoutDrawsAFrame) {
    open(GameModeType::TWOPLAYER, 1);
    app.keepScreen();
    app.setOutputSize(540, 960);
    frames(0.2f);
    const auto drawn = app.engine().framesDrawn();
    app.setOutputSize(960, 540);
    app.step(1.f / 60);
    EXPECT_GT(app.engine().framesDrawn(), drawn);
    EXPECT_TRUE(app.screenPixels() == app.renderPixels());
}

}  // namespace
}  // namespace e2e
