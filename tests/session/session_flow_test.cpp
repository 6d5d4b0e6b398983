/*
 * Plays games on the game screen through the fixture's helpers and checks what the session, board,
 * view, result window and sounds show afterwards. SessionTest swaps in an audio backend that logs
 * clip names, so a test proves a sound by comparing count() before and after a move. Openings are
 * scripted to one move before the interesting one, which the test then plays by hand. The later
 * tests catch the computer in the middle of its thinking and pause, undo or leave before its
 * answer arrives.
 */
#include <map>

#include "platform/base/Log.h"
#include "shell/ui/overlays/ToastV2.h"
#include "session/ui/GameTime.h"
#include "support/GameFixture.h"

using namespace e2e;

namespace {

// Records what the sound service plays.
class RecordingAudio : public engine::AudioBackend {
  public:
    // Keeps a reference to the caller's vector, because the engine takes over the backend and the
    // test still has to read the names.
    explicit RecordingAudio(std::vector<std::string>& played) : _played(played) {}
    int play(const engine::AudioClipPtr& clip, float, bool) override {
        _played.push_back(clip ? clip->name : std::string());
        // The handle is the running number of the play: the first call returns 1, the second 2.
        return int(_played.size());
    }
    void stop(int) override {}
    void setVolume(int, float) override {}
    bool isPlaying(int) const override { return false; }

  private:
    std::vector<std::string>& _played;
};

class SessionTest : public GameTest {
  protected:
    std::vector<std::string> played;
    SessionTest() {
        app.engine().setAudioBackend(std::make_unique<RecordingAudio>(played));
        for (const char* path :
             {"Sounds/chessmove", "Sounds/checked", "Sounds/error", "Sounds/select_piece"}) {
            auto clip = std::make_shared<engine::AudioClip>();
            const std::string p = path;
            // The name is the part after the slash, so "Sounds/checked" is logged as "checked",
            // the form count() is asked for.
            clip->name = p.substr(p.find('/') + 1);
            // Silent samples are enough, since the backend looks at nothing but the clip's name.
            clip->samples.assign(441, 0);
            app.engine().resources().addClip(path, clip);
        }
    }
    // A two-player game from a scripted opening.
    void openScripted(std::vector<std::string> moves, int playerIsWhite = 1) {
        open(GameModeType::TWOPLAYER, playerIsWhite, fresh(std::move(moves)));
        // A failed ASSERT here returns from this helper alone; the calling test is marked as
        // failed but runs on.
        ASSERT_TRUE(waitForHuman(10));
    }
    // Counts since the fixture was built, so tests take a value first and compare the difference.
    int count(const std::string& sound) const { return int(std::count(played.begin(), played.end(), sound)); }
};

}  // namespace

TEST_F(SessionTest, AFirstStartPlaysWhite) {
    open(GameModeType::EASY, -1);
    ASSERT_TRUE(waitForHuman());
    EXPECT_TRUE(gc()->session().playerIsWhite());
    EXPECT_EQ(gc()->session().pliesPlayed(), 0);
    EXPECT_EQ(gc()->_gameUI->Player2->text, "AI");
    EXPECT_EQ(gc()->_gameUI->GameModeTxt->text, "EASY");
    // Screen y grows downwards, so a smaller y for e8 puts black's back rank at the top.
    EXPECT_LT(view().screenPointOfSquare(sq("e8")).y, view().screenPointOfSquare(sq("e1")).y);
}

TEST_F(SessionTest, PlayingBlackTheComputerOpensAndTheClockWaits) {
    open(GameModeType::EASY, 0);
    ASSERT_TRUE(waitForHuman());
    EXPECT_FALSE(gc()->session().playerIsWhite());
    // The single ply is the computer's opening move as white.
    EXPECT_EQ(gc()->session().pliesPlayed(), 1);
    EXPECT_FALSE(undoUsable());  // no move of the person's yet
    // The board is turned: black's back rank is at the bottom.
    EXPECT_GT(view().screenPointOfSquare(sq("e8")).y, view().screenPointOfSquare(sq("e1")).y);
    // Time has to pass before the clock is read, otherwise a reading of zero would prove nothing.
    frames(1);
    EXPECT_EQ(gc()->session().clock().seconds(), 0.f);  // the computer's moves do not start the clock
}

