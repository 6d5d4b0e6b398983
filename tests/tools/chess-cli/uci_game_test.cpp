// Whole games of chess-cli uci against itself, a second process at another level: every move either
// side plays must be one of the rules board's strict legal moves, and every game ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChildProcess.h"
#include "rules/ktBoard.h"
#include "rules/ktCoordinateMoves.h"

namespace {

using uci_test::ChildProcess;

// Returns void because the ASSERT macros leave the function with a plain return. Waiting for
// readyok after the option and ucinewgame means both have been handled before the first position
// is sent.
void startEngine(ChildProcess& engine, int level) {
    engine.send("uci");
    ASSERT_FALSE(engine.waitFor("uciok").empty());
    engine.send("setoption name Level value " + std::to_string(level));
    engine.send("ucinewgame");
    engine.send("isready");
    ASSERT_FALSE(engine.waitFor("readyok").empty());
}

class UciGameTest : public ::testing::TestWithParam<int> {};

TEST_P(UciGameTest, PlaysAWholeGameWithoutAnIllegalMove) {
    const int level = GetParam();
    // The next level up, wrapping round: 0 meets 1, 1 meets 2, 2 meets 3 and 3 meets 0.
    const int opponentLevel = (level + 1) % 4;
    ChildProcess ours({CHESS_CLI, "uci"});
    ChildProcess opponent({CHESS_CLI, "uci"});
    ASSERT_TRUE(ours.started() && opponent.started());
    startEngine(ours, level);
    startEngine(opponent, opponentLevel);

    ktBoard board;
    board.promotionToAny = true;
    std::string position = "position startpos moves";
    // Levels 0 and 2 play White, 1 and 3 play Black.
    const bool oursIsWhite = level % 2 == 0;
    int plies = 0;
    std::string ending = "ply limit";
    // The cap bounds the test's length; a game that reaches 150 plies keeps the ending set above.
    for (; plies < 150; ++plies) {
        const bool white = board.whiteTurnToMove();
        const ktMoveList legal = board.findStrictLegalMoves(white);
        std::string reason;
        // With no legal move the side to move is either mated or stalemated, so a check decides
        // which, and the loser is whoever was to move.
        if (legal.empty()) {
            ending = !board.isChecked(white)  ? "stalemate"
                     : (white == oursIsWhite) ? "level mated"
                                              : "opponent mated";
            break;
        }
        // Asked only while legal moves remain, so this finds endings other than the one above and
        // takes their name from reason.
        if (board.isStalemate(reason)) {
            ending = reason;
            break;
        }
        const bool oursToMove = white == oursIsWhite;
        ChildProcess& mover = oursToMove ? ours : opponent;
        const int moverLevel = oursToMove ? level : opponentLevel;
        // The whole game is sent before each go, so neither process has to be told the other's
        // moves separately.
        mover.send(position);
        mover.send("go wtime 1000 btime 1000");
        std::vector<std::string> seen;
        const std::string best = mover.waitFor("bestmove", &seen);
        ASSERT_FALSE(best.empty()) << "level " << moverLevel << " gave no bestmove after " << position;
        // The move starts after the 9 characters of "bestmove " and runs to the next space. In
        // "bestmove e2e4 ponder e7e5" that space is at 13, giving 4 characters; without one,
        // substr stops at the line's end.
        const std::string text = best.substr(9, best.find(' ', 9) - 9);
        std::string error;
        // This both judges the move and advances the board, which must stay in step with the
        // position text.
        ASSERT_TRUE(rules::playCoordinateMoves(board, {text}, error))
            << "level " << moverLevel << " played " << text << " after " << position << ": " << error;
        bool infoSeen = false;
        for (const auto& l : seen) infoSeen = infoSeen || l.rfind("info depth", 0) == 0;
        EXPECT_TRUE(infoSeen) << position;
        position += " " + text;
    }
    RecordProperty("ending", ending);
    RecordProperty("plies", plies);
    std::cout << "level " << level << " against level " << opponentLevel << ": " << plies << " plies, "
              << ending << "\n";
}

INSTANTIATE_TEST_SUITE_P(Levels, UciGameTest, ::testing::Values(0, 1, 2, 3));

}  // namespace
