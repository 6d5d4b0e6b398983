/*
 * Checks that move and revert are exact opposites. A snapshot of the board is taken, a record is
 * played, its effects are checked, and after revert a second snapshot must equal the first. Most
 * records are built by hand and handed to move directly, so special kinds and odd cases can be
 * played without asking the generator; longer lines go through play.
 */
#include <gtest/gtest.h>

#include "RulesTestSupport.h"
#include "rules/ktBoard.h"

using namespace rules_test;

namespace {

// Holds the state that revert has to bring back. The defaulted comparison covers each member, the
// array included, so board state that is not listed here is not compared. The history counts by
// its length alone.
struct Snapshot {
    std::vector<std::int8_t> squares;
    bool white, whiteCastled, blackCastled;
    int counters[6];
    std::size_t history;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snap(const ktBoard& b) {
    // The values are assigned by position, so their order must follow the members of Snapshot; two
    // swapped counters would still compile.
    return {b.squares,
            b.whiteTurnToMove(),
            b.whiteHasCastled,
            b.blackHasCastled,
            {b._whiteLeftRookMoves, b._whiteRightRookMoves, b._blackLeftRookMoves, b._blackRightRookMoves,
             b._whiteKingMoves, b._blackKingMoves},
            b.moves.size()};
}

}  // namespace

// Each case plays one record on a position and checks some squares afterwards; revert must restore all.
TEST(MakeRevert, PlaysAndTakesBackEveryKindOfMove) {
    struct Case {
        const char* name;
        const char* position;
        bool whiteToMove;
        bool promotionToAny;
        // The pointer is const in the table but the record behind it is not: move fills in fields
        // that are read back through this same pointer.
        ktMovePtr record;
        // Lists the squares the move is about, including those it must empty, such as 27 (d5) for
        // en passant.
        std::vector<std::pair<int, int>> after;  // square, code
        int capturedType;
        bool queened;
    };
    const Case cases[] = {
        {"e2e4",
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
         true,
         false,
         std::make_shared<ktSimpleMove>(52, 36, 0),
         {{36, 1}, {52, 0}},
         0,
         false},
        {"short castling",
         "r3k2r/8/8/8/8/8/8/R3K2R",
         true,
         false,
         std::make_shared<ktCastlingMove>(60, 62, 30, 63, 61),
         {{62, 6}, {61, 2}, {60, 0}, {63, 0}},
         0,
         false},
        {"long castling, Black",
         "r3k2r/8/8/8/8/8/8/R3K2R",
         false,
         false,
         std::make_shared<ktCastlingMove>(4, 2, 30, 0, 3),
         {{2, -6}, {3, -2}, {4, 0}, {0, 0}},
         0,
         false},
        {"promotion to a queen",
         "3r3k/4P3/8/8/8/8/8/K7",
         true,
         false,
         std::make_shared<ktSimpleMove>(12, 4, 0),
         {{4, 5}, {12, 0}},
         0,
         true},
        {"promotion with capture",
         "3r3k/4P3/8/8/8/8/8/K7",
         true,
         false,
         std::make_shared<ktSimpleMove>(12, 3, 0),
         {{3, 5}, {12, 0}},
         -2,
         true},
        {"en passant",
         "7k/8/8/3pP3/8/8/8/K7",
         true,
         false,
         std::make_shared<ktEnPassantMove>(28, 19, 127, 27),
         {{19, 1}, {27, 0}, {28, 0}},
         -1,
         false},
    };
    for (const auto& c : cases) {
        auto b = boardFrom(c.position, c.whiteToMove);
        b->promotionToAny = c.promotionToAny;
        const Snapshot before = snap(*b);
        b->move(c.record);
        for (auto [sq, code] : c.after) EXPECT_EQ(b->squares[sq], code) << c.name << " square " << sq;
        // What was taken is stored with its sign: the pawn going from 12 to 3 takes the black
        // rook, so the type is -2.
        EXPECT_EQ(c.record->capturedType, c.capturedType) << c.name;
        EXPECT_EQ(c.record->queened, c.queened) << c.name;
        EXPECT_NE(b->whiteTurnToMove(), c.whiteToMove) << c.name;
        // The history holds the record that was passed in, not a copy.
        EXPECT_EQ(b->moves.back(), c.record) << c.name;
        EXPECT_EQ(b->moveCount, 1) << c.name;
        b->revert();
        EXPECT_EQ(snap(*b), before) << c.name;
        EXPECT_EQ(b->revertCount, 1) << c.name;
    }
}

TEST(MakeRevert, CastlingSetsTheFlagAndCountsAKingMove) {
    auto b = boardFrom("r3k2r/8/8/8/8/8/8/R3K2R", true);
    b->move(std::make_shared<ktCastlingMove>(60, 62, 30, 63, 61));
    EXPECT_TRUE(b->whiteHasCastled);
    EXPECT_EQ(b->_whiteKingMoves, 1);
    // Castling adds to the king's counter alone; the rook's own counter stays at 0 although the
    // rook has moved from 63 to 61.
    EXPECT_EQ(b->_whiteRightRookMoves, 0);
    EXPECT_EQ(b->_whiteLeftRookMoves, 0);
    b->revert();
    EXPECT_FALSE(b->whiteHasCastled);
}

TEST(MakeRevert, ChosenPromotions) {
    auto b = boardFrom("k7/8/8/8/8/8/3p4/7K", false);
    b->promotionToAny = true;
    auto m = std::make_shared<ktSimpleMove>(51, 59, 0);
    m->promotionTo = -3;
    b->move(m);
    EXPECT_EQ(b->squares[59], -3);
    b->revert();
    // Taking back a promotion must put a pawn on d2 again, not the knight that stood on d1.
    EXPECT_EQ(b->squares[51], -1);
    EXPECT_EQ(b->squares[59], 0);
    // A record without a choice (made while the setting was off) still promotes, to a queen.
    b->move(std::make_shared<ktSimpleMove>(51, 59, 0));
    EXPECT_EQ(b->squares[59], -5);
}

TEST(MakeRevert, PlaceholderAndEmptyHistory) {
    ktBoard b;
    // With no history there is nothing to take back, and the call is not counted either.
    b.revert();
    EXPECT_EQ(b.revertCount, 0);
    const auto before = snap(b);
    b.move(std::make_shared<ktSimpleMove>(65, 65, 0));
    EXPECT_EQ(b.moveCount, 1);
    EXPECT_EQ(b.moves.size(), 1u);
    // The placeholder is counted and enters the history, but moves no piece and does not pass the
    // turn. Its revert must therefore leave the turn alone as well.
    EXPECT_TRUE(b.whiteTurnToMove());
    EXPECT_EQ(b.squares, ktBoard::defaultStartPosition);
    b.revert();
    EXPECT_EQ(snap(b), before);
    EXPECT_EQ(b.revertCount, 1);
}

TEST(MakeRevert, RookCountersAndCastlingRights) {
    auto b = boardFrom("r3k2r/8/8/8/8/8/8/R3K2R", true);
    ASSERT_TRUE(play(*b, "a1a3 a8a6"));
    EXPECT_EQ(b->_whiteLeftRookMoves, 1);
    // Moving the a1 rook costs White the long side and leaves the short one.
    EXPECT_FALSE(b->longCastlingRights(true));
    EXPECT_TRUE(b->shortCastlingRights(true));
    ASSERT_TRUE(play(*b, "a3a1 a6a8"));
    EXPECT_EQ(b->_whiteLeftRookMoves, 1);  // a rook that came back has still moved
    // Four reverts undo both play calls. The way back from a3 to a1 did not raise the counter, so
    // taking it back must not lower it: 1 has to end at 0.
    for (int i = 0; i < 4; ++i) b->revert();
    EXPECT_EQ(b->_whiteLeftRookMoves, 0);
    EXPECT_EQ(b->_blackLeftRookMoves, 0);
    EXPECT_TRUE(b->longCastlingRights(true));
    EXPECT_TRUE(b->longCastlingRights(false));
}

TEST(MakeRevert, RevertToStartUndoesAGame) {
    ktBoard b;
    // The line has captures by pawn and queen and ends with castling, so undoing it must restore
    // taken pieces, the castling flag and the king's counter.
    ASSERT_TRUE(play(b, "e2e4 d7d5 e4d5 d8d5 b1c3 d5a5 d2d4 c7c6 g1f3 c8g4 f1e2 e7e6 e1g1"));
    EXPECT_TRUE(b.whiteHasCastled);
    // Returns the same board, not a copy, so calls can be chained.
    EXPECT_EQ(&b.revertToStart(), &b);
    EXPECT_EQ(b.squares, ktBoard::defaultStartPosition);
    EXPECT_TRUE(b.moves.empty());
    EXPECT_FALSE(b.whiteHasCastled);
    EXPECT_EQ(b._whiteKingMoves, 0);
    EXPECT_TRUE(b.whiteTurnToMove());
}
