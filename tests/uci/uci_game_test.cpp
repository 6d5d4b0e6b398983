// Whole games of chess-cli uci against stockfish at every level: every move of ours must be one of the
// rules board's strict legal moves. Stockfish is kept to the same list with searchmoves, so that both
// sides play the game's own rules.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "rules/SquareNames.h"
#include "rules/ktBoard.h"

namespace {

// A child process spoken to line by line over two pipes.
class UciProcess {
  public:
    // Runs argv[0] as a child with its stdin and stdout joined to two pipes. A failed pipe call
    // leaves _pid at -1, so started() is false and the destructor does nothing. argv[0] must be a
    // path, because execv does not search PATH.
    explicit UciProcess(const std::vector<std::string>& argv) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        _pid = fork();
        if (_pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            // execv wants a null-terminated array of char pointers. The pointers refer to the
            // strings in argv, which stay alive because the constructor has not returned.
            std::vector<char*> args;
            for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            // Reached only when execv fails. _exit ends the child without running the exit
            // handlers or flushing the stdio buffers it inherited from the test program. The
            // parent still sees started() as true, and the failure shows up as an empty waitFor.
            _exit(127);
        }
        close(in[0]);
        // While the parent held this write end, read on _from could never report end of output
        // after the child's exit.
        close(out[1]);
        _to = in[1];
        _from = out[0];
    }
    ~UciProcess() {
        if (_pid <= 0) return;
        // Asks for a normal exit first, then polls up to 200 times at 10 ms, about 2 seconds,
        // before the process is killed.
        send("quit");
        close(_to);
        int status = 0;
        for (int i = 0; i < 200 && waitpid(_pid, &status, WNOHANG) == 0; ++i) usleep(10000);
        // Returns 0 only while the child is still running. If the loop has already collected it,
        // waitpid gives -1 here and the kill is skipped, so no signal goes to a pid that is no
        // longer ours.
        if (waitpid(_pid, &status, WNOHANG) == 0) {
            kill(_pid, SIGKILL);
            waitpid(_pid, &status, 0);
        }
        close(_from);
    }

    bool started() const { return _pid > 0; }

    void send(const std::string& line) {
        const std::string l = line + "\n";
        if (write(_to, l.data(), l.size()) < 0) return;
    }

    // The first line starting with prefix; empty after a timeout or end of output. Lines read on the
    // way go to seen.
    std::string waitFor(const std::string& prefix, std::vector<std::string>* seen = nullptr,
                        std::chrono::seconds timeout = std::chrono::seconds(30)) {
        // The steady clock keeps the deadline unaffected by changes of the system time.
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            // Buffered lines are used up before more is read, since one read can bring several
            // lines or half a line. What follows the matching line stays in _buffer for the next
            // call, as does an unfinished line.
            const auto nl = _buffer.find('\n');
            if (nl != std::string::npos) {
                std::string line = _buffer.substr(0, nl);
                _buffer.erase(0, nl + 1);
                // Pushed before the prefix test, so the matching line is itself the last entry of
                // seen.
                if (seen) seen->push_back(line);
                if (line.rfind(prefix, 0) == 0) return line;
                continue;
            }
            pollfd p{_from, POLLIN, 0};
            // Waiting at most 100 ms at a time lets the loop look at the deadline again when the
            // child stays silent.
            if (poll(&p, 1, 100) <= 0) continue;
            char chunk[4096];
            const ssize_t n = read(_from, chunk, sizeof chunk);
            if (n <= 0) return {};
            _buffer.append(chunk, static_cast<std::size_t>(n));
        }
        return {};
    }

  private:
    pid_t _pid = -1;
    int _to = -1;
    int _from = -1;
    std::string _buffer;
};

std::string textOf(const ktSimpleMove& m) {
    std::string t = rules::kSharedSquareNames[m.from] + rules::kSharedSquareNames[m.to];
    // The sign of promotionTo is dropped, so 5 and -5 both give 'q': a move from e7 to e8 becomes
    // "e7e8q". A value without a letter here leaves the four-character text.
    switch (std::abs(m.promotionTo)) {
        case 2:
            return t + 'r';
        case 3:
            return t + 'n';
        case 4:
            return t + 'b';
        case 5:
            return t + 'q';
        default:
            return t;
    }
}

class UciGameTest : public ::testing::TestWithParam<int> {};

