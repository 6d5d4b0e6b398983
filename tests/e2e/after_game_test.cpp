// What the player meets around a game's end and across games, through taps: the result and the
// picker, draws by rule, the clock, the selection and the saved games.
#include <set>

#include "board_view/Board.h"
#include "platform/base/Random.h"
#include "platform/storage/PreferenceStore.h"
#include "session/scene/GameScene.h"
#include "shell/screens/SettingsController.h"
#include "shell/ui/dialogs/DialogTextV2.h"
#include "support/GameFixture.h"

using namespace e2e;

namespace {

const std::vector<std::string> kFoolsMate = {"f2f3", "e7e5", "g2g4", "d8h4"};

class AfterGameTest : public GameTest {
  protected:
    // A two-player game that Black has just won, with the result window up.
    void foolsMate() {
        open(GameModeType::TWOPLAYER, 1, fresh());
        playAll(kFoolsMate);
        ASSERT_EQ(resultTitle(), "Black wins");
        frames(0.4f);
    }
    void toPicker() {
        ASSERT_TRUE(tapButton(gc()->gameOverWindow->continueButton));
        frames(0.8f);
        ASSERT_TRUE(gc()->playWindow->isShown());
    }
    bool selectedMarkShown() const {
        for (const Piece* p : view()._hints)
            if (p->currentIndex >= 0 && p->image && p->image->sprite == view().Selected) return true;
        return false;
    }
    DialogTextV2* dialog() { return engine::findObjectOfType<DialogTextV2>(); }
};

}  // namespace

// Undo over the result window or the picker takes the mate back; nothing the picker showed changes the
// game's colours.
TEST_F(AfterGameTest, UndoOverTheResultOrThePickerGoesOnWithTheSameColours) {
    for (bool picker : {false, true}) {
        SCOPED_TRACE(picker);
        foolsMate();
        if (picker) {
            toPicker();
            ASSERT_TRUE(tapButton(gc()->playWindow->prevBtn));  // a level, which asks for a colour
            frames(0.3f);
            ASSERT_TRUE(app.tap(gc()->playWindow->pieceColor[1]));  // black, for new games
        }
        ASSERT_TRUE(undoUsable());
        ASSERT_TRUE(tapButton(gc()->_gameUI->ButtonUndo));  // the bar is above the backdrops
        frames(0.6f);
        EXPECT_FALSE(gc()->gameOverWindow->isShown());
        EXPECT_FALSE(gc()->playWindow->isShown());
        EXPECT_FALSE(gc()->session().isGameOver());
        EXPECT_EQ(gc()->session().pliesPlayed(), 3);
        EXPECT_TRUE(gc()->session().playerIsWhite());
        EXPECT_EQ(info().CurrentMode, GameModeType::TWOPLAYER);
        EXPECT_TRUE(inputOpen());
        play("d8", "h4");  // and the game can end again
        EXPECT_EQ(resultTitle(), "Black wins");
    }
}

// The close button and the back key both take the picker away and bring the result back; the game
// screen stays.
TEST_F(AfterGameTest, ThePickersCloseButtonAndTheBackKeyReturnToTheResult) {
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey);
        foolsMate();
        toPicker();
        if (backKey)
            app.pressBack();
        else
            ASSERT_TRUE(tapButton(gc()->playWindow->closeBtn));
        frames(0.7f);
        ASSERT_NE(gc(), nullptr);
        EXPECT_FALSE(gc()->playWindow->isShown());
        EXPECT_EQ(resultTitle(), "Black wins");
        frames(0.4f);
        toPicker();  // and Continue leads on again
    }
}

// Two players have no colour to choose: the picker shows "Play as" for a level only.
TEST_F(AfterGameTest, ThePickerAsksForAColourOnlyForALevel) {
    foolsMate();
    toPicker();
    PlayWindow* picker = gc()->playWindow;
    ASSERT_EQ(picker->DiffTxt->text, "Two Players");
    EXPECT_FALSE(picker->pieceColor[0]->activeInHierarchy());
    ASSERT_TRUE(tapButton(picker->prevBtn));
    frames(0.3f);
    EXPECT_TRUE(picker->pieceColor[0]->activeInHierarchy());
}

