// The evaluation's terms on small positions where one term decides.
#include <gtest/gtest.h>

#include "ai/mailbox/ChessEngine.h"

namespace mailbox {
namespace {

int sq(const char* name) {
    return (name[0] - 'a') + 8 * (8 - (name[1] - '0'));
}

int evalOf(const char* fen) {
    ChessEngine e(1u);
    EXPECT_TRUE(e.Initialize(fen)) << fen;
    return e.Evaluate();
}

TEST(MailboxEval, StartPositionIsZeroForEitherSide) {
    EXPECT_EQ(evalOf("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"), 0);
    EXPECT_EQ(evalOf("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1"), 0);
}

TEST(MailboxEval, ValueIsForTheSideToMove) {
    const char* white = "4k3/8/8/8/8/8/8/3QK3 w - - 0 1";
    const char* black = "4k3/8/8/8/8/8/8/3QK3 b - - 0 1";
    EXPECT_EQ(evalOf(white), -evalOf(black));
    EXPECT_GT(evalOf(white), 800);
}

TEST(MailboxEval, LoneKingAgainstKingAndPawnUsesTheEndgameTable) {
    // White: king d4 (endgame 60); Black: king a8 (endgame table at flip = a1: 0) and pawn h7.
    // Black pawn h7: pawnPcSq[flip(h7) = h2] = 0, isolated -20, passed (no White pawns) 1 * 20.
    EXPECT_EQ(evalOf("k7/7p/8/8/3K4/8/8/8 w - - 0 1"), 60 - (100 + 0 - 20 + 20));
}

TEST(MailboxEval, PawnTerms) {
    struct Case {
        const char* fen;
        const char* square;
        int expected;
    };
    const Case cases[] = {
        // e7 with no Black pawn on d, e, f: table 20, isolated -20, passed (7 - 1) * 20.
        {"4k3/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7", 20 - 20 + 120},
        // Two on e: the front one (e4) is doubled, the rear one (e2) is not; both isolated and passed.
        {"4k3/8/8/8/4P3/8/4P3/4K3 w - - 0 1", "e4", 8 - 10 - 20 + (7 - 4) * 20},
        {"4k3/8/8/8/4P3/8/4P3/4K3 w - - 0 1", "e2", -40 - 20 + 1 * 20},
        // d4 behind both neighbours (c5, e5): backward -8; blocked from passing by the Black pawn on d5.
        {"4k3/8/8/2PpP3/3P4/8/8/4K3 w - - 0 1", "d4", 8 - 8},
        // Black mirror: d5 reads the table at d4; isolated; no White pawn on c, d, e: passed by row 3 * 20.
        {"4k3/8/8/3p4/8/8/8/4K3 b - - 0 1", "d5", 8 - 20 + 3 * 20},
    };
    for (const auto& c : cases) {
        ChessEngine e(1u);
        ASSERT_TRUE(e.Initialize(c.fen));
        e.Evaluate();  // fills pawnRank
        const int s = sq(c.square);
        const int value = e.color[s] == LIGHT ? e.EvalLightPawn(s) : e.EvalDarkPawn(s);
        EXPECT_EQ(value, c.expected) << c.fen << " " << c.square;
    }
}

TEST(MailboxEval, RookFileAndSeventhRankBonuses) {
    // Rook a7 on an open file and the seventh rank; versus the same with the rook on a1 behind a pawn.
    const int open = evalOf("4k3/R7/8/8/8/8/8/4K3 w - - 0 1");
    const int onA1 = evalOf("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    EXPECT_EQ(open - onA1, ROOK_OPEN_FILE_BONUS + ROOK_ON_SEVENTH_BONUS - ROOK_OPEN_FILE_BONUS);
    const int semiOpen = evalOf("4k3/p7/8/8/8/8/8/R3K3 w - - 0 1");
    const int closed = evalOf("4k3/p7/8/8/8/8/P7/R3K3 w - - 0 1");
    // Adding a White a2 pawn (100, isolated -20) takes the rook's semi-open bonus and the Black a7
    // pawn's passed bonus (1 * 20).
    EXPECT_EQ(semiOpen - closed, ROOK_SEMI_OPEN_FILE_BONUS - (100 - 20) - 20);
}

TEST(MailboxEval, KingSafetyShieldAndScaling) {
    ChessEngine e(1u);
    // White king g1 behind f2 g2 h3 against a queen and two rooks (non-pawn material 1900).
    ASSERT_TRUE(e.Initialize("r3k2r/8/8/8/8/7P/5PP1/3q2K1 w - - 0 1"));
    e.Evaluate();
    // h: moved one (-10), no Black pawn (-15); g: home (0) -15; f: home (0) -15, halved: -7.
    EXPECT_EQ(e.EvalLightKingPawn(8), -25);
    EXPECT_EQ(e.EvalLightKingPawn(6), -15);
    const int r = 40 + (-25) + (-15) + (-15) / 2;
    EXPECT_EQ(e.EvalLightKing(sq("g1")), r * 1900 / 3100);
    // A missing third shield file: -25 - 15 = -40, halved -20; a lone -25 halves to -12 (toward zero).
    EXPECT_EQ(-25 / 2, -12);
    ASSERT_TRUE(e.Initialize("r3k2r/8/8/8/8/8/PP6/1K1q4 w - - 0 1"));
    e.Evaluate();
    EXPECT_EQ(e.EvalLightKingPawn(3), -40);
    EXPECT_EQ(e.EvalLightKing(sq("b1")), (20 + 0 - 15 + 0 - 15 + (-40) / 2) * 1900 / 3100);
}

TEST(MailboxEval, EndgameThresholdIsTwelveHundred) {
    ChessEngine e(1u);
    // Queen and knight (1200): endgame table for the White king on e1 (30).
    ASSERT_TRUE(e.Initialize("3qk1n1/8/8/8/8/8/8/4K3 w - - 0 1"));
    const int qn = e.Evaluate();
    // Black: the knight reads g1 of its table (-30); its king is in the endgame too (White has 0): 30.
    EXPECT_EQ(qn, 30 - (1200 - 30 + 30));
    // Queen and rook (1400): the White king uses the middle-game evaluation, scaled by 1400 / 3100.
    ASSERT_TRUE(e.Initialize("3qk2r/8/8/8/8/8/8/4K3 w - - 0 1"));
    const int qr = e.Evaluate();
    // Files d, e, f all without pawns: -30 on top of kingPcSq e1 (0).
    const int whiteKing = (0 - 30) * 1400 / 3100;
    EXPECT_EQ(qr, whiteKing - (1400 + ROOK_OPEN_FILE_BONUS + 30));
}

}  // namespace
}  // namespace mailbox
