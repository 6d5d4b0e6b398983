// `chess-cli uci`: every computer level as a UCI engine. Input lines are read on a thread of their own
// and posted to the main thread, where the engines' answers arrive too, so all state lives on one thread.
#include <algorithm>
#include <chrono>
#include <deque>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

#include "CliSupport.h"
#include "Commands.h"
#include "ai/agent/AIAgent.h"
#include "ai/agent/FenCheck.h"
#include "ai/agent/RulesFen.h"
#include "ai/kt_engine/ktEngine.h"
#include "platform/base/MainThread.h"
#include "rules/ktCoordinateMoves.h"

namespace cli {
namespace {

constexpr int kDefaultLevel = 3;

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
            send("option name Level type spin default " + std::to_string(kDefaultLevel) + " min 0 max 3");
            send("uciok");
        } else if (c == "ucinewgame") {
            _board.reset();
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
        if (i < t.size() && t[i] == "name") ++i;
        for (; i < t.size() && t[i] != "value"; ++i) name += (name.empty() ? "" : " ") + t[i];
        if (i < t.size() && t[i] == "value") ++i;
        for (; i < t.size(); ++i) value += (value.empty() ? "" : " ") + t[i];
        if (name != "Level" && name != "level") {
            info("unknown option '" + echo(name) + "' ignored");
            return;
        }
        const auto level = parseCount(value);
        if (!level || *level > 3) {
            info("Level must be 0, 1, 2 or 3, not '" + echo(value) + "'");
            return;
        }
        _level = *level;
    }

    // A refused position leaves the previous one in force.
    void position(const std::vector<std::string>& t) {
        std::size_t i = 1;
        std::unique_ptr<ktBoard> board;
        bool fromFen = false;
        if (i < t.size() && t[i] == "startpos") {
            board = std::make_unique<ktBoard>();
            ++i;
        } else if (i < t.size() && t[i] == "fen") {
            std::string fen;
            for (++i; i < t.size() && t[i] != "moves"; ++i) fen += (fen.empty() ? "" : " ") + t[i];
            if (const auto problem = checkFen(fen, false)) {
                info((problem->malformed ? "cannot read the FEN '" : "impossible position '") + echo(fen) +
                     "': " + problem->reason + "; no position set");
                return;
            }
            board = rulesBoardFromFEN(fen);
            if (!board) {
                info("cannot read the FEN '" + echo(fen) + "'; no position set");
                return;
            }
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

    void go(const std::vector<std::string>& t) {
        _holdAnswer = std::find(t.begin(), t.end(), "infinite") != t.end() ||
                      std::find(t.begin(), t.end(), "ponder") != t.end();
        if (!_board) {
            info("no position set");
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
        const bool white = _searchBoard->whiteTurnToMove();
        _searchAgent->Solve(*_searchBoard, [this, agent, white](const ktMovePtr& m) {
            if (!_searching || !_heldAnswer.empty()) return;
            _heldAnswer = {report(*agent, white, *m), "bestmove " + moveText(*m)};
            if (!_holdAnswer) flushHeldAnswer();
        });
    }

    static std::string report(const AIAgent& agent, bool white, const ktSimpleMove& m) {
        if (agent._aiAdvance) {
            const PelkorManager& p = *agent._aiAdvance;
            if (p.lastNodes == 0) return "info depth 0 nodes 0 string book move";
            return "info depth " + std::to_string(p.depth) + " score cp " + std::to_string(p.lastScore) +
                   " nodes " + std::to_string(p.lastNodes);
        }
        // Thousandths of a pawn from White's side; UCI wants centipawns for the side to move.
        const int cp = m.val / 10 * (white ? 1 : -1);
        return "info depth " + std::to_string(agent._aiEasy->searchDepthStrong + 1) + " score cp " +
               std::to_string(cp) + " nodes " + std::to_string(agent._aiEasy->nodes.load());
    }

    int _level = kDefaultLevel;
    std::unique_ptr<ktBoard> _board;
    bool _fromFen = false;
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
     "Speaks UCI on stdin/stdout: uci, isready, ucinewgame, setoption name Level value 0..3 (default 3),\n"
     "position startpos [moves ...], position fen FEN [moves ...], go (any limits: the level sets the\n"
     "depth), stop, quit. Level 0 plays positions reached from the start only; for a FEN position it\n"
     "answers at level 1. Malformed input is answered with an 'info string' and otherwise ignored.\n",
     runUci}};

}  // namespace
}  // namespace cli