TEST_F(AfterGameTest, PlayOnALevelWithAnUnfinishedGameAsksFirst) {
    open(GameModeType::EASY, 1);
    play("e2", "e4");
    ASSERT_TRUE(waitForHuman());
    ASSERT_TRUE(tapButton(gc()->_gameUI->ButtonHome));
    ASSERT_TRUE(until([&] { return app.engine().scenes().activeSceneName() == "MenuScene"; }, 5));

    foolsMate();
    toPicker();
    PlayWindow* picker = gc()->playWindow;
    while (picker->diffNumb > 0) {
        ASSERT_TRUE(tapButton(picker->prevBtn));
        frames(0.4f);
    }
    ASSERT_EQ(picker->DiffTxt->text, "Easy");
    GameplayController* old = gc();
    struct Answer {
        bool yes;
    };
    for (Answer a : {Answer{false}, Answer{true}}) {
        SCOPED_TRACE(a.yes);
        ASSERT_TRUE(tapButton(picker->playBtn));
        ASSERT_TRUE(app.stepUntil([&] { return dialog() != nullptr; }, 2));
        frames(0.6f);
        EXPECT_TRUE(picker->isAsking());
        DialogTextV2* d = dialog();
        ASSERT_TRUE(app.tap((a.yes ? d->_buttonLeft : d->_buttonRight)->gameObject()));
        frames(1);
        if (!a.yes) {
            EXPECT_TRUE(picker->isShown());  // back in the picker, the saved game untouched
            EXPECT_EQ(gc(), old);
            EXPECT_EQ(ChessProgressUtils::LoadSnapShot(0)->movesHistory.size(), 2u);
        }
    }
    ASSERT_TRUE(until([&] { return gc() && gc() != old && gc()->finishedInit; }, 10));
    ASSERT_TRUE(waitForHuman());
    EXPECT_EQ(info().CurrentMode, GameModeType::EASY);
    EXPECT_EQ(gc()->session().pliesPlayed(), 0);  // a new game replaced the saved one
}

TEST_F(AfterGameTest, ARepeatedPositionDrawsAndUndoResumes) {
    open(GameModeType::TWOPLAYER, 1);
    // One side shuttles while the other moves on: no position repeats, the game goes on.
    playAll({"g1f3", "a7a6", "f3g1", "a6a5", "g1f3", "a5a4", "f3g1", "b7b6", "g1f3", "b6b5", "f3g1", "b5b4",
             "g1f3"});
    EXPECT_FALSE(gc()->session().isGameOver());
    playAll({"g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"});
    ASSERT_TRUE(gc()->session().isGameOver());
    EXPECT_EQ(resultTitle(), "Draw");
    EXPECT_EQ(resultReason(), "Threefold repetition");
    EXPECT_EQ(gc()->gameOverWindow->title(), "Draw");
    EXPECT_EQ(gc()->gameOverWindow->reason(), "Threefold repetition");
    ASSERT_TRUE(tapButton(gc()->_gameUI->ButtonUndo));
    frames(0.6f);
    EXPECT_FALSE(gc()->session().isGameOver());
    EXPECT_TRUE(inputOpen());
    EXPECT_TRUE(gc()->session().clock().running());
}

TEST_F(AfterGameTest, TheClockStartsAtAPersonsFirstMove) {
    // Settings opened and closed before any move leave it at zero.
    open(GameModeType::TWOPLAYER, 1);
    ASSERT_TRUE(tapButton(gc()->_gameUI->ButtonSettings));
    frames(0.5f);
    auto* popup = engine::findObjectOfType<SettingsController>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(tapButton(popup->CloseButton));
    frames(2);
    EXPECT_EQ(gc()->session().clock().seconds(), 0.f);
    play("e2", "e4");
    frames(1);
    EXPECT_GT(gc()->session().clock().seconds(), 1.f);
}

