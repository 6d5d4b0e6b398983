/*
 * Sets up positions and compares what findLegalMoves and findStrictLegalMoves return with the
 * expected moves. Boards come from placement text or the start position, and where the past
 * matters, as for en passant or lost castling rights, moves are put into the history before the
 * generator is asked. Comparing goes mainly by move text; record class, squares and values are
 * read where the text cannot tell them. Further tests make sure that generating moves leaves the
 * board unchanged.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "RulesTestSupport.h"
#include "rules/ktBoard.h"

using namespace rules_test;

namespace {

// Castling is found by the king's squares, so e1g1 stands for short castling.
bool contains(const ktMoveList& list, const std::string& move) {
    return std::any_of(list.begin(), list.end(), [&](const ktMovePtr& m) { return text(*m) == move; });
}

// Plays one record as if it had been the last move (the en passant square comes from the history).
void playRecord(ktBoard& b, const std::string& from, const std::string& to) {
    // The record goes straight to the board with no legality check, so the caller must name a
    // sensible move for the side to move. A simple record is enough for a double step; castling
    // and en passant have record classes of their own.
    b.move(std::make_shared<ktSimpleMove>(square(from), square(to), 0));
}

}  // namespace

TEST(LegalMoves, StartPositionOrderAndValues) {
    ktBoard b;
    const auto list = b.findLegalMoves(true, false);
    // The moves come in falling order of positional value. Several share a value, 15 for instance,
    // so this also fixes the order among equals.
    EXPECT_EQ(texts(list),
              "g1f3 b1c3 e2e4 c2c3 c2c4 d2d3 d2d4 e2e3 f2f3 f2f4 g1h3 b1a3 g2g4 g2g3 h2h3 b2b3 a2a3 b2b4 "
              "h2h4 a2a4");
    std::vector<int> values;
    for (const auto& m : list) values.push_back(m->positionalVal);
    EXPECT_EQ(values,
              (std::vector<int>{30, 30, 22, 15, 15, 15, 15, 15, 15, 12, 8, 8, 7, 5, 5, 5, 5, 0, -10, -10}));
    // Nothing is pinned or in check at the start, so the strict list must keep all 20 moves, in
    // the same order.
    EXPECT_EQ(texts(b.findStrictLegalMoves(true)), texts(list));
}

TEST(LegalMoves, NoMoveGivesThePlaceholderOrAnEmptyStrictList) {
    // Stalemate: the black king on h8 is not attacked, but g8, g7 and h7 are.
    auto b = boardFrom("7k/5K2/6Q1/8/8/8/8/8", false);
    const auto list = b->findLegalMoves(false, false);
    // The list is not empty here: it holds one placeholder going from 65 to 65, which is no
    // square. A caller that tests this list for emptiness would miss that there is no move; the
    // strict list is the one to ask.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->from, 65);
    EXPECT_EQ(list[0]->to, 65);
    EXPECT_EQ(list[0]->positionalVal, 0);
    EXPECT_TRUE(b->findStrictLegalMoves(false).empty());
}

TEST(LegalMoves, EnPassantPairComesFromTheLastDoubleStep) {
    ktBoard b;
    ASSERT_TRUE(play(b, "e2e4"));
    // Both sides are asked because the pair depends on the last record in the history and not on
    // whose moves are wanted. After e2e4 it is 44 (e3), the square passed over, and 36 (e4), where
    // the pawn stands.
    for (bool side : {true, false}) {
        b.findLegalMoves(side, false);
        EXPECT_EQ(b._enPassantSquare, 44);
        EXPECT_EQ(b._enPassantCapturesOn, 36);
    }
    ASSERT_TRUE(play(b, "g8f6"));
    b.findLegalMoves(true, false);
    // A knight move is no double step, so both fields go back to 65, meaning none.
    EXPECT_EQ(b._enPassantSquare, 65);
    EXPECT_EQ(b._enPassantCapturesOn, 65);
}

TEST(LegalMoves, EnPassantCaptureIsOffered) {
    auto b = boardFrom("7k/3p4/8/4P3/8/8/8/K7", false);
    playRecord(*b, "d7", "d5");
    const auto list = b->findStrictLegalMoves(true);
    auto it = std::find_if(list.begin(), list.end(), [](const ktMovePtr& m) { return m->to == 19; });
    ASSERT_NE(it, list.end());
    // The class is asserted first because the cast below is unchecked. The pawn goes from 28 (e5)
    // to 19 (d6), while the pawn it takes stands on 27 (d5), so the record needs a square that
    // simple moves do not have.
    ASSERT_EQ((*it)->kind(), ktMoveKind::EnPassant);
    EXPECT_EQ((*it)->from, 28);
    EXPECT_EQ(static_cast<ktEnPassantMove&>(**it).attackingSquare, 27);
    EXPECT_EQ((*it)->positionalVal, 127);
}

// Positions with White to move and the complete set of White's strict legal moves, sorted.
TEST(LegalMoves, PinsAndChecksFilterTheMoves) {
    struct Case {
        const char* name;
        const char* position;
        // Write these in alphabetical order: the moves found are sorted before the comparison,
        // this list is not.
        std::vector<std::string> moves;
    };
    const Case cases[] = {
        {"pinned knight has no move", "k3r3/8/8/8/8/8/4N3/4K3", {"e1d1", "e1d2", "e1f1", "e1f2"}},
        {"pinned rook keeps its file",
         "k3r3/8/8/8/8/8/4R3/4K3",
         {"e1d1", "e1d2", "e1f1", "e1f2", "e2e3", "e2e4", "e2e5", "e2e6", "e2e7", "e2e8"}},
        {"knight check: only captures of the knight besides the king",
         "7k/8/8/1B6/8/3n4/R7/4K3",
         {"b5d3", "e1d1", "e1d2", "e1e2", "e1f1"}},
        {"rook check: block on the line or move the king",
         "4r2k/8/8/8/8/8/R7/4K3",
         {"a2e2", "e1d1", "e1d2", "e1f1", "e1f2"}},
        {"double check: king moves only", "4r2k/8/8/8/8/3n4/R7/4K3", {"e1d1", "e1d2", "e1f1"}},
        {"king may not take a defended piece", "k3r3/8/8/8/8/8/4n3/4K3", {"e1d1", "e1d2", "e1f1", "e1f2"}},
    };
    for (const auto& c : cases) {
        auto b = boardFrom(c.position, true);
        b->castlingAllowed = false;  // a lone rook anywhere counts as a castling rook
        std::vector<std::string> got;
        for (const auto& m : b->findStrictLegalMoves(true)) got.push_back(text(*m));
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.moves) << c.name;
    }
}

// The first stage already asks whether the king's target is attacked, with the king lifted off its square.
TEST(LegalMoves, KingStepsIntoAttackAreRefusedByBothStages) {
    struct Case {
        const char* name;
        const char* position;
        const char* move;
    };
    // In the second case the rook on e8 checks along the file. If the king still stood on e2 while
    // e1 was tested, it would shield e1 from the rook and the step back would look possible. The
    // two pawn cases need the squares a pawn takes on, not those it walks to: the pawn on h2
    // covers g1.
    const Case cases[] = {
        {"capture of a defended piece", "k3r3/8/8/8/8/8/4n3/4K3", "e1e2"},
        {"step back along the checking line", "4r2k/8/8/8/8/8/4K3/8", "e2e1"},
        {"castling onto a square a pawn takes", "r3k2r/8/8/8/8/8/7p/R3K2R", "e1g1"},
        {"step onto a square a pawn takes", "k7/8/8/8/8/3p4/8/4K3", "e1e2"},
    };
    for (const auto& c : cases) {
        auto b = boardFrom(c.position, true);
        EXPECT_FALSE(contains(b->findLegalMoves(true, false), c.move)) << c.name;
        EXPECT_FALSE(contains(b->findStrictLegalMoves(true), c.move)) << c.name;
    }
}

TEST(LegalMoves, EnPassantTakesACheckingPawn) {
    auto b = boardFrom("7k/4p3/8/3P4/5K2/8/8/8", false);
    playRecord(*b, "e7", "e5");
    // The pawn that has just reached e5 attacks f4. Capturing it by d5e6 ends the check although
    // e6 is neither the checker's square nor on a line to the king, so a filter looking at target
    // squares alone would drop the move.
    ASSERT_TRUE(b->isChecked(true));
    const auto list = b->findStrictLegalMoves(true);
    EXPECT_TRUE(contains(list, "d5e6"));
    EXPECT_TRUE(contains(list, "f4e5"));
}

// An en passant capture that empties two squares of the line between a slider and the king would leave the
// king in check; it is not a legal move.
TEST(LegalMoves, EnPassantThatExposesTheKingIsRefused) {
    struct Case {
        const char* name;
        const char* position;  // Black to move, then the double step
        const char* from;
        const char* to;
        const char* capture;
        bool legal;
    };
    // In the first case d5 and e5 empty together, which opens the fifth rank from the rook on h5
    // to the king on a5; neither pawn is pinned on its own. In the second the captured pawn on d5
    // was what blocked the bishop on a8 from the king on f3.
    const Case cases[] = {
        {"two pawns leave the rank", "7k/4p3/8/K2P3r/8/8/8/8", "e7", "e5", "d5e6", false},
        {"captured pawn uncovers a diagonal", "b6k/3p4/8/4P3/8/5K2/8/8", "d7", "d5", "e5d6", false},
        {"safe capture stays", "7k/4p3/8/3P4/8/8/7r/K7", "e7", "e5", "d5e6", true},
    };
    for (const auto& c : cases) {
        auto b = boardFrom(c.position, false);
        playRecord(*b, c.from, c.to);
        const auto squaresBefore = b->squares;
        EXPECT_EQ(contains(b->findLegalMoves(true, false), c.capture), c.legal) << c.name;
        EXPECT_EQ(contains(b->findStrictLegalMoves(true), c.capture), c.legal) << c.name;
        // Judging the capture must leave no trace: the squares are as before and the history still
        // holds just the double step.
        EXPECT_EQ(b->squares, squaresBefore) << c.name;
        EXPECT_EQ(b->moves.size(), 1u) << c.name;
    }
}

TEST(LegalMoves, PromotionChoices) {
    for (bool any : {false, true}) {
        auto b = boardFrom("8/4P3/8/8/8/8/8/K6k", true);
        b->promotionToAny = any;
        std::vector<int> promotions;
        for (const auto& m : b->findStrictLegalMoves(true)) {
            if (m->to != 4) continue;
            promotions.push_back(m->promotionTo);
            EXPECT_EQ(m->canBePromoted, any);
        }
        std::sort(promotions.begin(), promotions.end());
        // With the setting on, each piece gets its own record, coded 2 to 5. With it off there is
        // a single record with 0, and the piece is settled when the move is played.
        EXPECT_EQ(promotions, (any ? std::vector<int>{2, 3, 4, 5} : std::vector<int>{0}));
    }
    auto black = boardFrom("k7/8/8/8/8/8/3p4/7K", false);
    black->promotionToAny = true;
    std::vector<int> promotions;
    for (const auto& m : black->findStrictLegalMoves(false))
        if (m->to == 59) promotions.push_back(m->promotionTo);
    std::sort(promotions.begin(), promotions.end());
    // Black's choices carry negative codes, like its pieces on the board.
    EXPECT_EQ(promotions, (std::vector<int>{-5, -4, -3, -2}));
}

TEST(LegalMoves, CastlingIsWithheld) {
    struct Case {
        const char* name;
        const char* position;
        const char* before;  // moves played first (White, Black alternately)
        bool shortCastle;
        bool longCastle;
    };
    // The squares between king and rook must be empty, but an attack matters just where the king
    // stands, passes or lands. That is why a knight on b1 stops long castling and a rook aiming at
    // b1 does not. The last two cases end on the same placement as the first, so the answer must
    // come from the move counters.
    const Case cases[] = {
        {"free", "r3k2r/8/8/8/8/8/8/R3K2R", "", true, true},
        {"in check", "r3k2r/8/8/4q3/8/8/8/R3K2R", "", false, false},
        {"crossing square occupied", "r3k2r/8/8/8/8/8/8/RN2K2R", "", true, false},
        {"b1 attacked: the king does not cross it", "r3k2r/8/8/1r6/8/8/8/R3K2R", "", true, true},
        {"rook's square attacked", "r3k2r/8/8/4b3/8/8/8/R3K2R", "", true, true},
        {"f1 attacked", "r3k2r/8/8/5r2/8/8/8/R3K2R", "", false, true},
        {"destination c1 attacked", "r3k2r/8/8/2r5/8/8/8/R3K2R", "", true, false},
        {"a pawn attacks d1 and f1", "r3k2r/8/8/8/8/8/4p3/R3K2R", "", false, false},
        {"king moved and came back", "r3k2r/8/8/8/8/8/8/R3K2R", "e1e2 a8b8 e2e1 b8a8", false, false},
        {"rook moved and came back", "r3k2r/8/8/8/8/8/8/R3K2R", "h1h2 a8b8 h2h1 b8a8", false, true},
    };
    for (const auto& c : cases) {
        auto b = boardFrom(c.position, true);
        ASSERT_TRUE(play(*b, c.before)) << c.name;
        const auto list = b->findStrictLegalMoves(true);
        EXPECT_EQ(contains(list, "e1g1"), c.shortCastle) << c.name;
        EXPECT_EQ(contains(list, "e1c1"), c.longCastle) << c.name;
    }
    auto missingRook = boardFrom("r3k2r/8/8/8/8/8/8/R3K2R", true);
    // A raw edit takes the h1 rook away without raising its counter, so the generator must also
    // look at whether the rook is there.
    missingRook->UpdateSquares(63, 0);
    EXPECT_FALSE(contains(missingRook->findStrictLegalMoves(true), "e1g1"));
    auto noCastling = boardFrom("r3k2r/8/8/8/8/8/8/R3K2R", true);
    noCastling->castlingAllowed = false;
    EXPECT_FALSE(contains(noCastling->findStrictLegalMoves(true), "e1g1"));
}

TEST(LegalMoves, CastlingRecordsAreCastlingMoves) {
    auto b = boardFrom("r3k2r/8/8/8/8/8/8/R3K2R", false);
    const auto list = b->findStrictLegalMoves(false);
    for (const auto& m : list) {
        if (text(*m) != "e8g8" && text(*m) != "e8c8") continue;
        ASSERT_EQ(m->kind(), ktMoveKind::Castling);
        EXPECT_EQ(m->positionalVal, 30);
        const auto& c = static_cast<ktCastlingMove&>(*m);
        // The second pair of squares is the rook's: 7 to 5 (h8 to f8) for short castling, 0 to 3
        // (a8 to d8) for long.
        EXPECT_EQ(c.secondFrom, text(*m) == "e8g8" ? 7 : 0);
        EXPECT_EQ(c.secondTo, text(*m) == "e8g8" ? 5 : 3);
    }
}

TEST(LegalMoves, FoolsMate) {
    ktBoard b;
    EXPECT_FALSE(b.isChecked(true));
    ASSERT_TRUE(play(b, "f2f3 e7e5 g2g4 d8h4"));
    EXPECT_TRUE(b.isChecked(true));
    // An empty strict list means mate only together with the check above; without check it is
    // stalemate.
    EXPECT_TRUE(b.findStrictLegalMoves(true).empty());
}

TEST(LegalMoves, SearchLeavesTheBoardAsItWas) {
    ktBoard b;
    ASSERT_TRUE(play(b, "e2e4 e7e5 g1f3 b8c6 f1c4 g8f6"));
    const auto squares = b.squares;
    const auto history = b.moves;
    b.findStrictLegalMoves(true);
    // Asks for Black's moves while White is to move, so a turn changed on the way would show
    // below.
    b.findLegalMoves(false, true);
    EXPECT_EQ(b.squares, squares);
    // Records are held by shared pointers, so this asks for the very same objects in the history
    // and not for equal copies.
    EXPECT_EQ(b.moves, history);
    EXPECT_TRUE(b.whiteTurnToMove());
    // Moves tried and taken back raise both counters alike; the difference stays at the six moves
    // played.
    EXPECT_EQ(b.moveCount - b.revertCount, 6);
}