TEST_F(SessionTest, ACheckIsAnnouncedAndTheGameGoesOn) {
    openScripted({"e2e4", "d7d5"});
    const int before = count("checked");
    // With black's d-pawn gone from d7, the bishop on b5 sees the king on e8 through c6 and d7.
    play("f1", "b5");
    EXPECT_EQ(count("checked"), before + 1);
    auto* toast = engine::findObjectOfType<ToastV2>(true);
    ASSERT_NE(toast, nullptr);
    EXPECT_FALSE(gc()->session().isGameOver());
    EXPECT_TRUE(inputOpen());
}

TEST_F(SessionTest, StalemateEndsWithItsReasonAndNoCheck) {
    // Sam Loyd's ten-move stalemate.
    openScripted({"e2e3", "a7a5", "d1h5", "a8a6", "h5a5", "h7h5", "h2h4", "a6h6", "a5c7", "f7f6", "c7d7",
                  "e8f7", "d7b7", "d8d3", "b7b8", "d3h7", "b8c8", "f7g6"});
    // Read after the opening, which itself contains a queen check on d7, so that the comparison
    // covers the last move alone.
    const int checks = count("checked");
    // The nineteenth ply: black has no legal move left and the king on g6 is not attacked.
    play("c8", "e6");
    EXPECT_TRUE(gc()->session().isGameOver());
    EXPECT_EQ(resultTitle(), "Draw");
    EXPECT_EQ(resultReason(), "Stalemate");
    EXPECT_EQ(count("checked"), checks);
    EXPECT_FALSE(gc()->session().clock().running());
}

// The end comes from the rules kit's one outcome decision, counters of a FEN start included.
TEST_F(SessionTest, AGameFromAPositionEndsAsTheLawsSay) {
    // In the first position the half-move counter stands at 99 and the quiet rook move makes it
    // 100, fifty moves by each side. In the second the bishop steps to e4, blocks the e8 rook's
    // check on e1 and itself checks a8. The rook on e8 cannot take it, being pinned to its king by
    // the rook on h8.
    const struct {
        const char* fen;
        const char* from;
        const char* to;
        const char* title;
        const char* reason;
    } cases[] = {
        {"4k3/8/8/8/8/8/R7/4K3 w - - 99 80", "a2", "b2", "Draw", "Fifty-move rule"},
        {"k3r2R/p2N4/8/8/8/3B4/8/4K3 w - - 0 1", "d3", "e4", "White wins",
         "by checkmate"},  // mate by a pinned piece's check
    };
    for (const auto& c : cases) {
        open(GameModeType::TWOPLAYER, 1, fresh({}, c.fen));
        ASSERT_TRUE(waitForHuman(10)) << c.fen;
        ASSERT_FALSE(gc()->session().isGameOver()) << c.fen;
        play(c.from, c.to);
        EXPECT_TRUE(gc()->session().isGameOver()) << c.fen;
        EXPECT_EQ(resultTitle(), c.title) << c.fen;
        EXPECT_EQ(resultReason(), c.reason) << c.fen;
    }
}

TEST_F(SessionTest, AWinRecordsTheBestTimeOfTheMode) {
    // Clearing the stored time first means that the win has to set it, whatever was kept before.
    info().BestTimePvp = GameInfo::kNoBestTime;
    open(GameModeType::TWOPLAYER, 0);  // Player 1 plays black: white is mated
    play("f2", "f3");
    play("e7", "e5");
    play("g2", "g4");
    // Puts measurable time on the clock before the mating move. The bounds below are a range
    // because the moves take time as well.
    frames(3);
    play("d8", "h4");
    ASSERT_EQ(resultTitle(), "Black wins");
    const int best = info().BestTimePvp;
    EXPECT_GE(best, 4);
    EXPECT_LT(best, 10);
    EXPECT_EQ(gc()->gameOverWindow->BestTimeValueTxt->text, GameTime::FormatTime(best));
}

