/*
 * Pins down the state a board holds outside of plain play: the start position, the castling
 * squares worked out from it, and what copying, resetting and raw square edits change or keep.
 * Histories are built with play, which looks each move up among the strict legal moves. The last
 * test needs no board and checks what a move record hands on to its duplicate.
 */
#include <gtest/gtest.h>

#include "RulesTestSupport.h"
#include "rules/ktBoard.h"

using namespace rules_test;

TEST(BoardModel, FreshBoard) {
    ktBoard b;
    EXPECT_EQ(b.squares, ktBoard::defaultStartPosition);
    EXPECT_TRUE(b.whiteTurnToMove());
    EXPECT_TRUE(b.moves.empty());
    ASSERT_EQ(b.SquareNames.size(), 64u);
    EXPECT_EQ(b.SquareNames[0], "a8");
    EXPECT_EQ(b.SquareNames[63], "h1");
    EXPECT_EQ(b.illegalCellIndex, 65);
    EXPECT_FALSE(b.whiteHasCastled);
    EXPECT_FALSE(b.blackHasCastled);
    // Piece codes run from -6 to 6, so adding 6 turns a code into an index: -6 gives 0, an empty
    // square 6, and 6 gives 12.
    EXPECT_EQ(ktBoard::pieceChars[-6 + 6], 'k');
    EXPECT_EQ(ktBoard::pieceChars[0 + 6], '0');
    EXPECT_EQ(ktBoard::pieceChars[6 + 6], 'K');
}

TEST(BoardModel, CastlingGeometryOfTheStartPosition) {
    ktBoard b;
    EXPECT_EQ(b._whiteRooksStart, (std::vector<std::uint8_t>{56, 63}));
    EXPECT_EQ(b._blackRooksStart, (std::vector<std::uint8_t>{0, 7}));
    // Left means the a-file side for both colours, and the squares run from the king outwards. 57
    // (b1) is in the list although the king stops on 58, because the rook has to pass over it.
    EXPECT_EQ(b._whiteLeftCastleCrossSquares, (std::vector<std::uint8_t>{59, 58, 57}));
    EXPECT_EQ(b._whiteRightCastleCrossSquares, (std::vector<std::uint8_t>{61, 62}));
    EXPECT_EQ(b._blackLeftCastleCrossSquares, (std::vector<std::uint8_t>{3, 2, 1}));
    EXPECT_EQ(b._blackRightCastleCrossSquares, (std::vector<std::uint8_t>{5, 6}));
    EXPECT_EQ(b._whiteKingLeftCastleTo, 58);
    EXPECT_EQ(b._whiteKingRightCastleTo, 62);
    EXPECT_EQ(b._blackKingLeftCastleTo, 2);
    EXPECT_EQ(b._blackKingRightCastleTo, 6);
    EXPECT_EQ(b._whiteRookLeftCastleTo, 59);
    EXPECT_EQ(b._whiteRookRightCastleTo, 61);
    EXPECT_EQ(b._blackRookLeftCastleTo, 3);
    EXPECT_EQ(b._blackRookRightCastleTo, 5);
    EXPECT_EQ(b._whiteKingStart, 60);
    EXPECT_EQ(b._blackKingStart, 4);
}

TEST(BoardModel, ASideWithoutRooksCountsAsCastled) {
    auto b = boardFrom("4k3/8/8/8/8/8/8/R3K3", true);
    EXPECT_FALSE(b->whiteHasCastled);
    EXPECT_TRUE(b->blackHasCastled);
    // A rook missing from its corner shows as a counter of 255, while one that is present starts
    // at 0. White has just the a1 rook here, so its two counters differ.
    EXPECT_EQ(b->_whiteLeftRookMoves, 0);
    EXPECT_EQ(b->_whiteRightRookMoves, 255);
    EXPECT_EQ(b->_blackLeftRookMoves, 255);
}

