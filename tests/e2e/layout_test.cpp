// The screens in every shape they meet, from a small phone to a large tablet, both ways and square:
// the board takes at least three quarters of the short side; every control is inside the canvas, at
// least 44 CSS pixels in its smaller side, hit by a tap at its centre, and clear of the others; a tap
// on a square moves the piece drawn there.
#include <algorithm>
#include <cstdlib>

#include "shell/app/GameController.h"
#include "session/ui/GameManager.h"
#include "session/ui/GameOverWindow.h"
#include "session/ui/MoveListView.h"
#include "session/ui/PlayWindow.h"
#include "session/ui/PromotionPopup.h"
#include "session/ui/ReviewBar.h"
#include "shell/screens/MenuController.h"
#include "shell/screens/SettingsController.h"
#include "shell/ui/dialogs/DialogTextV2.h"
#include "shell/ui/kit/UiKit.h"
#include "shell/ui/records/RecordsPopup.h"
#include "support/GameFixture.h"
#include "support/ViewTestMedia.h"

namespace e2e {
namespace {

struct Box {
    float left, top, right, bottom;  // screen units, y down
    // Inside the canvas less what a notch or the system's bars cover.
    bool inside(engine::Vec2 canvas) const {
        const ui::Area a = ui::safeArea(canvas);
        const float l = canvas.x / 2 + a.centre.x - a.size.x / 2, t = canvas.y / 2 - a.centre.y - a.size.y / 2;
        return left >= l - 0.5f && top >= t - 0.5f && right <= l + a.size.x + 0.5f &&
               bottom <= t + a.size.y + 0.5f;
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

// A browser's viewport in CSS pixels: phones both ways, tablets, foldables, squares and windows; a
// notched phone's safe-area insets (top, right, bottom, left) in CSS pixels.
struct Viewport {
    const char* name;
    int w, h;
    float insets[4] = {0, 0, 0, 0};
};

const Viewport kViewports[] = {
    {"Phone360x640", 360, 640},      {"Phone640x360", 640, 360},      {"PhoneWithBars360x560", 360, 560},
    {"Phone390x844", 390, 844},      {"Phone844x390", 844, 390},      {"Tablet820x1180", 820, 1180},
    {"Tablet1180x820", 1180, 820},   {"Tablet768x1024", 768, 1024},   {"Tablet1024x768", 1024, 768},
    {"Foldable884x1104", 884, 1104}, {"Foldable1104x884", 1104, 884}, {"Square800x800", 800, 800},
    {"Window673x841", 673, 841},     {"Tablet1366x1024", 1366, 1024}, {"Tablet1024x1366", 1024, 1366},
    {"Window1920x1080", 1920, 1080},
    {"NotchedPhone844x390", 844, 390, {0, 47, 21, 47}},
    {"NotchedPhone390x844", 390, 844, {47, 0, 34, 0}},
};

// 44 CSS pixels in canvas units: the canvas keeps 1080 units on the viewport's short side.
float touchUnits(const Viewport& v) {
    return 44.f * 1080.f / float(std::min(v.w, v.h));
}

class LayoutTest : public GameTest, public ::testing::WithParamInterface<Viewport> {
  protected:
    // Every control on the list is inside the canvas, at least a touch target in its smaller side, and
    // hit at its centre; with `apart`, no two of them overlap.
    void expectControls(const std::vector<std::pair<std::string, engine::GameObject*>>& controls,
                        bool apart) {
        const engine::Vec2 canvas = app.engine().canvasSize();
        const float touch = touchUnits(GetParam());
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const auto& [name, o] = controls[i];
            ASSERT_NE(o, nullptr) << name;
            if (!o->activeInHierarchy()) continue;  // ShowResult waits for a result put aside
            const Box box = boxOf(o);
            EXPECT_TRUE(box.inside(canvas)) << name;
            EXPECT_GE(std::min(box.right - box.left, box.bottom - box.top), touch - 0.5f) << name;
            for (std::size_t j = i + 1; apart && j < controls.size(); ++j)
                if (controls[j].second->activeInHierarchy()) {
                    EXPECT_FALSE(box.overlaps(boxOf(controls[j].second)))
                        << name << " and " << controls[j].first;
                }
            engine::GameObject* hit = app.engine().eventSystem().raycast(app.screenCenter(o));
            bool under = false;
            for (engine::GameObject* h = hit; h; h = h->parent()) under = under || h == o;
            EXPECT_TRUE(under) << name << " is not hit at its centre";
        }
    }
    // With LAYOUT_SHOTS=FOLDER set, each shape's popups are saved there as PNGs (with text, at twice
    // the viewport's pixels) for a look.
    void shot(const char* what) {
        if (const char* dir = std::getenv("LAYOUT_SHOTS"))
            app.saveScreenshot(std::string(dir) + "/" + GetParam().name + "-" + what + ".png");
    }
    void SetUp() override {
        if (std::getenv("LAYOUT_SHOTS")) view_test::installMedia(app.engine(), true);
    }
    void TearDown() override { ui::setSafeInsets({}); }
    void size() {
        const Viewport& v = GetParam();
        const float k1080 = 1080.f / float(std::min(v.w, v.h));
        ui::setSafeInsets({v.insets[3] * k1080, v.insets[0] * k1080, v.insets[1] * k1080, v.insets[2] * k1080});
        const int k = std::getenv("LAYOUT_SHOTS") ? 2 : 1;
        app.setOutputSize(GetParam().w * k, GetParam().h * k);
        app.step(1.f / 60);
    }
};

TEST_P(LayoutTest, TheGameScreenGivesTheBoardMostOfTheShortSide) {
    open(GameModeType::TWOPLAYER, 1);
    playAll({"e2e4", "d7d5", "e4d5"});  // a capture, so the material row has a glyph
    size();
    const engine::Vec2 canvas = app.engine().canvasSize();
    const Box drawn = boxOf(view().gameObject());
    EXPECT_TRUE(drawn.inside(canvas));
    EXPECT_GE(drawn.right - drawn.left, 0.75f * std::min(canvas.x, canvas.y));
    GameManager* gm = gc()->_gameUI;
    ReviewBar* bar = gc()->reviewBar;
    expectControls({{"ButtonHome", gm->ButtonHome->gameObject()},
                    {"ButtonSettings", gm->ButtonSettings->gameObject()},
                    {"ButtonUndo", gm->ButtonUndo->gameObject()},
                    {"Hint", gm->ButtonHint->gameObject()},
                    {"Resign", gm->ButtonResign->gameObject()},
                    {"CopyPgn", gm->ButtonCopyPgn->gameObject()},
                    {"ReviewBack", bar->ReviewBack->gameObject()},
                    {"ReviewForward", bar->ReviewForward->gameObject()},
                    {"Flip", bar->Flip->gameObject()},
                    {"ShowResult", bar->ShowResult->gameObject()}},
                   true);
    // The cards, the list and the board are not buttons, but nothing may cover them.
    const std::vector<std::pair<const char*, engine::GameObject*>> parts{
        {"MoveList", gc()->moveListView->gameObject()},
        {"Player1Card", gm->Player1->gameObject()->parent()},
        {"Player2Card", gm->Player2->gameObject()->parent()},
        {"Board", view().gameObject()},
        {"ButtonUndo", gm->ButtonUndo->gameObject()},
        {"Hint", gm->ButtonHint->gameObject()},
        {"ButtonHome", gm->ButtonHome->gameObject()},
        {"ButtonSettings", gm->ButtonSettings->gameObject()},
        {"Flip", bar->Flip->gameObject()},
        {"ReviewBack", bar->ReviewBack->gameObject()},
    };
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_TRUE(boxOf(parts[i].second).inside(canvas)) << parts[i].first;
        for (std::size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(boxOf(parts[i].second).overlaps(boxOf(parts[j].second)))
                << parts[i].first << " and " << parts[j].first;
    }
    // The last move is in sight in the list.
    EXPECT_TRUE(gc()->moveListView->entryVisible(3));

    play("g8", "f6");
    EXPECT_EQ(board().squares[sq("f6")], -3);

    // Turned round, the board has Black at its foot, and Player 2's card goes down with it.
    const auto centreY = [](engine::GameObject* o) { return (boxOf(o).top + boxOf(o).bottom) / 2; };
    engine::GameObject* card1 = gm->Player1->gameObject()->parent();
    engine::GameObject* card2 = gm->Player2->gameObject()->parent();
    ASSERT_GT(centreY(card1), centreY(card2));
    ASSERT_TRUE(tapButton(bar->Flip));
    frames(0.1f);
    EXPECT_LT(centreY(card1), centreY(card2));
}

TEST_P(LayoutTest, TheMenuShowsEveryButton) {
    size();
    GameController::Instance().loadScence(ScenceName::MenuScene, false);
    MenuController* menu = nullptr;
    ASSERT_TRUE(app.stepUntil(
        [&] {
            return (menu = engine::findObjectOfType<MenuController>()) && menu->isReady() && menu->isShown();
        },
        10));
    expectControls({{"Easy", menu->EasyBtn->gameObject()},
                    {"Medium", menu->MediumBtn->gameObject()},
                    {"Hard", menu->HardBtn->gameObject()},
                    {"Expert", menu->ExpertBtn->gameObject()},
                    {"Master", menu->MasterBtn->gameObject()},
                    {"TwoPlayers", menu->TwoPlayersBtn->gameObject()},
                    {"Settings", menu->SettingsBtn->gameObject()},
                    {"Records", menu->RecordsBtn->gameObject()},
                    {"Quit", menu->BackBtn->gameObject()}},
                   true);
}

TEST_P(LayoutTest, ThePromotionChooserFits) {
    info().PromotionRule = PromotionRule::ANY;
    open(GameModeType::TWOPLAYER, 1);
    playAll({"a2a4", "b7b5", "a4b5", "a7a6", "b5a6", "c8b7", "a6b7", "b8c6"});
    size();
    play("b7", "a8");
    ASSERT_TRUE(gc()->isChoosingPromotion());
    frames(0.4f);
    PromotionPopup* p = gc()->PromotionPopup;
    expectControls({{"Queen", p->Queen->gameObject()},
                    {"Rook", p->Rook->gameObject()},
                    {"Bishop", p->Bishop->gameObject()},
                    {"Knight", p->Knight->gameObject()}},
                   true);
}

// A popup's window on a wide screen stays a window: at most 1000 units wide.
void expectWindow(engine::GameObject* window, engine::Vec2 canvas) {
    ASSERT_NE(window, nullptr);
    const Box box = boxOf(window);
    EXPECT_TRUE(box.inside(canvas));
    EXPECT_LE(box.right - box.left, 1000.5f);
}

TEST_P(LayoutTest, TheSettingsTheRecordsAndTheirDialogFit) {
    size();
    GameController::Instance().loadScence(ScenceName::MenuScene, false);
    MenuController* menu = nullptr;
    ASSERT_TRUE(app.stepUntil(
        [&] {
            return (menu = engine::findObjectOfType<MenuController>()) && menu->isReady() && menu->isShown();
        },
        10));
    const engine::Vec2 canvas = app.engine().canvasSize();
    ASSERT_TRUE(tapButton(menu->SettingsBtn));
    frames(0.6f);
    SettingsController* s = engine::findObjectOfType<SettingsController>();
    ASSERT_NE(s, nullptr);
    expectWindow(s->PopupRect, canvas);
    shot("settings");
    expectControls({{"PlayAsWhite", s->PlayAsWhite->gameObject()},
                    {"PlayAsBlack", s->PlayAsBlack->gameObject()},
                    {"PlayAsAuto", s->PlayAsAuto->gameObject()},
                    {"PromotionQueen", s->PromotionQueen->gameObject()},
                    {"PromotionAny", s->PromotionAny->gameObject()},
                    {"Music", s->Music->gameObject()},
                    {"MusicSlider", s->MusicSlider->gameObject()},
                    {"Sound", s->Sound->gameObject()},
                    {"SoundSlider", s->SoundSlider->gameObject()},
                    {"ShowLastMove", s->ShowLastMove->gameObject()},
                    {"ShowAvailableMoves", s->ShowAvailableMoves->gameObject()},
                    {"FlipBoard", s->FlipBoard->gameObject()},
                    {"Save", s->CloseButton->gameObject()}},
                   true);
    ASSERT_TRUE(tapButton(s->CloseButton));
    frames(0.8f);

    ASSERT_TRUE(tapButton(menu->RecordsBtn));
    frames(0.6f);
    RecordsPopup* r = engine::findObjectOfType<RecordsPopup>();
    ASSERT_NE(r, nullptr);
    expectWindow(r->PopupRect, canvas);
    shot("records");
    expectControls({{"Reset", r->ResetButton->gameObject()}, {"Close", r->CloseButton->gameObject()}}, true);
    ASSERT_TRUE(tapButton(r->ResetButton));
    ASSERT_TRUE(app.stepUntil([&] { return engine::findObjectOfType<DialogTextV2>() != nullptr; }, 2));
    frames(0.6f);
    DialogTextV2* d = engine::findObjectOfType<DialogTextV2>();
    expectWindow(d->gameObject(), canvas);
    shot("dialog");
    expectControls({{"Yes", d->_buttonLeft->gameObject()}, {"No", d->_buttonRight->gameObject()}}, true);
}

TEST_P(LayoutTest, TheResultWindowAndThePickerFit) {
    open(GameModeType::EASY, 1);
    ASSERT_TRUE(waitForHuman());
    size();
    const engine::Vec2 canvas = app.engine().canvasSize();
    ASSERT_TRUE(tapButton(gc()->_gameUI->ButtonResign));
    ASSERT_TRUE(app.stepUntil([&] { return engine::findObjectOfType<DialogTextV2>() != nullptr; }, 2));
    frames(0.6f);
    DialogTextV2* d = engine::findObjectOfType<DialogTextV2>();
    ASSERT_TRUE(app.tap(d->_buttonLeft->gameObject()));
    ASSERT_TRUE(until([&] { return gc()->gameOverWindow->isShown(); }, 10));
    frames(0.8f);
    GameOverWindow* w = gc()->gameOverWindow;
    expectWindow(w->PopupObj->gameObject(), canvas);
    shot("result");
    expectControls({{"Continue", w->continueButton->gameObject()},
                    {"CopyPgn", w->copyPgnButton->gameObject()},
                    {"PutAside", gc()->reviewBar->PutAside->gameObject()}},
                   true);
    ASSERT_TRUE(tapButton(w->continueButton));
    frames(0.8f);
    PlayWindow* picker = gc()->playWindow;
    ASSERT_TRUE(picker->isShown());
    expectWindow(picker->PopupObj->gameObject(), canvas);
    shot("picker");
    expectControls({{"Close", picker->closeBtn->gameObject()},
                    {"Prev", picker->prevBtn->gameObject()},
                    {"Next", picker->nextBtn->gameObject()},
                    {"White", picker->pieceColor[0]},
                    {"Black", picker->pieceColor[1]},
                    {"Auto", picker->pieceColor[2]},
                    {"Play", picker->playBtn->gameObject()}},
                   true);
}

INSTANTIATE_TEST_SUITE_P(Viewports, LayoutTest, ::testing::ValuesIn(kViewports),
                         [](const ::testing::TestParamInfo<Viewport>& i) {
                             return std::string(i.param.name);
                         });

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
