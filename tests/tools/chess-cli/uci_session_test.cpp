// chess-cli uci fed whole scripts followed by the end of input: every go answers exactly one bestmove,
// with a move the position allows, and the process ends by itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "rules/RulesFen.h"
#include "rules/ktCoordinateMoves.h"

namespace {

// Nine queens a side, crowded so that every queen can take one: a depth-1 search with its captures
// takes minutes, so its answer is the one that stop asked for.
const std::string kNineQueens = "k7/8/1Q1Q1Q2/2Qqqqq1/1Q2qQq1/1qqQqQQ1/8/7K w - - 0 1";

// A script for one process and what its output must show. The fields answerFen and answers bear on
// the bestmove lines, expected on the lines of any kind.
struct Case {
    const char* name;
    std::string script;
    std::optional<std::string> answerFen;  // every bestmove is legal here; none: every bestmove is 0000
    std::vector<std::string> expected;     // lines that must appear, in order, by prefix
    int answers = -1;                      // bestmove lines; -1: one per go
};

std::string times(int n, const std::string& text) {
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
}

// Written out as a FEN, though the scripts say startpos, because legalIn reads its position from a
// FEN.
const std::string kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const std::string kAfterE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";
const std::string kMiddle = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QK2R w KQ - 0 8";
// Only sets up the search: each script adds its own go, and then the stop, quit or end of input
// that cuts it short.
const std::string kLongSearch = "setoption name Level value 1\nposition fen " + kNineQueens + "\n";

// Cases with an empty expected list check only the number of answers and their legality. The quit
// case has to give its count: its script holds two go lines, but the second comes after quit, so
// one answer is due.
const Case kCases[] = {
    {"stop after stop", "position startpos\n" + times(3, "go infinite\nstop\n"), kStart, {}},
    {"stop after stop at every level",
     "position startpos moves e2e4\nsetoption name Level value 0\ngo infinite\nstop\n"
     "setoption name Level value 1\ngo infinite\nstop\nsetoption name Level value 2\ngo ponder\nponderhit\n"
     "setoption name Level value 3\ngo infinite\nstop\n",
     kAfterE4,
     {}},
    {"held answer given at the end of input", "position startpos\ngo infinite\n", kStart, {}},
    {"stop of a long search", kLongSearch + "go\nstop\n", kNineQueens, {}},
    {"stop of a long infinite search, then more",
     kLongSearch + "go infinite\nstop\ngo\nstop\n",
     kNineQueens,
     {}},
    // Nothing after quit is read.
    {"quit during a search", kLongSearch + "go\nquit\ngo\n", kNineQueens, {}, 1},
    {"end of input during a search", kLongSearch + "go\n", kNineQueens, {}},
    {"stop of a search started at level 0",
     "setoption name Level value 0\nposition startpos moves e2e4\ngo infinite\nstop\n",
     kAfterE4,
     {}},
    {"a refused position leaves none",
     "position startpos moves e2e4\nposition startpos moves e7e5q\nposition startpos x\n"
     "position startpos moves e2e4k\nposition fen 4k3/8/8/8/8/8/8/4K2k w - - 0 1\ngo\n"
     "position startpos moves e2e4\nposition startpos moves e2e5\ngo\n",
     std::nullopt,
     {"info string move 'e7e5q' is not legal", "info string unexpected 'x'", "info string move 'e2e4k'",
      "info string impossible position", "info string the last position was refused", "bestmove 0000",
      "info string move 'e2e5'", "info string the last position was refused", "bestmove 0000"}},
    {"unknown words before a command are skipped, option names read in any case",
     "joho isready\nxyzzy plugh uci\nsetoption NAME LEVEL VALUE 9\nsetoption Name level Value 0\n"
     "position fen 4k3/8/8/8/8/8/8/R3K3 w - - 0 1\ngo\n",
     "4k3/8/8/8/8/8/8/R3K3 w - - 0 1",
     {"readyok", "id name", "uciok", "info string Level must be", "info string level 0 plays only"}},
    {"impossible positions are not searched",
     "position fen 4k3/8/8/8/8/8/4R3/4K3 w - - 0 1\n"        // the side not to move is in check
     "position fen 8/8/8/3kK3/8/8/8/8 b - - 0 1\n"           // touching kings
     "position fen 4k3/8/8/8/8/P7/PPPPPPPP/4K3 w - - 0 1\n"  // nine pawns
     "position fen rnbqkbnr/pppppppp/8/8/8/N7/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n"  // seventeen pieces
     "position fen 4k3/8/8/8/8/8/PPPPPPPP/QQ2K3 w - - 0 1\n"                     // a promotion too many
     "position fen P3k3/8/8/8/8/8/8/4K3 w - - 0 1\n"                             // a pawn on the last rank
     "position fen 4k3/8/8/3pP3/8/8/8/4K3 w - c6 0 1\n"                          // no double step made c6
     "position fen 4k3/8/8/8/8/8/8/4K2K w - - 0 1\n"                             // two kings
     "go\n",
     std::nullopt, std::vector<std::string>(8, "info string impossible position")},
    {"malformed input is answered and ignored",
     "position\nposition fen\nposition fen 9/8/8/8/8/8/8/8 w - - 0 1\n"
     "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1\nposition startpos junk\n"
     "setoption name Level value x\nsetoption name Level value -1\nsetoption name Hash value 16\n"
     "\x01\x02 nonsense\n" +
         std::string(5000, 'x') +
         "\n"
         // Still playing afterwards, at a position with a promotion to choose: the move needs its letter.
         "setoption name Level value 2\nposition fen k7/4P3/8/8/8/8/8/4K3 w - - 0 1\ngo movetime 10\n",
     "k7/4P3/8/8/8/8/8/4K3 w - - 0 1",
     {"info string position needs", "info string cannot read the FEN", "info string cannot read the FEN",
      "info string cannot read the FEN", "info string unexpected 'junk'", "info string Level must be",
      "info string Level must be", "info string unknown option",
      "info string unknown command '?"
      "?'",
      "info string unknown command '" + std::string(40, 'x') + "...'"}},
};

// Counts "go" only at the start of a line, so the letters inside another word do not count. For
// "go infinite\nstop\ngo\n" it gives 2. Testing at == 0 first keeps the look at the previous
// character inside the string.
int countGo(const std::string& script) {
    int n = 0;
    for (std::size_t at = 0; (at = script.find("go", at)) != std::string::npos; at += 2)
        if (at == 0 || script[at - 1] == '\n') ++n;
    return n;
}

// Tries the move on a new board each time, so one answer cannot affect the check of the next. The
// FEN must be one that readFen accepts, since the board is used without a test.
bool legalIn(const std::string& fen, const std::string& move) {
    auto board = readFen(fen, false).board;
    board->promotionToAny = true;
    std::string error;
    return rules::playCoordinateMoves(*board, {move}, error);
}

// Feeds each script to a new process in one go, then checks the number of answers, the answers
// themselves and last the order of the other lines.
TEST(UciSessionTest, EveryGoAnswersOnceAndTheProcessEnds) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        uci_test::ChildProcess uci({CHESS_CLI, "uci"});
        ASSERT_TRUE(uci.started());
        // Nothing reads the child's output until finish, so scripts should stay small: a child
        // stuck on a full output pipe would stop reading its input.
        uci.send(c.script);
        uci_test::ChildProcess::Result result;
        // finish closes the input at once, often while a search is still running. The cases about
        // the end of input depend on this, and a process that does not end by itself fails here at
        // the hang guard.
        ASSERT_TRUE(uci.finish(result)) << "no end of output";
        EXPECT_EQ(result.status, 0);