TEST_F(SessionTest, EnPassantAndCastlingOnTheView) {
    // The double step d7d5 must come last, as en passant is legal just on the next move. The
    // knight and bishop have already left g1 and f1 free for castling.
    openScripted({"e2e4", "a7a6", "g1f3", "a6a5", "f1c4", "h7h6", "e4e5", "d7d5"}, 1);
    play("e5", "d6");  // en passant: the pawn on d5 goes
    EXPECT_EQ(view().pieceAt(sq("d5")), nullptr);
    ASSERT_NE(view().pieceAt(sq("d6")), nullptr);
    play("h6", "h5");
    play("e1", "g1");  // king and rook slide together
    EXPECT_NE(view().pieceAt(sq("g1")), nullptr);
    EXPECT_NE(view().pieceAt(sq("f1")), nullptr);
    EXPECT_EQ(view().pieceAt(sq("h1")), nullptr);
    EXPECT_EQ(view().pieceAt(sq("e1")), nullptr);
}

TEST_F(SessionTest, RefusedTapsPlayTheErrorAndKeepTheTurn) {
    info().ShowAvailableMoves = 0;
    open(GameModeType::TWOPLAYER, 1);
    for (const char* square :
         {"e7", "e4", "a1"}) {  // opponent's piece, empty square, a piece that cannot move
        // Read again for each square, so that every refused tap has to add exactly one error
        // sound.
        const int errors = count("error");
        tapSquare(square);
        EXPECT_EQ(count("error"), errors + 1) << square;
        EXPECT_EQ(gc()->selectedPieceAt, -1) << square;
    }
    EXPECT_TRUE(board().whiteTurnToMove());
}

TEST_F(SessionTest, TwoPlayerUndoWorksFromTheFirstMove) {
    open(GameModeType::TWOPLAYER, 1);
    EXPECT_FALSE(undoUsable());
    play("e2", "e4");
    ASSERT_TRUE(undoUsable());
    ASSERT_TRUE(tapButton(gc()->_gameUI->ButtonUndo));
    // In a two-player game one undo takes back one ply, here from 1 to 0.
    EXPECT_EQ(gc()->session().pliesPlayed(), 0);
    EXPECT_TRUE(board().whiteTurnToMove());
    EXPECT_TRUE(inputOpen());
    EXPECT_FALSE(undoUsable());
}

TEST_F(SessionTest, UndoDuringAPromotionChoiceDropsTheChoice) {
    info().PromotionRule = PromotionRule::ANY;
    // Walks the a-pawn to b7 by captures on b5, a6 and b7. The knight then leaves b8, and white
    // can promote by taking the rook on a8.
    openScripted({"a2a4", "b7b5", "a4b5", "a7a6", "b5a6", "c8b7", "a6b7", "b8c6"});
    tapSquare("b7");
    tapSquare("a8");
    ASSERT_TRUE(gc()->isChoosingPromotion());
    gc()->Undo();  // black's Nc6 is taken back
    frames(0.4f);
    EXPECT_FALSE(gc()->isChoosingPromotion());
    gc()->PromotionPopup->choosePromotion(1);  // a late choice is not a move
    frames(0.6f);
    // The white pawn, code 1, is still on b7, so neither the tap on a8 nor the late choice reached
    // the board.
    EXPECT_EQ(board().squares[sq("b7")], 1);
    EXPECT_FALSE(board().whiteTurnToMove());
}

TEST_F(SessionTest, SettingsClosedWhileTheComputerThinksLeaveInputOff) {
    ASSERT_TRUE(expertThinkingOnItsSecondMove());
    gc()->GamePause(true);
    gc()->GamePause(false);
    // Ending the pause must not open input by itself while the computer still owes a move.
    EXPECT_FALSE(inputOpen());
    ASSERT_TRUE(waitForHuman());
    // Three plies were played before the pause and the computer's answer is the fourth; a lost or
    // doubled answer would give another number.
    EXPECT_EQ(gc()->session().pliesPlayed(), 4);
}

TEST_F(SessionTest, TheComputerIsAskedWithTheGamesHistory) {
    ASSERT_TRUE(expertThinkingOnItsSecondMove());
    // The history holds white's two moves and the computer's reply between them, and the position
    // now on the board counts as seen once.
    EXPECT_EQ(gc()->session().computer()->historyPlies(), 3);
    EXPECT_EQ(gc()->session().computer()->timesSeen(board()), 1);
}