TEST(BoardModel, DuplicateIsIndependentAndDropsPromotionSetting) {
    ktBoard b;
    b.promotionToAny = true;
    ASSERT_TRUE(play(b, "e2e4 e7e5"));
    auto d = b.duplicate();
    EXPECT_FALSE(d->promotionToAny);
    EXPECT_EQ(d->squares, b.squares);
    // The copy carries the two records of the history, yet its own count of moves made starts at
    // zero, so moveCount must not be taken for the length of the history.
    EXPECT_EQ(d->moveCount, 0);
    EXPECT_EQ(d->whiteTurnToMove(), b.whiteTurnToMove());
    EXPECT_EQ(d->_allHypotheticalMoves, b._allHypotheticalMoves);  // tables shared
    ASSERT_EQ(d->moves.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // The records are compared by address: the copy needs its own objects, or playing on one
        // board could alter the other's history.
        EXPECT_NE(d->moves[i], b.moves[i]);
        EXPECT_EQ(d->moves[i]->from, b.moves[i]->from);
        EXPECT_EQ(d->moves[i]->to, b.moves[i]->to);
    }
    ASSERT_TRUE(play(*d, "g1f3"));
    d->UpdateSquares(0, 0);
    EXPECT_EQ(b.moves.size(), 2u);
    // The raw edit emptied a8 on the copy and g1f3 moved its knight; the original still has its
    // rook on 0 and its knight on 62.
    EXPECT_EQ(b.squares[0], -2);
    EXPECT_EQ(b.squares[62], 3);
}

TEST(BoardModel, ResetGameKeepsPromotionSettingAndRestoresEverythingElse) {
    ktBoard b;
    b.promotionToAny = true;
    // The king move at the end gives the reset a king counter that is no longer zero.
    ASSERT_TRUE(play(b, "e2e4 e7e5 e1e2"));
    b.ResetGame();
    EXPECT_TRUE(b.promotionToAny);
    EXPECT_EQ(b.squares, ktBoard::defaultStartPosition);
    EXPECT_TRUE(b.moves.empty());
    EXPECT_EQ(b.moveCount, 0);
    EXPECT_EQ(b._whiteKingMoves, 0);
    EXPECT_TRUE(b.whiteTurnToMove());
}

TEST(BoardModel, RawEditsLeaveTheBookkeepingAlone) {
    ktBoard b;
    // Square 12 is e7. The edit changes that one code, with no record, no counter and no new
    // castling squares.
    b.UpdateSquares(12, 0);
    auto expected = ktBoard::defaultStartPosition;
    expected[12] = 0;
    EXPECT_EQ(b.squares, expected);
    EXPECT_EQ(b._blackLeftRookMoves, 0);
    EXPECT_EQ(b._blackKingMoves, 0);
    EXPECT_EQ(b._blackLeftCastleCrossSquares, (std::vector<std::uint8_t>{3, 2, 1}));
    b.resetAllSquares();
    EXPECT_EQ(b.squares, std::vector<std::int8_t>(64, 0));
    EXPECT_EQ(b._blackRooksStart, (std::vector<std::uint8_t>{0, 7}));
}

TEST(MoveRecords, DuplicateKeepsTheClassAndItsFields) {
    auto shared = std::make_shared<ktSimpleMove>(1, 2, 3);
    ktCastlingMove castle(60, 62, 30, 63, 61);
    castle.bestResponse = shared;
    castle.canBePromoted = true;
    castle.promotionTo = 5;
    auto c = castle.duplicate();
    ASSERT_EQ(c->kind(), ktMoveKind::Castling);
    EXPECT_EQ(static_cast<ktCastlingMove&>(*c).secondFrom, 63);
    EXPECT_EQ(static_cast<ktCastlingMove&>(*c).secondTo, 61);
    EXPECT_EQ(c->bestResponse, shared);
    // A castling copy drops the promotion fields but shares bestResponse by pointer; the simple
    // move further down keeps its promotion fields.
    EXPECT_FALSE(c->canBePromoted);
    EXPECT_EQ(c->promotionTo, 0);

    ktEnPassantMove ep(28, 19, 127, 27);
    auto e = ep.duplicate();
    ASSERT_EQ(e->kind(), ktMoveKind::EnPassant);
    EXPECT_EQ(static_cast<ktEnPassantMove&>(*e).attackingSquare, 27);

    ktSimpleMove simple(12, 4, 5);
    simple.canBePromoted = true;
    simple.promotionTo = 3;
    simple.val = 7;
    auto s = simple.duplicate();
    EXPECT_EQ(s->kind(), ktMoveKind::Simple);
    EXPECT_TRUE(s->canBePromoted);
    EXPECT_EQ(s->promotionTo, 3);
    s->val = 99;
    EXPECT_EQ(simple.val, 7);
}
