// The board view on a headless engine: pools, slides, marks, taps through the real hit test, turning.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "board_view/BoardBuilder.h"
#include "board_view/ChessUtils.h"
#include "platform/base/Log.h"
#include "rules/ktBoard.h"
#include "support/ViewTestMedia.h"

namespace {

struct TapRecorder : IBoardInputReceiver {
    std::vector<int> squares;
    void ProcessInputFromPlayer(int square) override { squares.push_back(square); }
};

std::vector<std::int8_t> startSquares() {
    return ktBoard().squares;
}

class BoardViewTest : public ::testing::Test {
  protected:
    engine::App app{view_test::headless()};
    TapRecorder taps;
    Board* board = nullptr;

    void SetUp() override {
        view_test::installMedia(app.engine(), false);
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->addComponent<engine::Canvas>();
        board = board_view::buildBoard(canvas);
        board->gameplayController = &taps;
        app.step(1.f / 60);
    }
    void load(bool playerIsWhite, const std::vector<std::int8_t>& squares = startSquares()) {
        board->LoadData(squares, {}, playerIsWhite);
        app.step(1.f / 60);
    }
    int piecesInUse() const {
        int n = 0;
        for (Piece* p : board->_pieces) n += p->isOnBoard() ? 1 : 0;
        return n;
    }
    static engine::Vec2 pos(const Piece* p) { return p->gameObject()->transform.localPosition; }
    static engine::Vec2 squarePos(int index) {
        const LocalPosition l =
            ChessUtils::XYToLocalPosition(ChessUtils::SquareIndexToXY(index), {1080, 1080});
        return {l.x, l.y};
    }
    // Where a square is drawn on the screen, worked out from the layout alone: the board fills the canvas
    // width and is centred, so its lower left corner is at screen (0, 1500).
    static engine::Vec2 drawnAt(int index, bool turned) {
        int file = index % 8, rank = 7 - index / 8;
        if (turned) file = 7 - file, rank = 7 - rank;
        return {file * 135.f + 67.5f, 1500.f - (rank * 135.f + 67.5f)};
    }
};

TEST_F(BoardViewTest, PoolsAreMadeOnceAndParked) {
    EXPECT_EQ(board->_pieces.size(), 32u);
    EXPECT_EQ(board->_hints.size(), 32u);
    EXPECT_EQ(board->_hintsLastMove.size(), 4u);
    ASSERT_NE(board->_error, nullptr);
    for (Piece* p : board->_pieces) {
        EXPECT_FALSE(p->isOnBoard());
        EXPECT_EQ(pos(p), (engine::Vec2{9999, 9999}));
    }
    EXPECT_EQ(board->_hintsLastMove[0]->gameObject()->transform.size, (engine::Vec2{130, 130}));
    EXPECT_EQ(board->_hints[0]->gameObject()->transform.size, (engine::Vec2{135, 135}));
}

TEST_F(BoardViewTest, RefreshBoardFillsThePoolInSquareOrder) {
    load(true);
    const auto squares = startSquares();
    std::vector<int> expected;
    for (int i = 0; i < 16; ++i) expected.push_back(i);
    for (int i = 48; i < 64; ++i) expected.push_back(i);
    for (int i = 0; i < 32; ++i) {
        Piece* p = board->_pieces[i];
        EXPECT_EQ(p->currentIndex, expected[i]) << "pool piece " << i;
        EXPECT_EQ(p->role, squares[expected[i]]);
        EXPECT_EQ(pos(p), squarePos(expected[i]));
        EXPECT_EQ(p->image->sprite, ChessUtils::getPieceResouce(p->role));
    }
    // A redraw of a smaller position parks what it does not use.
    std::vector<std::int8_t> kings(64, 0);
    kings[4] = -6;
    kings[60] = 6;
    board->RefreshBoard(kings);
    EXPECT_EQ(piecesInUse(), 2);
    EXPECT_EQ(board->_pieces[0]->currentIndex, 4);
    EXPECT_EQ(board->_pieces[1]->currentIndex, 60);
}

TEST_F(BoardViewTest, CaptureParksTheVictimThenSlidesTheCapturer) {
    std::vector<std::int8_t> sq(64, 0);
    sq[36] = 1;   // white pawn e4
    sq[27] = -1;  // black pawn d5
    load(true, sq);
    Piece* victim = board->pieceAt(27);
    Piece* capturer = board->pieceAt(36);
    int done = 0;
    board->moveOffScreenPieceAt(27);
    board->movePiece(36, 27, 0, [&] { ++done; });
    EXPECT_FALSE(victim->isOnBoard());
    EXPECT_EQ(capturer->currentIndex, 27);  // at once, before the slide ends
    EXPECT_EQ(board->pieceAt(27), capturer);
    EXPECT_EQ(piecesInUse(), 1);
    EXPECT_EQ(board->runningTween.size(), 1u);
    app.stepFor(0.4f);
    EXPECT_EQ(done, 0);
    app.stepFor(0.2f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(pos(capturer), squarePos(27));
    EXPECT_TRUE(board->runningTween.empty());
}

TEST_F(BoardViewTest, PromotionChangesTheLookWhenTheSlideStarts) {
    std::vector<std::int8_t> sq(64, 0);
    sq[12] = 1;  // white pawn e7
    load(true, sq);
    Piece* pawn = board->pieceAt(12);
    board->movePiece(12, 4, 5, nullptr);
    EXPECT_EQ(pawn->role, 5);
    EXPECT_EQ(pawn->image->sprite, ChessUtils::getPieceResouce(5));
    // A slide without a completion (a castling rook) stays listed until it is stopped.
    app.stepFor(0.7f);
    EXPECT_EQ(board->runningTween.size(), 1u);
    board->KillAllRunningTween();
    EXPECT_TRUE(board->runningTween.empty());
}

// What a move moved, as the session hands it over: the taken piece leaves its own square, the piece
// (and a castling's rook) arrive, a promotion shows its piece.
TEST_F(BoardViewTest, ASlideShowsWhatTheMoveMoved) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::int8_t>> pieces;  // square, code before the move
        rules::MovedPieces move;
        std::vector<std::pair<int, std::int8_t>> after;  // square, role once the slide is over
        int gone;                                         // the square emptied besides `from`, -1 for none
    };
    const Case cases[] = {
        {"castling", {{60, 6}, {63, 2}}, {60, 62, 63, 61, -1, 0}, {{62, 6}, {61, 2}}, 63},
        {"en passant", {{28, 1}, {27, -1}}, {28, 19, -1, -1, 27, 0}, {{19, 1}}, 27},
        {"promotion with a capture", {{12, 1}, {5, -2}}, {12, 5, -1, -1, 5, 5}, {{5, 5}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::int8_t> sq(64, 0);
        for (const auto& [at, code] : c.pieces) sq[static_cast<std::size_t>(at)] = code;
        load(true, sq);
        std::vector<std::int8_t> after(64, 0);
        for (const auto& [at, code] : c.after) after[static_cast<std::size_t>(at)] = code;
        int done = 0;
        board->slide(c.move, [&] { ++done; }, after);
        app.stepFor(0.7f);
        EXPECT_EQ(done, 1);
        for (const auto& [at, role] : c.after) {
            ASSERT_NE(board->pieceAt(at), nullptr) << at;
            EXPECT_EQ(board->pieceAt(at)->role, role) << at;
            EXPECT_EQ(pos(board->pieceAt(at)), squarePos(at)) << at;
        }
        EXPECT_EQ(board->pieceAt(c.move.from), nullptr);
        if (c.gone >= 0) {
            EXPECT_EQ(board->pieceAt(c.gone), nullptr);
        }
        EXPECT_EQ(piecesInUse(), static_cast<int>(c.after.size()));
        board->KillAllRunningTween();
    }
}

TEST_F(BoardViewTest, KillAllRunningTweenStopsASlideWhereItStands) {
    load(true);
    Piece* pawn = board->pieceAt(52);  // e2
    int done = 0;
    board->movePiece(52, 36, 0, [&] { ++done; });
    app.stepFor(0.25f);
    board->KillAllRunningTween();
    const engine::Vec2 stopped = pos(pawn);
    app.stepFor(1.f);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(pos(pawn), stopped);
    EXPECT_GT(stopped.y, squarePos(52).y);
    EXPECT_LT(stopped.y, squarePos(36).y);
    EXPECT_TRUE(board->runningTween.empty());
    // The redraw of an undo places every piece anew.
    board->RefreshBoard(startSquares());
    EXPECT_EQ(pos(board->pieceAt(52)), squarePos(52));
    EXPECT_EQ(board->pieceAt(36), nullptr);
}

TEST_F(BoardViewTest, MoveFromAnEmptySquareRedrawsAndStillCompletes) {
    load(true);
    std::vector<std::int8_t> after = startSquares();
    after[36] = after[52];
    after[52] = 0;
    int done = 0;
    board->movePiece(
        44, 36, 0, [&] { ++done; }, after);  // e3 is empty: the view is out of step
    EXPECT_EQ(board->pieceAt(36)->role, 1);
    EXPECT_EQ(board->pieceAt(52), nullptr);
    app.step(1.f / 60);
    app.step(1.f / 60);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(board->runningTween.empty());

    // The four-argument call uses the squares source, and undo stops the pending completion like a slide.
    board->squaresSource = [] { return startSquares(); };
    board->movePiece(44, 36, 0, [&] { ++done; });
    EXPECT_EQ(board->pieceAt(52)->role, 1);
    board->KillAllRunningTween();
    app.stepFor(0.1f);
    EXPECT_EQ(done, 1);
}

TEST_F(BoardViewTest, MarkRules) {
    std::vector<std::int8_t> sq(64, 0);
    sq[36] = 5;   // white queen e4
    sq[20] = -1;  // black pawn e6
    load(true, sq);
    struct Case {
        bool possibleMove;
        int selected;
        std::vector<int> squares;
        std::vector<engine::SpritePtr Board::*> expected;
    };
    const std::vector<Case> cases = {
        // the selected square, an enemy target, an empty target (also what an en passant target is)
        {true, 36, {36, 20, 28}, {&Board::Selected, &Board::CanEat, &Board::hintPossibleMoveSprite}},
        // movable pieces; the last tapped square shows Selected
        {false, 36, {36, 20}, {&Board::Selected, &Board::hintPieceCanMoveSprite}},
        {false, 5, {36}, {&Board::hintPieceCanMoveSprite}},
    };
    for (const Case& c : cases) {
        board->selectedPiece = c.selected;
        board->ShowHintSquares(c.squares, c.possibleMove);
        ASSERT_GE(board->_hints.size(), c.squares.size());
        for (std::size_t i = 0; i < board->_hints.size(); ++i) {
            Piece* m = board->_hints[i];
            if (i < c.squares.size()) {
                EXPECT_EQ(m->currentIndex, c.squares[i]);
                EXPECT_EQ(pos(m), squarePos(c.squares[i]));
                EXPECT_EQ(m->image->sprite, board->*c.expected[i]) << "mark " << i;
            } else {
                EXPECT_FALSE(m->isOnBoard()) << "mark " << i;
            }
        }
    }
    board->ClearHints();
    for (Piece* m : board->_hints) EXPECT_FALSE(m->isOnBoard());

    board->ShowHintLastMove({52, 36});
    EXPECT_EQ(board->_hintsLastMove[0]->currentIndex, 52);
    EXPECT_EQ(board->_hintsLastMove[1]->currentIndex, 36);
    EXPECT_FALSE(board->_hintsLastMove[2]->isOnBoard());
    EXPECT_EQ(board->_hintsLastMove[0]->image->sprite, board->hintLastMoveSprite);
    board->ClearHintLastMove();
    for (Piece* m : board->_hintsLastMove) EXPECT_FALSE(m->isOnBoard());
}

TEST_F(BoardViewTest, ATapNamesTheSquareDrawnUnderIt) {
    for (bool white : {true, false}) {
        load(white);
        board->IsReceivingInput(true);
        taps.squares.clear();
        const std::vector<int> probe = {0, 7, 36, 52, 56, 63};
        for (int sq : probe) {
            ASSERT_EQ(board->squareAtScreenPoint(drawnAt(sq, !white)), sq);
            app.tapAt(drawnAt(sq, !white));
        }
        EXPECT_EQ(taps.squares, probe) << (white ? "white" : "black") << " at the bottom";
        EXPECT_EQ(board->selectedPiece, 63);
        // The board's screen helper agrees with the layout.
        EXPECT_NEAR(board->screenPointOfSquare(36).x, drawnAt(36, !white).x, 0.01);
        EXPECT_NEAR(board->screenPointOfSquare(36).y, drawnAt(36, !white).y, 0.01);
    }
    // Beside the board (the display above it) no square is named.
    taps.squares.clear();
    app.tapAt({540, 300});
    EXPECT_TRUE(taps.squares.empty());
    const float nan = std::nanf("");
    EXPECT_EQ(board->squareAtScreenPoint({nan, nan}), -1);
    EXPECT_EQ(board->squareAtScreenPoint({nan, 800}), -1);
}

TEST(ChessUtilsNames, OffBoardCoordinatesNameNoSquare) {
    // 256 and -256 away from a file or rank must not fold back onto the board.
    const XY cases[] = {{8, 0},    {0, 8},     {-1, 0},     {256, 0},          {0, 256},
                        {-256, 0}, {1e10f, 0}, {0, -1e10f}, {std::nanf(""), 0}};
    for (const XY& xy : cases) EXPECT_EQ(ChessUtils::XYToSquareIndex(xy), -1) << xy.x << "," << xy.y;
    EXPECT_EQ(ChessUtils::XYToSquareIndex({4, 3}), 36);
    EXPECT_EQ(ChessUtils::XYToSquareIndex({7.9f, 0.5f}), 63);  // truncated
    EXPECT_EQ(ChessUtils::XYToSquareName({0, 7}), "a8");
}

TEST_F(BoardViewTest, TapsAreIgnoredWhileInputIsOff) {
    load(true);
    app.tapAt(drawnAt(52, false));
    EXPECT_TRUE(taps.squares.empty());
    EXPECT_EQ(board->pieceAt(52)->gameObject()->transform.localScale, (engine::Vec2{1, 1}));
    board->IsReceivingInput(true);
    app.tapAt(drawnAt(52, false));
    EXPECT_EQ(taps.squares, std::vector<int>{52});
    board->IsReceivingInput(false);
    app.tapAt(drawnAt(51, false));
    EXPECT_EQ(taps.squares, std::vector<int>{52});
}

TEST_F(BoardViewTest, ATapOnAPiecePlaysItsSelectedAnimation) {
    load(true);
    board->IsReceivingInput(true);
    Piece* enemy = board->pieceAt(12);  // a black pawn: the controller would refuse it
    app.tapAt(drawnAt(12, false));
    app.stepFor(0.1f);
    EXPECT_GT(enemy->gameObject()->transform.localScale.x, 1.02f);
    app.stepFor(0.3f);
    EXPECT_NEAR(enemy->gameObject()->transform.localScale.x, 1.f, 1e-4);
}

TEST_F(BoardViewTest, ErrorMarkLastsAFifthOfASecond) {
    load(true);
    board->ShowError(28);
    EXPECT_EQ(board->_error->currentIndex, 28);
    EXPECT_EQ(pos(board->_error), squarePos(28));
    app.stepFor(0.15f);
    EXPECT_TRUE(board->_error->isOnBoard());
    app.stepFor(0.1f);
    EXPECT_FALSE(board->_error->isOnBoard());
    EXPECT_LT(board->timeShowError, 0.f);
}

TEST_F(BoardViewTest, PiecesStayUprightOnATurnedBoard) {
    load(false);
    EXPECT_FLOAT_EQ(board->BoardMain->transform.localRotation, 180.f);
    auto upright = [](const Piece* p) {
        const float r = p->gameObject()->transform.worldMatrix().rotationDegrees();
        return std::fabs(std::remainder(r, 360.f)) < 0.01f;
    };
    for (Piece* p : board->_pieces) EXPECT_TRUE(upright(p));
    // White's king is drawn at the top of the screen when the human plays black.
    Piece* king = board->pieceAt(60);
    EXPECT_LT(king->gameObject()->transform.screenCenter().y, 960.f);
    load(true);
    for (Piece* p : board->_pieces) EXPECT_TRUE(upright(p));
    EXPECT_GT(board->pieceAt(60)->gameObject()->transform.screenCenter().y, 960.f);
}

TEST_F(BoardViewTest, PieceSpriteTable) {
    EXPECT_EQ(ChessUtils::resourcePathMap.size(), 13u);
    EXPECT_EQ(ChessUtils::resourcePathMap.at(-3), "skin/black/bN");
    EXPECT_EQ(ChessUtils::resourcePathMap.at(6), "skin/white/wK");
    EXPECT_EQ(ChessUtils::resourcePathMap.at(0), "hint");
    for (const auto& [code, path] : ChessUtils::resourcePathMap)
        EXPECT_NE(ChessUtils::getPieceResouce(code), nullptr) << path;
    platform::LogCapture log;
    EXPECT_EQ(ChessUtils::getPieceResouce(7), nullptr);
    EXPECT_TRUE(log.contains("no piece sprite for code 7"));
}

}  // namespace