// The rules board is the referee: it lists the legal moves, the side to move answers with text,
// and the matching record is played on the board and appended to the position command. Mate, a
// draw, the ply limit and a stockfish answer outside the list all end the game without failing the
// test.
TEST_P(UciGameTest, PlaysAWholeGameWithoutAnIllegalMove) {
    if (access(STOCKFISH, X_OK) != 0) GTEST_SKIP() << "stockfish is not installed";
    const int level = GetParam();
    UciProcess ours({CHESS_CLI, "uci"});
    UciProcess stockfish({STOCKFISH});
    ASSERT_TRUE(ours.started() && stockfish.started());

    ours.send("uci");
    ASSERT_FALSE(ours.waitFor("uciok").empty());
    ours.send("setoption name Level value " + std::to_string(level));
    ours.send("ucinewgame");
    ours.send("isready");
    ASSERT_FALSE(ours.waitFor("readyok").empty());
    stockfish.send("uci");
    ASSERT_FALSE(stockfish.waitFor("uciok").empty());
    stockfish.send("setoption name Skill Level value 0");
    stockfish.send("isready");
    ASSERT_FALSE(stockfish.waitFor("readyok").empty());

    ktBoard board;
    board.promotionToAny = true;
    std::string position = "position startpos moves";
    // Levels 0 and 2 play White, levels 1 and 3 play Black.
    const bool oursIsWhite = level % 2 == 0;
    int plies = 0;
    std::string ending = "ply limit";
    for (; plies < 150; ++plies) {
        const bool white = board.whiteTurnToMove();
        const ktMoveList legal = board.findStrictLegalMoves(white);
        std::string reason;
        // An empty list means the game is over: mate if the side to move is in check, else
        // stalemate. It is tested before isStalemate, so that call only sees positions that still
        // have a move.
        if (legal.empty()) {
            ending = !board.isChecked(white)  ? "stalemate"
                     : (white == oursIsWhite) ? "chess-cli mated"
                                              : "stockfish mated";
            break;
        }
        if (board.isStalemate(reason)) {
            ending = reason;
            break;
        }
        const bool oursToMove = white == oursIsWhite;
        UciProcess& mover = oursToMove ? ours : stockfish;
        // The whole game is sent each time, as in "position startpos moves e2e4 e7e5", so an
        // engine needs no memory of the moves made while the other side was thinking.
        mover.send(position);
        if (oursToMove) {
            mover.send("go wtime 1000 btime 1000");
        } else {
            // searchmoves goes last because the move list runs to the end of the line.
            std::string go = "go depth 1 searchmoves";
            for (const auto& m : legal) go += " " + textOf(*m);
            mover.send(go);
        }
        std::vector<std::string> seen;
        const std::string best = mover.waitFor("bestmove", &seen);
        ASSERT_FALSE(best.empty()) << (oursToMove ? "chess-cli" : "stockfish") << " gave no bestmove after "
                                   << position;
        // The move starts at index 9, after "bestmove ". In "bestmove e2e4 ponder e7e5" the next
        // space is at 13, so 4 characters are taken. Without a ponder move find gives npos, and
        // substr stops at the end of the line.
        const std::string text = best.substr(9, best.find(' ', 9) - 9);
        ktMovePtr played;
        for (const auto& m : legal)
            if (textOf(*m) == text) played = m;
        if (oursToMove) {
            ASSERT_TRUE(played) << "level " << level << " played " << text << " after " << position;
            bool infoSeen = false;
            // Our engine must print at least one "info depth" line on the way to its bestmove.
            // seen is new for each ply, so earlier output cannot satisfy this.
            for (const auto& l : seen) infoSeen = infoSeen || l.rfind("info depth", 0) == 0;
            EXPECT_TRUE(infoSeen) << position;
        } else if (!played) {
            ending = "stockfish found no move in the rules board's list";
            break;
        }
        // played comes from the list generated for this very position. The board and the position
        // text must advance together, or the next legal list would belong to another position than
        // the engines are given.
        board.move(played);
        position += " " + text;
    }
    RecordProperty("ending", ending);
    RecordProperty("plies", plies);
    std::cout << "level " << level << ": " << plies << " plies, " << ending << "\n";
}

INSTANTIATE_TEST_SUITE_P(Levels, UciGameTest, ::testing::Values(0, 1, 2, 3));

// Each bad line must bring its "info string" answer and leave the process able to reply to
// isready. Some cases are well formed but illegal: in "moves e2e4 e2e4" the second move falls to
// Black.
TEST(UciInputTest, MalformedInputIsAnsweredAndIgnored) {
    UciProcess ours({CHESS_CLI, "uci"});
    ASSERT_TRUE(ours.started());
    const struct {
        std::string line;
        const char* answer;  // a line starting with this follows
    } cases[] = {
        {"go", "info string no position"},
        {"position", "info string position needs"},
        {"position fen", "info string cannot read the FEN"},
        {"position fen 8/8/8/8/8/8/8/8 w - - 0 1", "info string cannot read the FEN"},
        {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1", "info string cannot read"},
        {"position startpos moves e2e4 e2e4", "info string move 'e2e4' is not legal"},
        {"position startpos moves e7e8q", "info string move 'e7e8q' is not legal"},
        {"position startpos junk", "info string unexpected 'junk'"},
        {"setoption name Level value x", "info string Level must be"},
        {"setoption name Level value -1", "info string Level must be"},
        {"setoption name Hash value 16", "info string unknown option"},
        {"\x01\x02 nonsense", "info string unknown command"},
        {std::string(5000, 'x'), "info string unknown command"},
    };
    for (const auto& c : cases) {
        ours.send(c.line);
        // readyok marks the end of the answer: whatever was printed for the bad line has to come
        // before it, so no case has to wait for a timeout.
        ours.send("isready");
        std::vector<std::string> seen;
        ASSERT_FALSE(ours.waitFor("readyok", &seen).empty()) << c.line;
        bool answered = false;
        for (const auto& l : seen) answered = answered || l.rfind(c.answer, 0) == 0;
        EXPECT_TRUE(answered) << c.line;
    }
    // go infinite keeps its answer until stop.
    ours.send("position startpos moves e2e4");
    ours.send("go infinite");
    // Gives the search 200 ms in which a bestmove sent too early would show up ahead of readyok.
    usleep(200000);
    ours.send("isready");
    std::vector<std::string> seen;
    ASSERT_FALSE(ours.waitFor("readyok", &seen).empty());
    // rfind with position 0 returns 0 exactly when the line starts with "bestmove".
    for (const auto& l : seen) EXPECT_NE(l.rfind("bestmove", 0), 0u) << l;
    ours.send("stop");
    EXPECT_FALSE(ours.waitFor("bestmove").empty());

    // Still playing afterwards, at a FEN position with a promotion to choose.
    ours.send("setoption name Level value 2");
    ours.send("position fen k7/4P3/8/8/8/8/8/4K3 w - - 0 1");
    ours.send("go movetime 10");
    // Compares the whole line, so the promotion letter has to be there and nothing may follow it.
    EXPECT_EQ(ours.waitFor("bestmove"), "bestmove e7e8q");
}

}  // namespace