TEST_F(SessionTest, AComputerMoveDuringThePauseOpensInputOnlyWhenThePauseEnds) {
    ASSERT_TRUE(expertThinkingOnItsSecondMove());
    gc()->GamePause(true);
    // The pause does not hold the answer back: it is played on the board, while input and clock
    // wait for the pause to end.
    ASSERT_TRUE(until([&] { return gc()->session().pliesPlayed() == 4; }));
    frames(0.7f);  // its slide and the turn step
    EXPECT_FALSE(inputOpen());
    EXPECT_FALSE(gc()->session().clock().running());
    gc()->GamePause(false);
    EXPECT_TRUE(inputOpen());
    EXPECT_TRUE(gc()->session().clock().running());
}

namespace {

// Lists the squares of the marks in use; a negative index means that the mark is not placed. The
// order is kept and the tests compare it: from and to, and for castling the king's pair before the
// rook's.
std::vector<int> lastMoveMarks(const Board& b) {
    std::vector<int> squares;
    for (const Piece* p : b._hintsLastMove)
        if (p->currentIndex >= 0) squares.push_back(p->currentIndex);
    return squares;
}

}  // namespace

TEST_F(SessionTest, LastMoveMarksFollowTheSetting) {
    for (int show : {1, 0}) {
        SCOPED_TRACE(show);
        // Set before the game opens, so that the marks of the scripted moves follow it too.
        info().ShowLastMove = show;
        openScripted({"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6"});
        const std::vector<int> none;
        const std::vector<int> knight{sq("g8"), sq("f6")};
        EXPECT_EQ(lastMoveMarks(view()), show ? knight : none);
        play("e1", "g1");  // castling marks king and rook
        const std::vector<int> castle{sq("e1"), sq("g1"), sq("h1"), sq("f1")};
        EXPECT_EQ(lastMoveMarks(view()), show ? castle : none);
        play("a7", "a6");
        gc()->Undo();
        // With a7a6 taken back the castling is the last move again, so its four marks must return.
        // The second undo does the same for the knight's two.
        EXPECT_EQ(lastMoveMarks(view()), show ? castle : none);
        gc()->Undo();
        EXPECT_EQ(lastMoveMarks(view()), show ? knight : none);
    }
}

// The computer's answer as the agent would hand it over, kept past an undo or the end of the screen.
TEST_F(SessionTest, ALateAnswerForAChangedPositionOrAGoneScreenIsDropped) {
    for (bool leave : {false, true}) {
        SCOPED_TRACE(leave);
        open(GameModeType::EXPERT, 1, fresh());
        // The test has to catch the computer between question and answer, so its book is switched
        // off.
        gc()->session().computer()->setBookEnabled(false);
        play("e2", "e4");
        ASSERT_TRUE(waitForHuman());
        play("d2", "d4");
        ASSERT_TRUE(until([&] { return gc()->session().isWaitingForComputer(); }, 5));
        // A copy, so that the callback can still be called after the undo or after the screen is
        // gone.
        const AIAgent::OnFinishSolving late = gc()->session().computer()->_onFinishSolvingAction;
        ASSERT_TRUE(late);
        // A legal black move for the position the computer was asked about, which makes it a
        // believable answer that has merely come too late.
        const ktMovePtr answer = board().findStrictLegalMoves(false).front();
        if (leave) {
            app.pressBack();
            ASSERT_TRUE(until([&] { return app.engine().scenes().activeSceneName() == "MenuScene"; }, 5));
            ASSERT_EQ(gc(), nullptr);
            late(answer);  // nothing left to touch
        } else {
            gc()->Undo();
            const auto squares = board().squares;
            late(answer);
            frames(0.6f);
            EXPECT_EQ(board().squares, squares);
            // The undo took back d2d4, leaving e2e4 and the computer's first reply. A late answer
            // that got through would make it 3.
            EXPECT_EQ(gc()->session().pliesPlayed(), 2);
            EXPECT_TRUE(inputOpen());
        }
    }
}