        std::vector<std::string> bestmoves;
        for (const auto& l : result.lines)
            if (l.rfind("bestmove ", 0) == 0) bestmoves.push_back(l.substr(9));
        // A negative count in the case means one answer for each go in the script.
        EXPECT_EQ(static_cast<int>(bestmoves.size()), c.answers >= 0 ? c.answers : countGo(c.script));
        // The whole rest of the line is taken as the move, so anything printed after it would make
        // the check fail.
        for (const auto& m : bestmoves) {
            if (c.answerFen) {
                EXPECT_TRUE(legalIn(*c.answerFen, m)) << m;
            } else {
                EXPECT_EQ(m, "0000");
            }
        }
        // Other lines may stand between the expected ones. Stepping past each match means that
        // equal entries need separate lines: the eight impossible positions must bring eight
        // messages, not one found eight times.
        auto at = result.lines.begin();
        for (const auto& want : c.expected) {
            at = std::find_if(at, result.lines.end(),
                              [&](const std::string& l) { return l.rfind(want, 0) == 0; });
            ASSERT_NE(at, result.lines.end()) << "missing, in order: " << want;
            ++at;
        }
    }
}

// Searches that run to their end: each bestmove is awaited before the next command, so the end of input
// does not hurry them.
TEST(UciSessionTest, InfoLinesAndTheBoundsOfGo) {
    // The commands end without a newline, as send adds it. Where mate in one is on the board, all
    // four mating moves are allowed; the being mated case has h8g8 as its only legal move, and its
    // text " score mate -" accepts any distance.
    const struct {
        const char* name;
        std::string commands;
        std::string infoHas;  // in the info line before the bestmove
        std::vector<std::string> answers;  // one of these; empty: any legal move of the position
        std::string fen;
    } cases[] = {
        {"a found mate", "setoption name Level value 3\nposition fen 7k/5Q2/6K1/8/8/8/8/8 w - - 0 1\ngo",
         " score mate 1 ", {"f7g7", "f7f8", "f7e8", "f7h7"}, "7k/5Q2/6K1/8/8/8/8/8 w - - 0 1"},
        {"a mate Master found", "setoption name Level value 4\nposition fen 7k/5Q2/6K1/8/8/8/8/8 w - - 0 1\ngo",
         " score mate 1 ", {"f7g7", "f7f8", "f7e8", "f7h7"}, "7k/5Q2/6K1/8/8/8/8/8 w - - 0 1"},
        {"Master's searchmoves", "setoption name Level value 4\nposition startpos\ngo searchmoves h2h3",
         " pv h2h3", {"h2h3"}, kStart},
        {"being mated", "setoption name Level value 2\nposition fen 7k/8/6K1/8/8/8/8/5Q2 b - - 0 1\ngo depth 4",
         " score mate -", {"h8g8"}, "7k/8/6K1/8/8/8/8/5Q2 b - - 0 1"},
        {"the line searched", "setoption name Level value 3\nposition fen " + kMiddle + "\ngo", " pv ", {}, kMiddle},
        {"go depth", "setoption name Level value 1\nposition fen " + kMiddle + "\ngo depth 3", "info depth 3 score cp ",
         {}, kMiddle},
        {"go depth past the engine's", "setoption name Level value 1\nposition fen " + kMiddle + "\ngo depth 2 nodes 3000",
         " pv ", {}, kMiddle},
        {"searchmoves, book moves included", "setoption name Level value 3\nposition startpos\ngo searchmoves a2a3 h2h3",
         " pv ", {"a2a3", "h2h3"}, kStart},
        {"searchmoves at the easiest level", "setoption name Level value 0\nposition startpos\ngo searchmoves g2g3",
         " pv g2g3", {"g2g3"}, kStart},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uci_test::ChildProcess uci({CHESS_CLI, "uci"});
        ASSERT_TRUE(uci.started());
        uci.send(c.commands);
        std::vector<std::string> seen;
        // The input is still open here, so the search stops by its own limits and not because the
        // script ran out.
        const std::string best = uci.waitFor("bestmove", &seen);
        ASSERT_FALSE(best.empty());
        // waitFor stores the bestmove line too, as the last entry, so the info line before it is
        // the second from the end and two lines are the least that will do.
        ASSERT_GE(seen.size(), 2u);
        const std::string& infoLine = seen[seen.size() - 2];
        EXPECT_NE(infoLine.find(c.infoHas), std::string::npos) << infoLine;
        const std::string move = best.substr(9);
        // Legality is checked even where a list of answers follows; with an empty list it is the
        // only check on the move.
        EXPECT_TRUE(legalIn(c.fen, move)) << move;
        if (!c.answers.empty()) {
            EXPECT_NE(std::find(c.answers.begin(), c.answers.end(), move), c.answers.end()) << move;
        }
        // Tells the process that no more commands come. finish closes the input as well, but a
        // second closeInput does nothing.
        uci.closeInput();
        uci_test::ChildProcess::Result result;
        ASSERT_TRUE(uci.finish(result));
    }
}

