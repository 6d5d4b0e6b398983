// The engine commands of chess-cli refuse texts that are not FEN, positions no game reaches and depths
// the engines cannot search, with a message and exit status 2; the limits themselves stay usable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChildProcess.h"

namespace {

// One run of the program: its arguments without the program's own name, the exit status and what
// stderr must hold.
struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;  // part of stderr; empty: stderr is empty
};

// Several rows come in pairs that differ in one detail, to pin down where a check starts. With
// black's pawn on d5 and white's on e5, the square d6 is accepted with White to move, as d7-d5 can
// just have been played, but refused with Black to move. Nine queens a side pass because all eight
// pawns are gone, while two queens beside eight pawns do not.
const Case kCases[] = {
    // Not FEN.
    {{"perft", "--mailbox", "1", "--fen", "xyz/!!/8 w - - 0 1"}, 2, "cannot read the FEN"},
    {{"meval", "--fen", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0"}, 2, "six fields"},
    {{"search", "--depth", "1", "--fen", "rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
     2,
     "cannot read the FEN"},
    {{"meval", "--fen", "4k3/8/8/8/8/8/8/4K3 w - - 0 1 x"}, 2, "cannot read the FEN"},
    {{"meval", "--fen", "4k3/8/8/8/8/8/8/4K3  w - - 0 1"}, 2, "single spaces"},
    {{"meval", "--fen", "4k3/8/8/8/8/8/8/4K3 w KX - 0 1"}, 2, "castling"},
    {{"meval", "--fen", "4k3/8/8/8/8/8/8/4K3 w - - -1 1"}, 2, "half-move"},
    // Positions that no game reaches.
    {{"perft", "--mailbox", "1", "--fen", "K7/8/8/8/8/8/8/K6k w - - 0 1"}, 2, "White has 2 kings"},
    {{"perft", "--mailbox", "1", "--fen", "4k3/8/8/3pP3/8/8/8/4K3 w - c6 0 1"}, 2, "en passant square c6"},
    {{"perft", "--mailbox", "1", "--fen", "4k3/8/8/3pP3/8/8/8/4K3 b - d6 0 1"}, 2, "en passant square d6"},
    {{"search", "--depth", "1", "--fen", "4k3/8/8/8/8/8/4R3/4K3 w - - 0 1"}, 2, "Black is in check"},
    {{"meval", "--fen", "8/8/8/3kK3/8/8/8/8 w - - 0 1"}, 2, "touching"},
    {{"meval", "--fen", "4k3/8/8/8/8/P7/PPPPPPPP/4K3 w - - 0 1"}, 2, "9 pawns"},
    {{"meval", "--fen", "rnbqkbnr/pppppppp/8/8/8/N7/PPPPPPPP/RNBQKBNR w KQkq - 0 1"}, 2, "17 pieces"},
    {{"meval", "--fen", "4k3/8/8/8/8/8/PPPPPPPP/QQ2K3 w - - 0 1"}, 2, "promoted"},
    {{"meval", "--fen", "4k3/8/8/8/8/8/PPPPPPPP/B1B1K3 w - - 0 1"}, 2, "promoted"},
    {{"meval", "--fen", "4k3/8/8/8/8/8/8/p3K3 b - - 0 1"}, 2, "first or last rank"},
    // Depths.
    {{"search", "--depth", "11"}, 2, "deeper than the engine searches"},
    {{"perft", "--mailbox", "32"}, 2, "at most 31"},
    {{"perft", "--rules", "32"}, 2, "at most 31"},
    // What stays valid: depth 0, the depths in use, positions at the edge of the checks.
    {{"search", "--depth", "0"}, 0, ""},
    {{"search", "--depth", "7", "--fen", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1"}, 0, ""},
    {{"perft", "--mailbox", "6", "--fen", "k7/8/8/8/8/8/8/K7 w - - 0 1"}, 0, ""},
    {{"perft", "--rules", "0"}, 0, ""},
    {{"perft", "--mailbox", "1", "--fen", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1"}, 0, ""},
    {{"meval", "--fen", "4k3/8/8/8/8/8/4R3/4K3 b - - 0 1"}, 0, ""},
    {{"meval", "--fen", "kqqqqqqq/qq6/8/8/8/8/QQ6/KQQQQQQQ w - - 0 1"}, 0, ""},
    {{"meval", "--fen", "4k3/8/8/8/8/8/PPPPPPP1/B2BK3 w - - 0 1"}, 0, ""},
};

// Each row gets a process of its own, and the trace names its arguments when a check fails.
TEST(CliRefusalTest, BadPositionsAndDepthsAreRefused) {
    for (const Case& c : kCases) {
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        // The program comes first because ChildProcess hands argv[0] to execv, which takes it as a
        // path and does not search PATH.
        std::vector<std::string> argv = {CHESS_CLI};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        uci_test::ChildProcess cli(argv);
        ASSERT_TRUE(cli.started());
        uci_test::ChildProcess::Result result;
        // finish closes the child's input and reads both streams to their end, so a command
        // waiting for input sees none. It gives false only past the hang guard.
        ASSERT_TRUE(cli.finish(result));
        // A program that could not be executed shows up here as 127, and one killed by a signal as
        // -1.
        EXPECT_EQ(result.status, c.status);
        // An accepted row must print something on stdout and leave stderr empty.
        if (c.message.empty()) {
            EXPECT_EQ(result.errors, "");
            EXPECT_FALSE(result.lines.empty());
        } else {
            // A refusal must leave stdout empty, so that no partial result comes before the
            // message.
            EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
            EXPECT_TRUE(result.lines.empty());
        }
    }
}

}  // namespace
