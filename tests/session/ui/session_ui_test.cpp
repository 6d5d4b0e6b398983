// The game screen's views on a headless engine, built by the one builder the session uses; taps go
// through the real hit test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/app/GameController.h"
#include "board_view/ChessUtils.h"
#include "platform/base/Log.h"
#include "platform/storage/PreferenceStore.h"
#include "session/ui/GameScreenViews.h"
#include "session/ui/GameTime.h"
#include "settings/GameInfo.h"
#include "settings/ZPlayerPrefs.h"
#include "support/ViewTestMedia.h"

namespace {

// The starting position as the view takes it: index 0 is a8, counting along each rank down to h1
// at 63. White pieces are positive and black ones negative, from 1 for a pawn through rook,
// knight, bishop and queen to 6 for a king. Index 52, for example, is 48 + 4, the white pawn on
// e2.
std::vector<std::int8_t> startSquares() {
    std::vector<std::int8_t> s(64, 0);
    const std::int8_t back[] = {2, 3, 4, 5, 6, 4, 3, 2};
    for (int f = 0; f < 8; ++f) {
        // The minus turns the value into an int, hence the cast back.
        s[f] = static_cast<std::int8_t>(-back[f]);
        s[8 + f] = -1;
        s[48 + f] = 1;
        s[56 + f] = back[f];
    }
    return s;
}

TEST(GameTimeFormat, MinutesAndSecondsThenHours) {
    struct Case {
        double seconds;
        const char* text;
    };
    // After rounding to the millisecond the fraction is cut off, not rounded: 599.999 stays 09:59,
    // while 59.9996 becomes 60.000 and shows 01:00. The hours are not limited: 2147483647 is
    // 596523 hours with 847 seconds left, or 14:07.
    const Case cases[] = {
        {0, "00:00"},
        {75.4, "01:15"},
        {3725, "1:02:05"},
        {3600, "1:00:00"},
        {59.4, "00:59"},
        {59.9996, "01:00"},  // rounded to the millisecond first
        {599.999, "09:59"},
        {3599.9996, "1:00:00"},
        {3599, "59:59"},
        {36000, "10:00:00"},
        {2147483647.0, "596523:14:07"},
    };
    for (const Case& c : cases) EXPECT_EQ(GameTime::FormatTime(c.seconds), c.text) << c.seconds;
    // As a float this value is rounded to 2147483648, so the test for "no best time" has to hold
    // for the rounded number.
    EXPECT_EQ(GameTime::FormatBestTime(2147483647.f), "--:--");
    EXPECT_EQ(GameTime::FormatBestTime(95), "01:35");
}

// Gives each test its own preference file, a headless app and a freshly built game screen. The
// views work on the fixture's GameInfo, so a test can set it before a window opens and read what
// the window wrote back.
class GameViewsTest : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    engine::App app{view_test::headless()};
    GameInfo info;
    // Filled by the scene's builder in SetUp; the tests reach the views through it.
    GameScreenViews v;
    // Counts how often the picker asked for a new game.
    int started = 0;