TEST_F(AfterGameTest, AScriptedGameStartsNoClockAndSetsNoBestTime) {
    info().BestTimePvp = GameInfo::kNoBestTime;
    open(GameModeType::TWOPLAYER, 0, fresh({"f2f3", "e7e5", "g2g4"}));
    ASSERT_TRUE(waitForHuman(10));
    frames(1);
    EXPECT_EQ(gc()->session().clock().seconds(), 0.f);
    EXPECT_FALSE(gc()->session().isBestTimeAllowed());
    play("d8", "h4");
    EXPECT_EQ(resultTitle(), "Black wins");
    EXPECT_EQ(info().BestTimePvp, GameInfo::kNoBestTime);
}

// Each mode's unfinished game comes back with its moves and its time, the two-player game included.
TEST_F(AfterGameTest, AResumedGameGoesOnFromItsTime) {
    for (GameModeType mode : {GameModeType::EASY, GameModeType::TWOPLAYER}) {
        SCOPED_TRACE(static_cast<int>(mode));
        open(mode, 1);
        play("e2", "e4");
        if (mode == GameModeType::TWOPLAYER) play("e7", "e5");
        ASSERT_TRUE(waitForHuman());
        frames(3);
        const float left = gc()->session().clock().seconds();
        ASSERT_GT(left, 3.f);
        ASSERT_TRUE(tapButton(gc()->_gameUI->ButtonHome));
        ASSERT_TRUE(until([&] { return app.engine().scenes().activeSceneName() == "MenuScene"; }, 5));
        open(mode, 1);
        ASSERT_TRUE(waitForHuman());
        EXPECT_EQ(gc()->session().pliesPlayed(), 2);
        EXPECT_GE(gc()->session().clock().seconds(), left);
        EXPECT_TRUE(gc()->session().clock().running());
        EXPECT_TRUE(undoUsable());
    }
}

TEST_F(AfterGameTest, SelectionMarksAndTaps) {
    info().ShowAvailableMoves = 1;
    open(GameModeType::TWOPLAYER, 1, fresh({"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6"}));
    ASSERT_TRUE(waitForHuman(10));
    // Marks told apart by their sprites (this headless game draws none of its own).
    Board& b = view();
    for (engine::SpritePtr* mark :
         {&b.Selected, &b.CanEat, &b.hintPieceCanMoveSprite, &b.hintPossibleMoveSprite})
        *mark = std::make_shared<engine::Sprite>();
    gc()->RefreshView();
    EXPECT_FALSE(selectedMarkShown());
    tapSquare("f3");
    EXPECT_TRUE(selectedMarkShown());
    tapSquare("f3");  // the same piece again: deselected
    EXPECT_EQ(gc()->selectedPieceAt, -1);
    EXPECT_FALSE(selectedMarkShown());
    play("e1", "h1");  // the king, then its own rook: castling
    EXPECT_EQ(board().squares[sq("g1")], 6);
    EXPECT_EQ(board().squares[sq("f1")], 2);
    EXPECT_FALSE(board().whiteTurnToMove());
    EXPECT_FALSE(selectedMarkShown());  // the next turn starts with nothing chosen
    play("a7", "a6");
    tapSquare("g1");
    tapSquare("f1");  // the king's own rook, with no castling left: that rook is chosen instead
    EXPECT_EQ(gc()->selectedPieceAt, sq("f1"));
    EXPECT_EQ(board().squares[sq("g1")], 6);
}

TEST_F(AfterGameTest, PlayAsDecidesEachNewGamesColour) {
    const char* argv[] = {"chess", "--mode", "easy", "--black"};
    ASSERT_TRUE(session_scene::openGameFromArgs(4, argv));
    ASSERT_TRUE(app.stepUntil([&] { return gc() && gc()->finishedInit; }, 5));
    EXPECT_EQ(info().CurrentPlayAsType, PlayAsType::BLACK);
    EXPECT_EQ(platform::PreferenceStore::shared().getInt("playerIsWhite", -1), 0);
    EXPECT_FALSE(gc()->session().playerIsWhite());

    // Auto: a fresh colour for every new game.
    info().CurrentPlayAsType = PlayAsType::Auto;
    platform::Random::shared().seed(7);
    std::set<bool> colours;
    for (int game = 0; game < 16 && colours.size() < 2; ++game) {
        open(GameModeType::TWOPLAYER, -1, fresh());
        colours.insert(gc()->session().playerIsWhite());
    }
    EXPECT_EQ(colours.size(), 2u);
}
