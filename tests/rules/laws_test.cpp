// Positions where players met the rules board's old faults, each with the answer the laws of chess give.
#include <gtest/gtest.h>

#include <optional>

#include "RulesTestSupport.h"
#include "rules/RulesFen.h"
#include "rules/ktGameOutcome.h"

using namespace rules_test;

namespace {

// Compares whole move texts. Unlike play, it does not accept an added q for a promotion recorded
// without a chosen piece.
bool lists(ktBoard& b, const std::string& move) {
    for (const auto& m : b.findStrictLegalMoves(b.whiteTurnToMove()))
        if (text(*m) == move) return true;
    return false;
}

}  // namespace

TEST(Laws, ReportedPositionsGetTheLawsAnswers) {
    using rules::GameOutcome;
    // The fields after moves have defaults, so a case names just what it is about. An empty legal
    // or illegal text and an unset check are skipped, but the outcome is compared in each case:
    // leaving it out claims that the game goes on.
    struct Case {
        const char* name;
        const char* fen;  // empty: the start position
        const char* moves;
        const char* legal = "";    // a move that must be offered
        const char* illegal = "";  // a move that must not be
        std::optional<bool> check = std::nullopt;
        GameOutcome outcome = GameOutcome::Playing;
        const char* fenEnd = "";
    };
    const Case cases[] = {
        {"en passant takes the checking pawn: no false mate", "r6k/8/3p4/1Pp5/1K6/8/3n4/b7 w - c6 0 2", "",
         "b5c6", "", true},
        {"en passant answers the check just given", "4k3/3p4/8/4P3/4K3/8/8/8 b - - 0 1", "d7d5", "e5d6", "",
         true},
        {"a pinned piece gives check", "", "e2e4 d7d6 f1c4 d8d7 e1e2 d7a4 g1f3 a4a6 c4b5", "", "", true},
        {"a mate by a pinned piece's check is mate", "k3r2R/p2N4/8/8/8/3B4/8/4K3 w - - 0 1", "d3e4", "", "",
         true, GameOutcome::Checkmate},
        {"long castling with b1 attacked", "", "d2d4 d7d5 c2c4 c8f5 b1c3 e7e6 c1f4 g8f6 d1d2 b8c6", "e1c1"},
        {"long castling the engine chose",
         "r4rk1/p1pqppb1/3p2p1/5b1p/3P1Q1P/N1P1BN2/PP3PP1/R3K2R w KQ - 0 14", "", "e1c1"},
        {"castling across a square a pawn attacks", "", "g1f3 d7d5 g2g3 d5d4 f1g2 d4d3 a2a3 d3e2", "",
         "e1g1"},
        {"a promotion without capture resets the halfmove clock", "",
         "h2h4 g7g5 h4g5 f8g7 g5g6 g8f6 g6h7 h8g8 h7h8q", "", "", std::nullopt, GameOutcome::Playing,
         " - 0 5"},
    };
    for (const auto& c : cases) {
        auto b = *c.fen ? readFen(c.fen, false).board : std::make_unique<ktBoard>();
        ASSERT_TRUE(b) << c.name;
        // An empty move text plays nothing and succeeds, so the position is then tested as it was
        // set up.
        ASSERT_TRUE(play(*b, c.moves)) << c.name;
        if (*c.legal) {
            EXPECT_TRUE(lists(*b, c.legal)) << c.name;
        }
        if (*c.illegal) {
            EXPECT_FALSE(lists(*b, c.illegal)) << c.name;
        }
        if (c.check) {
            // An optional is needed because false is an answer of its own: it would claim that
            // there is no check.
            EXPECT_EQ(b->isChecked(b->whiteTurnToMove()), *c.check) << c.name;
        }
        EXPECT_EQ(rules::gameOutcome(*b), c.outcome) << c.name;
        const std::string fen = b->boardToFEN();
        const std::string end = c.fenEnd;
        // Compares just the tail of the FEN. The min keeps the start from wrapping below zero if
        // the FEN is shorter than the expected end, and an empty end takes an empty tail, which
        // matches. For " - 0 5" the last six characters must show no en passant square, a clock of
        // 0 and move 5.
        EXPECT_EQ(fen.substr(fen.size() - std::min(fen.size(), end.size())), end) << c.name;
    }
}