    void SetUp() override {
        // Process number and test name together keep parallel runs and neighbouring tests out of
        // each other's files.
        dir = std::filesystem::temp_directory_path() /
              ("session_ui_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        // Comes before the scene is built, so that the views never meet a store left by another
        // test.
        platform::PreferenceStore::resetShared((dir / "prefs.json").string());
        view_test::installMedia(app.engine(), false);
        app.engine().scenes().registerScene("GameScene", [this] {
            auto* canvas = engine::GameObject::Create("Canvas");
            canvas->addComponent<engine::Canvas>();
            v = buildGameScreenViews(canvas, &info);
            // Replaces the real start of a game with a counter, which leaves the tests on this one
            // screen.
            v.playWindow->OnStartGame = [this] { ++started; };
        });
        app.engine().scenes().loadScene("GameScene");
        app.step(1.f / 60);
    }
    void TearDown() override {
        // Points the shared store away from prefs.json before its directory is removed.
        platform::PreferenceStore::resetShared((dir / "unused.json").string());
        std::error_code ec;
        // The overload with an error code does not throw, so a failed cleanup cannot fail the
        // test.
        std::filesystem::remove_all(dir, ec);
    }
    bool tap(engine::GameObject* go) { return app.tap(go); }
    // Returns -1 when nothing has been stored yet, which differs from 0 for black and 1 for white.
    int storedColour() { return platform::PreferenceStore::shared().getInt("playerIsWhite", -1); }
    int storedPlayAs() { return ZPlayerPrefs::GetInt("kPlayAs", -1); }
};

TEST_F(GameViewsTest, BuiltHiddenWithTheBoardTakingTaps) {
    EXPECT_FALSE(v.gameOverWindow->gameObject()->activeSelf());
    EXPECT_FALSE(v.playWindow->gameObject()->activeSelf());
    EXPECT_FALSE(v.promotionPopup->gameObject()->activeSelf());
    EXPECT_EQ(GameManager::Instance, v.gameManager);
    ASSERT_NE(v.windowsKeeper, nullptr);

    // Takes the place of the game logic and keeps the square numbers that the board reports.
    struct Recorder : IBoardInputReceiver {
        std::vector<int> got;
        void ProcessInputFromPlayer(int s) override { got.push_back(s); }
    } rec;
    v.board->gameplayController = &rec;
    // The last argument turns the board to black's side. Taps must still report the board's own
    // index, whichever way it is drawn.
    v.board->LoadData(startSquares(), {}, false);
    v.board->IsReceivingInput(true);
    app.tapAt(v.board->screenPointOfSquare(52));
    app.tapAt(v.board->screenPointOfSquare(0));
    EXPECT_EQ(rec.got, (std::vector<int>{52, 0}));
    // While the promotion popup is up, its backdrop keeps taps off the board.
    v.promotionPopup->show([](int) {});
    app.stepFor(0.4f);
    app.tapAt(v.board->screenPointOfSquare(36));
    // Still the two taps from before: the one on square 36 did not get through.
    EXPECT_EQ(rec.got.size(), 2u);
}

TEST_F(GameViewsTest, DisplayShowsPlayersTurnAndTime) {
    GameManager* gm = v.gameManager;
    auto king = ChessUtils::getPieceResouce(6);
    gm->SetInfo("TWO PLAYERS", "Player 1", "Player 2", king, ChessUtils::getPieceResouce(-6));
    EXPECT_EQ(gm->GameModeTxt->text, "TWO PLAYERS");
    EXPECT_EQ(gm->Player1->text, "Player 1");
    EXPECT_EQ(gm->Player2->text, "Player 2");
    EXPECT_EQ(gm->Player1Avatar->sprite, king);
    // The caption is not passed in; SetInfo works it out, giving "Human" here and "Computer" for
    // the game against the AI below.
    EXPECT_EQ(gm->Player2Caption->text, "Human");
    gm->SetInfo("EASY", "Player 1", "AI", king, king);
    EXPECT_EQ(gm->Player2Caption->text, "Computer");

    gm->updateCurrentTurnVisually(true);
    // Stops in the middle of the fade, where the alpha has to lie strictly between 0 and 1.
    app.stepFor(0.1f);
    EXPECT_GT(gm->Player1Turn->alpha, 0.f);
    EXPECT_LT(gm->Player1Turn->alpha, 1.f);
    gm->updateCurrentTurnVisually(false);  // the next turn comes before the fade ends
    EXPECT_EQ(gm->Player1Turn->alpha, 0.f);
    // Waits past the point where the first fade would have ended. Had it not been cancelled, it
    // would have raised Player 1's alpha again.
    app.stepFor(0.4f);
    EXPECT_EQ(gm->Player1Turn->alpha, 0.f);
    EXPECT_FLOAT_EQ(gm->Player2Turn->alpha, 1.f);
    EXPECT_FALSE(gm->player1TurnObj->activeSelf());
    EXPECT_TRUE(gm->Player2TurnObj->activeSelf());

    gm->updateGameTimeVisually(75.4f);
    EXPECT_EQ(gm->GameTimeTxt->text, "01:15");

    int clicks = 0;
    gm->ButtonHome->OnClick = gm->ButtonUndo->OnClick = gm->ButtonSettings->OnClick = [&] { ++clicks; };
    gm->SetDisableButtons(true);
    // The results of these taps are ignored, as the click counter is what has to stay at 0.
    for (BasicButton* b : {gm->ButtonHome, gm->ButtonUndo, gm->ButtonSettings}) tap(b->gameObject());
    EXPECT_EQ(clicks, 0);
    gm->SetDisableButtons(false);
    for (BasicButton* b : {gm->ButtonHome, gm->ButtonUndo, gm->ButtonSettings})
        EXPECT_TRUE(tap(b->gameObject()));
    EXPECT_EQ(clicks, 3);
}

TEST_F(GameViewsTest, GameOverContinueLeadsToThePicker) {
    // The arguments are title, time played and best time; the huge last value means that there is
    // no best time yet.
    v.gameOverWindow->show("You Win", 75.4f, 2147483647.f);
    EXPECT_EQ(v.gameOverWindow->titleTxt->text, "You Win");
    EXPECT_EQ(v.gameOverWindow->timeValueTxt->text, "01:15");
    EXPECT_EQ(v.gameOverWindow->BestTimeValueTxt->text, "--:--");
    app.stepFor(0.4f);
    EXPECT_FLOAT_EQ(v.gameOverWindow->PopupObj->gameObject()->transform.localScale.x, 1.f);
    // The display's buttons stay in reach over the window (an undo takes the game back up).
    int undos = 0;
    v.gameManager->ButtonUndo->OnClick = [&] { ++undos; };
    EXPECT_TRUE(tap(v.gameManager->ButtonUndo->gameObject()));
    EXPECT_EQ(undos, 1);

    engine::GameObject* cont = v.gameOverWindow->continueButton->gameObject();
    ASSERT_TRUE(tap(cont));
    tap(cont);  // a second tap while the panel shrinks opens nothing more
    // The picker waits until the result panel has finished shrinking, so right after the tap
    // neither change is visible yet.
    EXPECT_FALSE(v.playWindow->gameObject()->activeSelf());
    app.stepFor(0.3f);
    EXPECT_FALSE(v.gameOverWindow->gameObject()->activeSelf());
    EXPECT_TRUE(v.playWindow->gameObject()->activeSelf());
    app.stepFor(0.6f);
    // The slide ends with the panel centred at x = 0 and the backdrop at its final opacity.
    EXPECT_FLOAT_EQ(v.playWindow->PopupObj->gameObject()->transform.localPosition.x, 0.f);
    EXPECT_NEAR(v.playWindow->Window->color.a, 0.8f, 1e-4);

    // After an undo the window just closes.
    v.gameOverWindow->show("You Lose", 10, 95);
    EXPECT_EQ(v.gameOverWindow->BestTimeValueTxt->text, "01:35");
    v.gameOverWindow->close();
    app.stepFor(0.5f);
    EXPECT_FALSE(v.gameOverWindow->gameObject()->activeSelf());
}

TEST_F(GameViewsTest, PickerArrowsAndLabels) {
    PlayWindow* w = v.playWindow;
    info.CurrentMode = GameModeType::MEDIUM;  // the level just played
    w->show();
    app.stepFor(0.6f);
    EXPECT_EQ(w->DiffTxt->text, "Medium");
    // Full opacity shows that there is a level below Medium; at either end of the list the arrow
    // drops to 0.5.
    EXPECT_FLOAT_EQ(w->prevImg->alpha, 1.f);

    ASSERT_TRUE(tap(w->prevBtn->gameObject()));
    app.stepFor(0.4f);
    EXPECT_EQ(w->DiffTxt->text, "Easy");
    EXPECT_FLOAT_EQ(w->prevImg->alpha, 0.5f);
    tap(w->prevBtn->gameObject());  // at the low end: nothing happens
    app.stepFor(0.4f);
    // Index 0 is Easy, and the extra tap neither went below it nor wrapped round to the last
    // level.
    EXPECT_EQ(w->diffNumb, 0);

    // The menu's order: Master, the fifth mode, under Expert and before Two Players.
    const char* labels[] = {"Medium", "Hard", "Expert", "Master", "Two Players"};
    // Five steps lead from index 0 to the last entry, visiting each remaining level once.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(tap(w->nextBtn->gameObject()));
        // Right after the tap the label is still incomplete, so its text must be shorter than the
        // full name.
        EXPECT_LT(w->DiffTxt->text.size(), std::string(labels[i]).size());  // typed in
        app.stepFor(0.4f);
        EXPECT_EQ(w->DiffTxt->text, labels[i]);
    }
    EXPECT_FLOAT_EQ(w->nextImg->alpha, 0.5f);
    tap(w->nextBtn->gameObject());  // at the high end: nothing happens
    app.stepFor(0.4f);
    EXPECT_EQ(w->DiffTxt->text, "Two Players");
    EXPECT_EQ(w->chosenMode(), GameModeType::TWOPLAYER);
    // Browsing changes nothing of the game on the screen.
    EXPECT_EQ(info.CurrentMode, GameModeType::MEDIUM);

