// The game screen's chess features through the real tap, drag and button paths: the move list,
// looking back through a game, the check mark, the material on the cards, dragging and turning the board.
#include <algorithm>
#include <sstream>

#include "support/GameFixture.h"
#include "platform/engine/Engine.h"
#include "shell/screens/SettingsController.h"

using namespace e2e;

namespace {

// Splits on whitespace, so runs of spaces and line breaks between moves count as one separator,
// and an empty text gives an empty list.
std::vector<std::string> split(const std::string& moves) {
    std::vector<std::string> out;
    std::istringstream in(moves);
    for (std::string m; in >> m;) out.push_back(m);
    return out;
}

// Shared helpers for the tests below. They read the board as the view draws it and compare that
// with the rules board or the move history, so a test can tell a wrong picture from a wrong game.
class FeatureTest : public GameTest {
  protected:
    // What the board view shows, square by square (0 for empty), as the rules board writes positions.
    std::vector<std::int8_t> shown() const {
        // White's pieces are positive and Black's negative: the tests expect 1 for a white pawn, 3
        // for a white knight and -2 for a black rook. The sign must survive the cast, or the
        // result would not compare equal to a position of the rules board.
        std::vector<std::int8_t> squares(64, 0);
        for (int i = 0; i < 64; ++i)
            if (Piece* p = view().pieceAt(i)) squares[i] = static_cast<std::int8_t>(p->role);
        return squares;
    }
    // Marks that are off the board are left out, and the rest keep the view's order. The tests
    // rely on that order being start square, then target.
    std::vector<int> lastMoveMarks() const {
        std::vector<int> marks;
        for (Piece* m : view()._hintsLastMove)
            if (m->isOnBoard()) marks.push_back(m->currentIndex);
        return marks;
    }
    // A missing entry or a missing "Text" child gives an empty string, so the caller's comparison
    // fails with a readable message instead of stopping on a null pointer.
    std::string entryText(int ply) const {
        engine::GameObject* e = gc()->moveListView->entry(ply);
        engine::GameObject* t = e ? e->find("Text") : nullptr;
        return t ? t->getComponent<engine::Text>()->text : std::string();
    }
    // Pointer down on one square, moved over in steps, lifted on the other.
    void drag(const std::string& from, const std::string& to) {
        // Both points are worked out before the press, for the way the board is turned at that
        // moment.
        const engine::Vec2 a = view().screenPointOfSquare(sq(from));
        const engine::Vec2 b = view().screenPointOfSquare(sq(to));
        app.pointerDown(a);
        // Each pointer event gets a frame of its own, so the game handles press, moves and release
        // one after another as it would with a real finger.
        app.step(1.f / 60);
        for (int i = 1; i <= 4; ++i) {
            // Multiplying before dividing keeps the sum in floating point; `i / 4` alone would be
            // 0 for the first three steps. From x = 100 to x = 180 the pointer passes 120, 140 and
            // 160 and ends on 180.
            app.pointerMove({a.x + (b.x - a.x) * i / 4, a.y + (b.y - a.y) * i / 4});
            app.step(1.f / 60);
        }
        app.pointerUp(b);
        app.step(1.f / 60);
    }
    // Opens a two-player game with the moves already made instead of tapping them one by one. The
    // promotion rule is set before the game opens. The wait also accepts a finished game, because
    // input does not open again after one.
    void scripted(const std::string& moves, PromotionRule rule = PromotionRule::QUEEN) {
        info().PromotionRule = rule;
        open(GameModeType::TWOPLAYER, 1, fresh(split(moves)));
        ASSERT_TRUE(until([&] { return inputOpen() || gc()->session().isGameOver(); }, 20));
    }
};

// `moves` holds start and target squares separated by spaces, `text` the numbered notation
// expected for them. `text` must end with a move, not a number or a result, since the test takes
// its last word as the latest entry.
struct MoveListCase {
    const char* moves;
    const char* text;
};

class MoveListTest : public FeatureTest, public ::testing::WithParamInterface<MoveListCase> {};

TEST_P(MoveListTest, ShowsTheTappedMovesInAlgebraicNotation) {
    // With this rule the case that ends in b7a8 promotes at once, so no chooser stands between the
    // taps.
    info().PromotionRule = PromotionRule::QUEEN;
    open(GameModeType::TWOPLAYER, 1);
    const std::vector<std::string> moves = split(GetParam().moves);
    playAll(moves);
    EXPECT_EQ(gc()->session().history().numberedText(), GetParam().text);
    // The strip holds the same texts, and the latest one is in sight.
    const std::vector<std::string> words = split(GetParam().text);
    // Plies count from 1, so the number of moves is also the index of the latest entry: nine moves
    // make entry 9, "Bxf7+".
    EXPECT_EQ(entryText(static_cast<int>(moves.size())), words.back());
    EXPECT_TRUE(gc()->moveListView->entryVisible(static_cast<int>(moves.size())));
    EXPECT_EQ(gc()->moveListView->shownPly(), static_cast<int>(moves.size()));
}

// The games cover the notation's special forms in turn: castling and a check, a capture en passant
// (e5d6 onto an empty square), a promotion with a capture, and mate.
INSTANTIATE_TEST_SUITE_P(
    Games, MoveListTest,
    ::testing::Values(MoveListCase{"e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 e1g1 f6e4 c4f7",
                                   "1. e4 e5 2. Nf3 Nc6 3. Bc4 Nf6 4. O-O Nxe4 5. Bxf7+"},
                      MoveListCase{"e2e4 a7a6 e4e5 d7d5 e5d6", "1. e4 a6 2. e5 d5 3. exd6"},
                      MoveListCase{"a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6 b7a8",
                                   "1. a4 b5 2. axb5 a6 3. bxa6 Bb7 4. axb7 Nc6 5. bxa8=Q"},
                      MoveListCase{"f2f3 e7e5 g2g4 d8h4", "1. f3 e5 2. g4 Qh4#"}));

// 22 plies, enough to make the strip wider than its visible part. The test below checks that
// count, so the two change together.
const char* kLongGame =
    "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1 f8e7 f1e1 b7b5 a4b3 d7d6 c2c3 e8g8 h2h3 c6a5 b3c2 c7c5 "
    "d2d4 d8c7";

TEST_F(FeatureTest, TheMoveListScrollsBackUnderAFingerAndATapReviewsThatMove) {
    scripted(kLongGame);
    MoveListView* list = gc()->moveListView;
    const int plies = gc()->session().history().plies();
    ASSERT_EQ(plies, 22);
    // Without something to scroll, the first entry would be in sight from the start and the drag
    // would prove nothing.
    ASSERT_GT(list->maxScroll(), 0);
    EXPECT_TRUE(list->entryVisible(plies));
    EXPECT_FALSE(list->entryVisible(1));

    // A drag to the right brings the start back into sight; nothing is reviewed by it.
    const engine::Vec2 c = list->gameObject()->transform.screenCenter();
    app.pointerDown(c);
    app.step(1.f / 60);
    // Ten steps of 300 go far beyond the start of the strip, so the scroll must stop at 0 instead
    // of following the finger.
    for (int i = 1; i <= 10; ++i) {
        app.pointerMove({c.x + 300.f * i, c.y});
        app.step(1.f / 60);
    }
    app.pointerUp({c.x + 3000, c.y});
    app.step(1.f / 60);
    EXPECT_EQ(list->scroll(), 0);
    EXPECT_TRUE(list->entryVisible(1));
    EXPECT_FALSE(gc()->isReviewing());

    // Ply 3 is White's second move, g1f3, which gives the two squares marked below.
    ASSERT_TRUE(app.tap(list->entry(3)));
    EXPECT_EQ(gc()->shownPly(), 3);
    EXPECT_EQ(shown(), gc()->session().history().at(3).squares);
    EXPECT_EQ(lastMoveMarks(), (std::vector<int>{sq("g1"), sq("f3")}));
    EXPECT_FALSE(inputOpen());
}

TEST_F(FeatureTest, ReviewStepsThroughPositionsWithInputLockedAndTheGameUntouched) {
    open(GameModeType::EASY, 1);
    play("e2", "e4");
    ASSERT_TRUE(waitForHuman());
    play("g1", "f3");
    ASSERT_TRUE(waitForHuman());
    ASSERT_EQ(gc()->session().pliesPlayed(), 4);
    // A copy, so that it still holds the position of ply 4 when the board is compared with it
    // after the review.
    const std::vector<std::int8_t> live = board().squares;
    const ReviewBar* bar = gc()->reviewBar;

    frames(0.05f);  // the buttons follow the turn from the next frame on
    EXPECT_TRUE(bar->ReviewBack->button->interactable);
    EXPECT_FALSE(bar->ReviewForward->button->interactable);
    // Two steps back from ply 4 show ply 2, the computer's first reply. That move is not fixed, so
    // the expected text takes it from the history.
    ASSERT_TRUE(tapButton(bar->ReviewBack));
    ASSERT_TRUE(tapButton(bar->ReviewBack));
    EXPECT_EQ(gc()->shownPly(), 2);
    EXPECT_EQ(shown(), gc()->session().history().at(2).squares);
    // The screen says which position it shows, in the title's place.
    EXPECT_EQ(bar->Status->text, "Reviewing 1... " + gc()->session().history().at(2).san);
    EXPECT_TRUE(bar->Status->gameObject()->activeInHierarchy());
    EXPECT_FALSE(gc()->_gameUI->GameModeTxt->gameObject()->activeSelf());
    // The review changes only what the view shows: the rules board stays at ply 4 with its four
    // moves.
    EXPECT_EQ(board().squares, live);
    EXPECT_EQ(board().moves.size(), 4u);
    EXPECT_FALSE(inputOpen());
    // A tap on a piece of the player's does nothing while an earlier position is shown.
    tapSquare("d2");
    EXPECT_EQ(gc()->selectedPieceAt, -1);
    drag("d2", "d4");
    EXPECT_EQ(board().squares, live);

    ASSERT_TRUE(tapButton(bar->ReviewForward));
    EXPECT_EQ(gc()->shownPly(), 3);
    EXPECT_FALSE(inputOpen());
    EXPECT_EQ(bar->Status->text, "Reviewing 2. Nf3");
    // Stepping onto the last ply ends the review by itself, which brings the title back and opens
    // input again.
    ASSERT_TRUE(tapButton(bar->ReviewForward));
    EXPECT_FALSE(gc()->isReviewing());
    EXPECT_FALSE(bar->Status->gameObject()->activeSelf());
    EXPECT_TRUE(gc()->_gameUI->GameModeTxt->gameObject()->activeSelf());
    EXPECT_EQ(shown(), live);
    EXPECT_TRUE(inputOpen());
    // A knight's move: the computer's reply may pin a pawn (...Qa5 pins d2).
    play("b1", "c3");
    EXPECT_EQ(board().squares[sq("c3")], 3);
}

TEST_F(FeatureTest, AFinishedGameIsReviewedBehindItsResultPutAside) {
    open(GameModeType::TWOPLAYER, 1);
    playAll(split("f2f3 e7e5 g2g4 d8h4"));
    ASSERT_TRUE(gc()->session().isGameOver());
    frames(0.5f);
    ReviewBar* bar = gc()->reviewBar;
    EXPECT_FALSE(bar->ShowResult->gameObject()->activeSelf());
    ASSERT_TRUE(tapButton(bar->PutAside));
    EXPECT_FALSE(gc()->gameOverWindow->isShown());
    frames(0.05f);
    EXPECT_TRUE(bar->ShowResult->gameObject()->activeSelf());
    // The check mark belongs to the position shown, not to the game: the mated king's square here,
    // and none one ply earlier.
    EXPECT_EQ(view().checkSquare(), sq("e1"));

    ASSERT_TRUE(tapButton(bar->ReviewBack));
    EXPECT_EQ(gc()->shownPly(), 3);
    EXPECT_EQ(view().checkSquare(), -1);
    EXPECT_FALSE(inputOpen());
    ASSERT_TRUE(tapButton(bar->ReviewForward));
    EXPECT_EQ(shown(), board().squares);
    EXPECT_FALSE(inputOpen());  // the game is over: the last position takes no moves either

    ASSERT_TRUE(tapButton(bar->ShowResult));
    EXPECT_TRUE(gc()->gameOverWindow->isShown());
    EXPECT_EQ(resultTitle(), "Black wins");
}

// Choosing the king marks where it castles to.
TEST_F(FeatureTest, ChoosingTheKingMarksItsCastlingTarget) {
    info().ShowAvailableMoves = 1;
    open(GameModeType::TWOPLAYER, 1);
    // The knight and bishop have left g1 and f1, so the king can both step to f1 and castle to g1.
    playAll(split("e2e4 e7e5 g1f3 b8c6 f1c4 f8c5"));
    tapSquare("e1");
    std::vector<int> marked;
    // A negative index means that the mark is not on the board.
    for (const Piece* p : view()._hints)
        if (p->currentIndex >= 0) marked.push_back(p->currentIndex);
    EXPECT_NE(std::find(marked.begin(), marked.end(), sq("g1")), marked.end());
    EXPECT_NE(std::find(marked.begin(), marked.end(), sq("f1")), marked.end());
}

TEST_F(FeatureTest, ADragOntoAnIllegalSquareIsPutBackAndALegalOneMoves) {
    info().ShowAvailableMoves = 1;
    open(GameModeType::TWOPLAYER, 1);
    // Onto a square the pawn cannot reach: back home, with the error mark where it was let go.
    drag("e2", "e5");
    EXPECT_EQ(board().squares[sq("e2")], 1);
    EXPECT_EQ(board().squares[sq("e5")], 0);
    ASSERT_NE(view().pieceAt(sq("e2")), nullptr);
    EXPECT_EQ(view()._error->currentIndex, sq("e5"));
    // A refused drag drops the choice, unlike one let go on its own start square, which keeps it.
    EXPECT_EQ(gc()->selectedPieceAt, -1);
    const engine::Vec2 home = view().pieceAt(sq("e2"))->gameObject()->transform.screenCenter();
    const engine::Vec2 want = view().screenPointOfSquare(sq("e2"));
    EXPECT_NEAR(home.x, want.x, 0.5f);
    EXPECT_NEAR(home.y, want.y, 0.5f);

    drag("g1", "h3");
    frames(0.6f);
    EXPECT_EQ(board().squares[sq("h3")], 3);
    EXPECT_FALSE(board().whiteTurnToMove());
}

TEST_F(FeatureTest, ADragThatLandsOnItsStartLeavesThePieceChosen) {
    open(GameModeType::TWOPLAYER, 1);
    const engine::Vec2 a = view().screenPointOfSquare(sq("e2"));
    app.pointerDown(a);
    app.step(1.f / 60);
    // Far enough from the press to count as a drag, which `draggedFrom` confirms before the
    // pointer returns.
    app.pointerMove({a.x + 60, a.y - 60});
    app.step(1.f / 60);
    EXPECT_EQ(view().draggedFrom(), sq("e2"));
    EXPECT_EQ(gc()->selectedPieceAt, sq("e2"));
    app.pointerMove(a);
    app.step(1.f / 60);
    app.pointerUp(a);
    app.step(1.f / 60);
    EXPECT_EQ(view().draggedFrom(), -1);
    EXPECT_EQ(gc()->selectedPieceAt, sq("e2"));
    // One tap is enough, because e2 is still chosen.
    tapSquare("e4");
    frames(0.6f);
    EXPECT_EQ(board().squares[sq("e4")], 1);
}

TEST_F(FeatureTest, ADragPromotesThroughTheChooser) {
    scripted("a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6", PromotionRule::ANY);
    drag("b7", "a8");
    ASSERT_TRUE(gc()->isChoosingPromotion());
    frames(0.4f);
    ASSERT_TRUE(tapButton(gc()->PromotionPopup->Knight));
    frames(0.7f);
    EXPECT_EQ(board().squares[sq("a8")], 3);
    // The script made eight plies, so the promotion is ply 9.
    EXPECT_EQ(gc()->session().history().at(9).san, "bxa8=N");
}

// The chooser stands on the promotion square, queen first; the back key or a tap beside it takes the
// pawn back and the turn starts again.
TEST_F(FeatureTest, ThePromotionChooserStandsOnItsSquareAndCanBeCancelled) {
    scripted("a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6", PromotionRule::ANY);
    // Both ways of cancelling run on the same game, so each pass must leave the pawn on b7 for the
    // next drag to pick up.
    for (bool backKey : {true, false}) {
        SCOPED_TRACE(backKey);
        drag("b7", "a8");
        ASSERT_TRUE(gc()->isChoosingPromotion());
        frames(0.4f);
        const engine::Vec2 queen = gc()->PromotionPopup->Queen->gameObject()->transform.screenCenter();
        EXPECT_NEAR(queen.x, view().screenPointOfSquare(sq("a8")).x, 1);
        EXPECT_NEAR(queen.y, view().screenPointOfSquare(sq("a8")).y, 1);
        if (backKey)
            app.pressBack();
        else
            tapSquare("h1");
        frames(0.5f);
        EXPECT_FALSE(gc()->isChoosingPromotion());
        EXPECT_EQ(board().squares[sq("b7")], 1);
        // Black's rook still stands on a8: the capture has not reached the rules board.
        EXPECT_EQ(board().squares[sq("a8")], -2);
        ASSERT_NE(view().pieceAt(sq("b7")), nullptr);
        EXPECT_NEAR(view().pieceAt(sq("b7"))->gameObject()->transform.screenCenter().y,
                    view().screenPointOfSquare(sq("b7")).y, 1);
        EXPECT_TRUE(inputOpen());
    }
    drag("b7", "a8");
    frames(0.4f);
    ASSERT_TRUE(tapButton(gc()->PromotionPopup->Queen));
    frames(0.7f);
    EXPECT_EQ(board().squares[sq("a8")], 5);
}

TEST_F(FeatureTest, TheCheckMarkComesWithTheCheckAndGoesWithIt) {
    open(GameModeType::TWOPLAYER, 1);
    playAll(split("e2e4 f7f6"));
    EXPECT_EQ(view().checkSquare(), -1);
    // With the f-pawn gone from f7 the line h5-g6-f7-e8 is open; g7g6 then blocks it.
    play("d1", "h5");
    EXPECT_EQ(view().checkSquare(), sq("e8"));
    play("g7", "g6");
    EXPECT_EQ(view().checkSquare(), -1);
}

TEST_F(FeatureTest, TheCardsShowTheMaterialTakenAndTheLead) {
    info().PromotionRule = PromotionRule::QUEEN;
    open(GameModeType::TWOPLAYER, 1);
    playAll(split("a2a4 b7b5 a4b5 a7a6"));
    EXPECT_EQ(gc()->player1Material->taken(), (std::vector<int>{-1}));
    EXPECT_EQ(gc()->player1Material->leadText(), "+1");
    // Only the side that is ahead shows a figure; the other card stays empty.
    EXPECT_EQ(gc()->player2Material->leadText(), "");
    playAll(split("b5a6 c8b7 a6b7 b8c6 b7a8"));
    // Rook, bishop and two pawns taken; the promoted pawn counts as the queen it became.
    EXPECT_EQ(gc()->player1Material->taken(), (std::vector<int>{-2, -4, -1, -1}));
    // Rook 5, bishop 3 and two pawns make 10, and a queen in place of a pawn adds 9 - 1 = 8, so
    // 18. The list above runs from the most valuable piece down, not in the order of capture.
    EXPECT_EQ(gc()->player1Material->leadText(), "+18");
    EXPECT_TRUE(gc()->player2Material->taken().empty());
    EXPECT_EQ(gc()->player2Material->leadText(), "");
}

TEST_F(FeatureTest, TheFlipSettingTurnsTheBoardToTheSideToMove) {
    open(GameModeType::TWOPLAYER, 1);
    ASSERT_TRUE(tapButton(gc()->_gameUI->ButtonSettings));
    frames(0.5f);
    auto* popup = engine::findObjectOfType<SettingsController>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(app.tap(popup->FlipBoard->gameObject()));
    ASSERT_TRUE(tapButton(popup->CloseButton));
    frames(0.6f);
    EXPECT_EQ(info().FlipBoard, 1);
    // A second GameInfo reads the stored data afresh, which shows that the setting was saved and
    // not only held in memory.
    GameInfo stored;
    stored.LoadData();
    EXPECT_EQ(stored.FlipBoard, 1);

    play("e2", "e4");
    EXPECT_FALSE(view().IsWhiteAtBottom());
    // Black's pieces are at the bottom of the screen now, and taps there move them.
    EXPECT_GT(view().screenPointOfSquare(sq("e7")).y, view().screenPointOfSquare(sq("e2")).y);
    play("e7", "e5");
    EXPECT_EQ(board().squares[sq("e5")], -1);
    EXPECT_TRUE(view().IsWhiteAtBottom());

    // The button turns it at any time; the next move turns it back to the side to move.
    ASSERT_TRUE(tapButton(gc()->reviewBar->Flip));
    EXPECT_FALSE(view().IsWhiteAtBottom());
    play("g1", "f3");
    EXPECT_EQ(board().squares[sq("f3")], 3);
    // Black is to move, so the setting asks for the side the button had already turned to the
    // bottom.
    EXPECT_FALSE(view().IsWhiteAtBottom());
}

TEST_F(FeatureTest, WithoutTheSettingOnlyTheButtonTurnsTheBoard) {
    open(GameModeType::TWOPLAYER, 1);
    play("e2", "e4");
    EXPECT_TRUE(view().IsWhiteAtBottom());
    ASSERT_TRUE(tapButton(gc()->reviewBar->Flip));
    EXPECT_FALSE(view().IsWhiteAtBottom());
    play("e7", "e5");
    EXPECT_EQ(board().squares[sq("e5")], -1);
    // Black's move leaves the board as the button turned it, although White is to move.
    EXPECT_FALSE(view().IsWhiteAtBottom());
}

}  // namespace
