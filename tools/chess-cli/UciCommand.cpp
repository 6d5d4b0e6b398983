// `chess-cli uci`: every computer level as a UCI engine. Input lines are read on a thread of their own
// and posted to the main thread, where the engines' answers arrive too, so all state lives on one thread.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <deque>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

#include "CliSupport.h"
#include "Commands.h"
#include "ai/agent/AIAgent.h"
#include "ai/kt_engine/ktEngine.h"
#include "platform/base/MainThread.h"
#include "rules/RulesFen.h"
#include "rules/ktCoordinateMoves.h"

namespace cli {
namespace {

constexpr int kDefaultLevel = 3;
constexpr int kTopLevel = 4;  // Master
constexpr std::uint64_t kMaxDepth = 10;

void send(const std::string& line) {
    std::cout << line << std::endl;
}
void info(const std::string& text) {
    send("info string " + text);
}

std::vector<std::string> tokens(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

// Input echoed in an info string, cut to a short prefix and kept printable: a GUI's log need not get a
// pasted page back.
std::string echo(const std::string& text) {
    constexpr std::size_t kLimit = 40;
    std::string out;
    for (const char c : text.substr(0, kLimit)) out += c >= 32 && c < 127 ? c : '?';
    if (text.size() > kLimit) out += "...";
    return out;
}

bool isSearchCommand(const std::string& c) {
    return c == "stop" || c == "ponderhit" || c == "quit";
}

bool isCommand(const std::string& c) {
    static const char* const kCommands[] = {"uci",      "debug", "isready", "setoption", "register", "ucinewgame",
                                            "position", "go",    "stop",    "ponderhit", "quit"};
    return std::any_of(std::begin(kCommands), std::end(kCommands), [&](const char* k) { return c == k; });
}

std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The words of go that take a value, and the ones that stand alone; searchmoves takes moves up to the
// next of them.
bool isGoWord(const std::string& w) {
    static const char* const kWords[] = {"searchmoves", "ponder", "wtime", "btime", "winc",    "binc",
                                         "movestogo",   "depth",  "nodes", "mate",  "movetime", "infinite"};
    return std::any_of(std::begin(kWords), std::end(kWords), [&](const char* k) { return w == k; });
}

// Commands run in the order they arrive. While a search runs, the commands that change the game wait
// for its bestmove, as a GUI waiting for bestmove expects; isready is answered at once, and stop,
// ponderhit and quit act on the running search, unless a later go comes before them: then they belong
// to that go and wait in line.
class UciSession {
  public:
    bool done() const { return _quit; }

    void receive(const std::string& line) {
        auto t = tokens(line);
        if (t.empty()) return;
        // An unknown word before a command is skipped ("joho isready" is isready); a line without any
        // command is answered as unknown.
        const auto known = std::find_if(t.begin(), t.end(), isCommand);
        if (known != t.end()) t.erase(t.begin(), known);
        if (t[0] == "isready") {
            send("readyok");
            return;
        }
        // From quit (or the end of input) on, every search answers at once: the process is to end.
        if (t[0] == "quit") _ending = true;
        _pending.push_back(std::move(t));
        pump();
    }

    // A search that ended without a move (it should not happen: the agent always finds one while the
    // side has a legal move) still owes the GUI its bestmove.
    bool searchEndedSilently() const {
        return _searching && _heldAnswer.empty() && !_searchAgent->isSolving();
    }
    void finishSilentSearch() {
        if (!searchEndedSilently()) return;
        _heldAnswer = {"bestmove 0000"};
        flushHeldAnswer();
    }

  private:
    void pump() {
        // An answer given while pumping (a stop answered on the spot) pumps again; the loop here sees it.
        if (_pumping) return;
        _pumping = true;
        while (!_quit) {
            if (_searching) {
                if (!actOnSearch()) break;
                continue;
            }
            if (_pending.empty()) break;
            const std::vector<std::string> t = std::move(_pending.front());
            _pending.pop_front();
            run(t);
        }
        _pumping = false;
    }

    // Applies the stop, ponderhit or quit that belong to the running search; true when it has answered.
    bool actOnSearch() {
        if (_ending) stop();
        for (auto it = _pending.begin(); _searching && it != _pending.end() && (*it)[0] != "go";) {
            const std::string c = (*it)[0];
            if (!isSearchCommand(c)) {
                ++it;
                continue;
            }
            // quit stays in line: it ends the process once the search has answered.
            if (c == "quit") {
                stop();
                break;
            }
            it = _pending.erase(it);
            if (c == "stop") {
                stop();
            } else {
                release();
            }
        }
        return !_searching;
    }

    // go infinite and go ponder keep their answer until stop or ponderhit.
    void release() {
        _holdAnswer = false;
        if (!_heldAnswer.empty()) flushHeldAnswer();
    }

    void stop() {
        release();
        hurry();
    }

    void run(const std::vector<std::string>& t) {
        const std::string& c = t[0];
        if (c == "uci") {
            send("id name chess-cli");
            send("id author the chess project");
            send("option name Level type spin default " + std::to_string(kDefaultLevel) + " min 0 max " +
                 std::to_string(kTopLevel));
            send("uciok");
        } else if (c == "ucinewgame") {
            _board.reset();
            _positionRefused = false;
        } else if (c == "setoption") {
            setOption(t);
        } else if (c == "position") {
            position(t);
        } else if (c == "go") {
            go(t);
        } else if (c == "stop" || c == "ponderhit") {
            // Nothing runs: the search has answered already.
        } else if (c == "quit") {
            _quit = true;
        } else if (c == "debug" || c == "register") {
            // Nothing to do for these.
        } else {
            info("unknown command '" + echo(c) + "' ignored");
        }
    }

    void setOption(const std::vector<std::string>& t) {
        // setoption name <id> [value <x>]
        std::string name, value;
        std::size_t i = 1;
        // Option names are matched without regard to case, as the protocol asks.
        if (i < t.size() && lowered(t[i]) == "name") ++i;
        for (; i < t.size() && lowered(t[i]) != "value"; ++i) name += (name.empty() ? "" : " ") + t[i];
        if (i < t.size() && lowered(t[i]) == "value") ++i;
        for (; i < t.size(); ++i) value += (value.empty() ? "" : " ") + t[i];
        if (lowered(name) != "level") {
            info("unknown option '" + echo(name) + "' ignored");
            return;
        }
        const auto level = parseCount(value);
        if (!level || *level > kTopLevel) {
            info("Level must be 0 to " + std::to_string(kTopLevel) + ", not '" + echo(value) + "'");
            return;
        }
        _level = *level;
    }

    // A refused position leaves none: a go then answers 0000 rather than a move of an earlier position.
    void position(const std::vector<std::string>& t) {
        _board.reset();
        _positionRefused = true;
        std::size_t i = 1;
        std::unique_ptr<ktBoard> board;
        bool fromFen = false;
        std::string startFen;
        if (i < t.size() && t[i] == "startpos") {
            board = std::make_unique<ktBoard>();
            ++i;
        } else if (i < t.size() && t[i] == "fen") {
            std::string fen;
            for (++i; i < t.size() && t[i] != "moves"; ++i) fen += (fen.empty() ? "" : " ") + t[i];
            FenReading read = readFen(fen, false);
            if (!read.board) {
                info((read.problem.malformed ? "cannot read the FEN '" : "impossible position '") +
                     echo(fen) + "': " + read.problem.reason + "; no position set");
                return;
            }
            board = std::move(read.board);
            startFen = fen;
            fromFen = true;
        } else {
            info("position needs startpos or fen; no position set");
            return;
        }
        // Underpromotions must be playable both ways.
        board->promotionToAny = true;
        if (i < t.size() && t[i] != "moves") {
            info("unexpected '" + echo(t[i]) + "' in position; no position set");
            return;
        }
        for (++i; i < t.size(); ++i) {
            // The tools' own reading: a promotion letter only where a pawn reaches the last rank.
            std::string error;
            if (!rules::playCoordinateMoves(*board, {t[i]}, error)) {
                info("move '" + echo(t[i]) + "' is not legal here; no position set");
                return;
            }
        }
        _board = std::move(board);
        _fromFen = fromFen;
        _startFen = fromFen ? startFen : std::string();
        _positionRefused = false;
    }

    AIAgent& agentFor(int level) {
        auto& slot = _agents[level];
        if (!slot) slot = std::make_unique<AIAgent>(level);
        return *slot;
    }

    void flushHeldAnswer() {
        for (const auto& l : _heldAnswer) send(l);
        _heldAnswer.clear();
        _searching = false;
        pump();
    }

    // Asks the running search for its answer now (once per search).
    void hurry() {
        if (!_searching || !_heldAnswer.empty() || _hurried) return;
        _hurried = true;
        if (_searchAgent->HurrySolving()) return;
        // The easiest level keeps no partial answer.
        const ktMoveList legal = _searchBoard->findStrictLegalMoves(_searchBoard->whiteTurnToMove());
        _heldAnswer = {"info string search stopped; playing the first legal move",
                       "bestmove " + moveText(*legal.front())};
        if (!_holdAnswer) flushHeldAnswer();
    }

    // The bounds of a go. Numbers that do not read are skipped with an info string.
    agent::Limits limitsOf(const std::vector<std::string>& t, bool white) {
        agent::Limits limits;
        std::optional<std::uint64_t> ownTime, ownInc, movesToGo;
        for (std::size_t i = 1; i < t.size(); ++i) {
            const std::string& w = t[i];
            if (w == "searchmoves") {
                for (; i + 1 < t.size() && !isGoWord(t[i + 1]); ++i) limits.searchMoves.push_back(lowered(t[i + 1]));
                continue;
            }
            if (w != "depth" && w != "nodes" && w != "movetime" && w != "wtime" && w != "btime" && w != "winc" &&
                w != "binc" && w != "movestogo" && w != "mate")
                continue;
            if (i + 1 >= t.size()) break;
            const auto count = parseCount(t[++i]);
            if (!count) {
                info("go " + w + " needs a count, not '" + echo(t[i]) + "'");
                continue;
            }
            const auto n = std::optional<std::uint64_t>(static_cast<std::uint64_t>(*count));
            if (w == "depth") {
                limits.depth = static_cast<int>(std::clamp<std::uint64_t>(*n, 1, kMaxDepth));
            } else if (w == "nodes") {
                limits.nodes = std::max<std::uint64_t>(*n, 1);
            } else if (w == "movetime") {
                limits.time = std::chrono::milliseconds(*n);
            } else if (w == (white ? "wtime" : "btime")) {
                ownTime = *n;
            } else if (w == (white ? "winc" : "binc")) {
                ownInc = *n;
            } else if (w == "movestogo") {
                movesToGo = *n;
            }
        }
        if (ownTime && !limits.time) {
            // A share of the clock: the moves still to go (or 30), plus most of the increment, never more
            // than half of what is left.
            const std::uint64_t share = *ownTime / (movesToGo && *movesToGo > 0 ? *movesToGo : 30) +
                                        ownInc.value_or(0) * 3 / 4;
            limits.time = std::chrono::milliseconds(std::min(share, *ownTime / 2));
        }
        return limits;
    }

    void go(const std::vector<std::string>& t) {
        _holdAnswer = std::find(t.begin(), t.end(), "infinite") != t.end() ||
                      std::find(t.begin(), t.end(), "ponder") != t.end();
        if (!_board) {
            info(_positionRefused ? "the last position was refused; no position set" : "no position set");
            send("bestmove 0000");
            return;
        }
        if (_board->findStrictLegalMoves(_board->whiteTurnToMove()).empty()) {
            info("no legal move in this position");
            send("bestmove 0000");
            return;
        }
        int level = _level;
        if (level == 0 && _fromFen) {
            info("level 0 plays only positions reached from the start; answering at level 1");
            level = 1;
        }
        _searchBoard = _board->duplicate();
        _searchBoard->promotionToAny = _board->promotionToAny;
        _searchAgent = &agentFor(level);
        _searching = true;
        _hurried = false;
        AIAgent* agent = _searchAgent;
        agent->setHistory(_startFen, _board->moves);
        _searchAgent->Solve(
            *_searchBoard,
            [this, agent](const ktMovePtr& m) {
                if (!_searching || !_heldAnswer.empty()) return;
                _heldAnswer = {report(agent->lastReport(), *m), "bestmove " + moveText(*m)};
                if (!_holdAnswer) flushHeldAnswer();
            },
            limitsOf(t, _searchBoard->whiteTurnToMove()));
    }

    static std::string report(const agent::Report& r, const ktSimpleMove& m) {
        const std::string pv = " pv " + (r.pv.empty() ? moveText(m) : join(r.pv));
        if (r.book) return "info depth 0 nodes 0" + pv + " string book move";
        const std::string score = r.mate ? "mate " + std::to_string(*r.mate) : "cp " + std::to_string(r.score);
        return "info depth " + std::to_string(r.depth) + " score " + score + " nodes " + std::to_string(r.nodes) + pv;
    }

    static std::string join(const std::vector<std::string>& words) {
        std::string out;
        for (const auto& w : words) out += (out.empty() ? "" : " ") + w;
        return out;
    }

    int _level = kDefaultLevel;
    std::unique_ptr<ktBoard> _board;
    bool _fromFen = false;
    std::string _startFen;  // of the position's FEN; empty from the start position
    bool _positionRefused = false;
    std::map<int, std::unique_ptr<AIAgent>> _agents;
    bool _searching = false;
    bool _hurried = false;
    AIAgent* _searchAgent = nullptr;
    std::unique_ptr<ktBoard> _searchBoard;
    std::deque<std::vector<std::string>> _pending;
    bool _pumping = false;
    bool _ending = false;
    bool _quit = false;
    bool _holdAnswer = false;
    std::vector<std::string> _heldAnswer;
};

int runUci(const Args& args) {
    if (!args.empty()) return fail("uci takes no arguments");
    ktEngine::standardOutput = nullptr;
    UciSession session;
    std::thread reader([&session] {
        std::string line;
        bool quitSeen = false;
        while (!quitSeen && std::getline(std::cin, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const auto t = tokens(line);
            quitSeen = !t.empty() && t[0] == "quit";
            platform::MainThread::post([&session, line] { session.receive(line); });
        }
        // The end of input is a quit: the running search answers with what it has, then the process ends.
        if (!quitSeen) platform::MainThread::post([&session] { session.receive("quit"); });
    });
    while (!session.done()) {
        platform::MainThread::drainUntil([&] { return session.done() || session.searchEndedSilently(); },
                                         std::chrono::seconds(1));
        session.finishSilentSearch();
    }
    reader.join();
    return 0;
}

const CommandRegistrar uci{
    {"uci", "a UCI engine playing at the computer levels",
     "usage: chess-cli uci\n"
     "Speaks UCI on stdin/stdout: uci, isready, ucinewgame, setoption name Level value 0..4 (default 3;\n"
     "4 is Master), position startpos [moves ...], position fen FEN [moves ...], go [depth N] [nodes N]\n"
     "[movetime MS] [wtime MS btime MS winc MS binc MS movestogo N] [searchmoves MOVE...] [infinite|ponder],\n"
     "stop, quit. Without limits a level searches as it does in the game. Level 0 plays positions reached\n"
     "from the start only; for a FEN position it answers at level 1. Malformed input is answered with an\n"
     "'info string' and otherwise ignored; after a refused position, go answers bestmove 0000.\n",
     runUci}};

}  // namespace
}  // namespace cli