    // Closed, it starts nothing and opens again on the current level.
    w->hide(false);
    app.stepFor(0.6f);
    EXPECT_FALSE(w->gameObject()->activeSelf());
    EXPECT_EQ(started, 0);
    w->show();
    // The picker starts from the level in GameInfo, not from Two Players, where the browsing had
    // stopped.
    EXPECT_EQ(w->DiffTxt->text, "Medium");
    // Play applies the chosen level.
    tap(w->nextBtn->gameObject());
    app.stepFor(0.6f);
    ASSERT_TRUE(tap(w->playBtn->gameObject()));
    app.stepFor(0.6f);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(info.CurrentMode, GameModeType::HARD);
}

TEST_F(GameViewsTest, PickerCloseReturnsToTheResult) {
    v.gameOverWindow->show("Draw", "Stalemate", 75.4f, 2147483647.f, false);
    EXPECT_EQ(v.gameOverWindow->title(), "Draw");
    EXPECT_EQ(v.gameOverWindow->reason(), "Stalemate");
    EXPECT_EQ(v.gameOverWindow->reasonTxt->text, "Stalemate");
    app.stepFor(0.4f);
    ASSERT_TRUE(tap(v.gameOverWindow->continueButton->gameObject()));
    // Long enough for the result panel to shrink and the picker to slide in after it, which the
    // test above gives 0.3 and 0.6 seconds.
    app.stepFor(0.9f);
    ASSERT_TRUE(v.playWindow->isShown());
    ASSERT_TRUE(tap(v.playWindow->closeBtn->gameObject()));
    app.stepFor(0.6f);
    EXPECT_FALSE(v.playWindow->isShown());
    // Closing the picker brings the result back with its texts unchanged, and no game is started.
    ASSERT_TRUE(v.gameOverWindow->isShown());
    EXPECT_EQ(v.gameOverWindow->titleTxt->text, "Draw");
    EXPECT_EQ(v.gameOverWindow->reasonTxt->text, "Stalemate");
    EXPECT_EQ(v.gameOverWindow->timeValueTxt->text, "01:15");
    EXPECT_EQ(started, 0);
}

