// The game's draws by rule, read from a rules board and its history.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "ai/agent/AIAgent.h"
#include "rules/ktBoard.h"
#include "rules/ktDrawRules.h"

namespace {

using rules::DrawRule;

// Plays space-separated coordinate moves; false when one is not legal.
bool playMoves(ktBoard& board, const std::string& moves) {
    std::istringstream in(moves);
    std::string text;
    while (in >> text) {
        const ktMovePtr m = AIAgent::_moveFromText(board, text);
        if (!m) return false;
        board.move(m);
    }
    return true;
}

TEST(DrawRules, RepetitionCountsWholePositions) {
    struct Case {
        const char* name;
        const char* moves;
        DrawRule expected;
    };
    const Case cases[] = {
        {"both knights out and back twice", "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8",
         DrawRule::ThreefoldRepetition},
        {"the start seen twice only", "g1f3 g8f6 f3g1 f6g8", DrawRule::None},
        // One side shuttles while the other makes new moves: no position comes back.
        {"shuttle against pawn moves", "g1f3 a7a6 f3g1 a6a5 g1f3 a5a4 f3g1 b7b6 g1f3 b6b5 f3g1 b5b4 g1f3",
         DrawRule::None},
        // The first time, e5xd6 en passant was possible: not the same position as the later two.
        {"en passant possible once", "e2e4 a7a6 e4e5 d7d5 g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8",
         DrawRule::None},
        {"en passant then three times without",
         "e2e4 a7a6 e4e5 d7d5 g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8",
         DrawRule::ThreefoldRepetition},
        // The start placement comes back three times, but only twice without the castling rights.
        {"castling rights lost on the way", "g1f3 g8f6 h1g1 h8g8 g1h1 g8h8 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8",
         DrawRule::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ktBoard board;
        ASSERT_TRUE(playMoves(board, c.moves));
        const auto before = board.squares;
        const std::size_t plies = board.moves.size();
        EXPECT_EQ(rules::drawByRule(board), c.expected);
        // Read only: the board and its history are as they were.
        EXPECT_EQ(board.squares, before);
        EXPECT_EQ(board.moves.size(), plies);
    }
}

TEST(DrawRules, TheBoardsOwnRuleSeesARepetitionThatIsNone) {
    ktBoard board;
    ASSERT_TRUE(playMoves(board, "g1f3 a7a6 f3g1 a6a5 g1f3 a5a4 f3g1 b7b6 g1f3 b6b5 f3g1 b5b4 g1f3"));
    std::string reason;
    EXPECT_TRUE(board.isStalemate(reason));  // the board's outcome stays as chess-cli prints it
    EXPECT_EQ(rules::drawByRule(board), DrawRule::None);
}

// A hundred knight moves from the start, each to a position not seen before: no capture, no pawn move.
TEST(DrawRules, FiftyMovesWithoutCaptureOrPawnMove) {
    ktBoard board;
    std::vector<rules::PositionKey> seen{rules::positionKeyOf(board)};
    while (board.moves.size() < 100) {
        bool moved = false;
        for (const ktMovePtr& m : board.findStrictLegalMoves(board.whiteTurnToMove())) {
            if (board.squares[m->to] != 0 || std::abs(board.squares[m->from]) == 1) continue;
            board.move(m);
            const rules::PositionKey key = rules::positionKeyOf(board);
            const bool fresh = std::find(seen.begin(), seen.end(), key) == seen.end();
            if (fresh && !board.isChecked(board.whiteTurnToMove())) {
                seen.push_back(key);
                moved = true;
                break;
            }
            board.revert();
        }
        ASSERT_TRUE(moved) << "stuck after " << board.moves.size() << " plies";
        EXPECT_EQ(rules::pliesSinceCaptureOrPawnMove(board), static_cast<int>(board.moves.size()));
        if (board.moves.size() == 99) {
            EXPECT_EQ(rules::drawByRule(board), DrawRule::None);
        }
    }
    EXPECT_EQ(rules::drawByRule(board), DrawRule::FiftyMoveRule);
    // A pawn move starts the count again.
    ASSERT_TRUE(playMoves(board, board.whiteTurnToMove() ? "a2a3" : "a7a6"));
    EXPECT_EQ(rules::pliesSinceCaptureOrPawnMove(board), 0);
    EXPECT_EQ(rules::drawByRule(board), DrawRule::None);
}

TEST(DrawRules, InsufficientMaterial) {
    struct Case {
        std::vector<std::pair<int, int>> pieces;  // square (0 = a8 .. 63 = h1), piece code
        bool insufficient;
    };
    // a8 = 0 and b8 = 1 are of different colours; a8 and c8 = 2 of the same.
    const Case cases[] = {
        {{{60, 6}, {4, -6}}, true},                   // king against king
        {{{60, 6}, {4, -6}, {10, 3}}, true},          // and a knight
        {{{60, 6}, {4, -6}, {10, -4}}, true},         // and a bishop
        {{{60, 6}, {4, -6}, {0, 4}, {2, -4}}, true},  // bishops on one colour
        {{{60, 6}, {4, -6}, {0, 4}, {2, 4}, {16, 4}}, true},
        {{{60, 6}, {4, -6}, {0, 4}, {1, -4}}, false},   // bishops on both colours
        {{{60, 6}, {4, -6}, {10, 3}, {20, 3}}, false},  // two knights
        {{{60, 6}, {4, -6}, {10, 3}, {0, -4}}, false},  // knight and bishop
        {{{60, 6}, {4, -6}, {50, 1}}, false},           // a pawn
        {{{60, 6}, {4, -6}, {50, -2}}, false},          // a rook
    };
    for (const Case& c : cases) {
        std::vector<std::int8_t> squares(64, 0);
        for (auto [square, piece] : c.pieces) squares[square] = static_cast<std::int8_t>(piece);
        EXPECT_EQ(rules::insufficientMaterial(squares), c.insufficient) << c.pieces.size() << " pieces";
    }
}

}  // namespace
