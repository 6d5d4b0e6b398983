// A board set up from FEN text counts on from the text's halfmove clock and move number: its FEN after
// further moves, and the fifty-move rule.
#include <gtest/gtest.h>

#include "rules/RulesFen.h"
#include "rules/ktCoordinateMoves.h"
#include "rules/ktDrawRules.h"

TEST(FenCounters, ABoardFromFenGoesOnFromItsCounters) {
    struct Case {
        const char* fen;
        std::vector<std::string> moves;
        const char* after;
        rules::DrawRule draw;
    } cases[] = {
        {"4k3/8/8/8/8/8/R7/4K3 w - - 99 80", {}, "4k3/8/8/8/8/8/R7/4K3 w - - 99 80", rules::DrawRule::None},
        {"4k3/8/8/8/8/8/R7/4K3 w - - 99 80", {"a2b2"}, "4k3/8/8/8/8/8/1R6/4K3 b - - 100 80",
         rules::DrawRule::FiftyMoveRule},
        {"4k3/8/8/8/8/8/R7/4K3 b - - 98 80", {"e8d7", "a2b2"}, "8/3k4/8/8/8/8/1R6/4K3 b - - 100 81",
         rules::DrawRule::FiftyMoveRule},
        {"4k3/8/8/8/8/8/R7/4K3 w - - 99 80", {"e1d2"}, "4k3/8/8/8/8/8/R2K4/8 b - - 100 80",
         rules::DrawRule::FiftyMoveRule},
        {"4k3/4p3/8/8/8/8/R7/4K3 w - - 99 80", {"a2b2", "e7e6"}, "4k3/8/4p3/8/8/8/1R6/4K3 w - - 0 81",
         rules::DrawRule::None},
        // The double step behind an en passant square is the last ply before the text.
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 7", {"d7d5"},
         "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 8", rules::DrawRule::None},
        // Counters left off count as a game's first move.
        {"4k3/8/8/8/8/8/R7/4K3 b", {"e8d8"}, "3k4/8/8/8/8/8/R7/4K3 w - - 1 2", rules::DrawRule::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fen);
        auto board = rulesBoardFromFEN(c.fen);
        ASSERT_NE(board, nullptr);
        std::string error;
        ASSERT_TRUE(rules::playCoordinateMoves(*board, c.moves, error)) << error;
        EXPECT_EQ(board->boardToFEN(), c.after);
        EXPECT_EQ(board->duplicate()->boardToFEN(), c.after);
        EXPECT_EQ(rules::drawByRule(*board), c.draw);
    }
}