// A tapped colour is only marked; Play keeps it as "Play as", Close forgets it.
TEST_F(GameViewsTest, PickerStoresThePlayAsChoiceOnlyWhenPlayStartsTheGame) {
    PlayWindow* w = v.playWindow;
    // One tile for each choice, in the order of the enum's values: 0 white, 1 black, 2 Auto. The
    // index of a tile can therefore be compared with the stored number.
    ASSERT_EQ(w->pieceColor.size(), 3u);
    info.CurrentPlayAsType = PlayAsType::BLACK;
    struct Case {
        int tile;
        bool play;
        PlayAsType kept;
        int playerIsWhite;  // mirrored for a fixed colour, kept for Auto
    };
    // The rows run in order and each builds on what the one before it kept. Playing white stores 1
    // as the colour, and playing Auto leaves that 1 alone. Closing on black changes nothing, and
    // playing black at last stores 0.
    const Case cases[] = {{0, false, PlayAsType::BLACK, -1},
                          {0, true, PlayAsType::WHITE, 1},
                          {2, true, PlayAsType::Auto, 1},
                          {1, false, PlayAsType::Auto, 1},
                          {1, true, PlayAsType::BLACK, 0}};
    for (const Case& c : cases) {
        // Names the row in a failure message: 12 is tile 2 with Play, 1 is tile 1 with Close.
        SCOPED_TRACE(c.tile + 10 * c.play);
        w->show();  // opens on the choice kept
        const int shown = static_cast<int>(info.CurrentPlayAsType);
        // The marker must sit on the kept choice, not on the tile tapped before an earlier Close.
        EXPECT_EQ(w->Selected->transform.localPosition, w->pieceColor[shown]->transform.localPosition);
        app.stepFor(0.6f);
        const int before = storedPlayAs();
        ASSERT_TRUE(tap(w->pieceColor[c.tile]));
        EXPECT_EQ(w->Selected->transform.localPosition, w->pieceColor[c.tile]->transform.localPosition);
        EXPECT_EQ(storedPlayAs(), before);  // a tap writes nothing
        ASSERT_TRUE(tap((c.play ? w->playBtn : w->closeBtn)->gameObject()));
        app.stepFor(0.7f);
        ASSERT_FALSE(w->gameObject()->activeSelf());
        EXPECT_EQ(info.CurrentPlayAsType, c.kept);
        // After Play the store holds the new choice; after Close it still holds the value read
        // before the tap.
        EXPECT_EQ(storedPlayAs(), c.play ? static_cast<int>(c.kept) : before);
        EXPECT_EQ(storedColour(), c.playerIsWhite);
    }
    // The choice survives a restart of the store.
    platform::PreferenceStore::resetShared((dir / "prefs.json").string());
    EXPECT_EQ(storedPlayAs(), 1);
}