// Asks for depth 10 together with 5000 nodes and reads the count the engine reports, which must
// not pass the node limit.
TEST(UciSessionTest, GoNodesBoundsTheSearch) {
    uci_test::ChildProcess uci({CHESS_CLI, "uci"});
    ASSERT_TRUE(uci.started());
    uci.send("setoption name Level value 3\nposition fen " + kMiddle + "\ngo depth 10 nodes 5000");
    std::vector<std::string> seen;
    // Awaiting the answer before closing the input keeps the end of input from cutting the search
    // short, which would hide a node limit that was ignored.
    ASSERT_FALSE(uci.waitFor("bestmove", &seen).empty());
    ASSERT_GE(seen.size(), 2u);
    const std::string& infoLine = seen[seen.size() - 2];
    // The spaces on both sides make this match the field's name as a whole word.
    const auto at = infoLine.find(" nodes ");
    ASSERT_NE(at, std::string::npos) << infoLine;
    // The number starts 7 characters on, after " nodes ", and stoull stops at the first character
    // that is not a digit, so fields after it do no harm.
    EXPECT_LE(std::stoull(infoLine.substr(at + 7)), 5000u) << infoLine;
    uci.closeInput();
    uci_test::ChildProcess::Result result;
    ASSERT_TRUE(uci.finish(result));
}

}  // namespace