TEST_F(GameViewsTest, PlayStartsTheGameOnceTheSlideEnds) {
    PlayWindow* w = v.playWindow;
    w->show();
    app.stepFor(0.6f);
    ASSERT_TRUE(tap(w->playBtn->gameObject()));
    // A second tap during the slide must not start a second game, so the counter below has to end
    // at 1.
    tap(w->playBtn->gameObject());
    // Half of the waiting time: the panel is still on its way out and the game must not have
    // started yet.
    app.stepFor(0.3f);
    EXPECT_EQ(started, 0);
    app.stepFor(0.3f);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(w->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(w->PopupObj->gameObject()->transform.localPosition.x, w->StartedPos);
    // It rests just beyond the canvas's right edge.
    EXPECT_GE(w->StartedPos - 450, engine::canvasSize().x / 2);
}

TEST_F(GameViewsTest, UnwiredPickerUsesTheApplicationController) {
    PlayWindow* w = v.playWindow;
    // With neither a GameInfo nor a callback, the picker has to fall back on the GameController
    // singleton for both the level and the change of scene.
    w->gameInfo = nullptr;
    w->OnStartGame = nullptr;
    platform::LogCapture log;  // this test has no loading scene to go through
    GameController& gc = GameController::Instance();
    w->show();
    app.stepFor(0.6f);
    tap(w->nextBtn->gameObject());
    tap(w->playBtn->gameObject());
    app.stepFor(0.7f);
    // One step on the next arrow gave Medium, so the controller's own GameInfo began at Easy.
    EXPECT_EQ(gc.myGameInfo->CurrentMode, GameModeType::MEDIUM);
    EXPECT_EQ(gc.currentName, ScenceName::MainPlayGame);
    EXPECT_EQ(gc.LastSceneName, ScenceName::MenuScene);
    // The singleton outlives the test body, so it is removed here to keep its level and scene
    // names from later tests.
    GameController::DestroyInstance();
}

TEST_F(GameViewsTest, PromotionPopupOffersThePromotingSidesPieces) {
    PromotionPopup* p = v.promotionPopup;
    std::vector<int> chosen;
    p->show([&](int i) { chosen.push_back(i); });
    // True stands for black's pieces, as the negative sprite codes below show.
    p->setupSkin(true);
    // The order matches the number handed to the callback, 0 rook to 3 queen. The piece code is
    // that number plus 2, so the black knight is -(2 + 1) = -3.
    BasicButton* buttons[] = {p->Rook, p->Knight, p->Bishop, p->Queen};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(buttons[i]->frontImage->sprite, ChessUtils::getPieceResouce(-(2 + i)));
    // The popup starts small at once, before any frame has passed, and then grows to full size.
    EXPECT_FLOAT_EQ(p->rectTransform->transform.localScale.x, 0.3f);
    app.stepFor(0.35f);
    EXPECT_NEAR(p->rectTransform->transform.localScale.x, 1.f, 1e-4);
    EXPECT_FLOAT_EQ(p->cvGroup->alpha, 1.f);

    ASSERT_TRUE(tap(p->Knight->gameObject()));
    tap(p->Queen->gameObject());  // while it goes away: not a second promotion
    EXPECT_EQ(chosen, std::vector<int>{1});
    app.stepFor(0.35f);
    EXPECT_FALSE(p->gameObject()->activeSelf());

    // Showing the popup again makes it take a choice once more, after the first one had closed it
    // to further taps.
    p->show([&](int i) { chosen.push_back(i); });
    p->setupSkin(false);
    EXPECT_EQ(p->Queen->frontImage->sprite, ChessUtils::getPieceResouce(5));
    // Calls the handler directly instead of tapping; 3 is the queen, and the callback must receive
    // the same number.
    p->choosePromotion(3);
    EXPECT_EQ(chosen, (std::vector<int>{1, 3}));
}

}  // namespace
