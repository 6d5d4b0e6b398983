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
#include "ai/agent/RulesFen.h"
#include "ai/kt_engine/ktEngine.h"
#include "platform/base/MainThread.h"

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

class UciSession {
  public:
    bool quit = false;

    void handle(const std::string& line) {
        const auto t = tokens(line);
        if (t.empty()) return;
        const std::string& c = t[0];
        // As a GUI waits for bestmove, commands that change the game wait for the running search
        // (a few plies, soon over); isready and stop are answered at once.
        if (_searching) {
            if (c == "stop" || c == "ponderhit" || c == "quit") {
                // go infinite and go ponder keep their answer until told to give it.
                _holdAnswer = false;
                if (!_heldAnswer.empty()) flushHeldAnswer();
            }
            if (_searching && c != "isready" && c != "stop" && c != "ponderhit") {
                _deferred.push_back(line);
                return;
            }
        }
        if (c == "uci") {
            send("id name chess-cli");
            send("id author the chess project");
            send("option name Level type spin default " + std::to_string(kDefaultLevel) + " min 0 max 3");
            send("uciok");
        } else if (c == "isready") {
            send("readyok");
        } else if (c == "ucinewgame") {
            cancelSearch();
            _board.reset();
        } else if (c == "setoption") {
            setOption(t);
        } else if (c == "position") {
            position(t);
        } else if (c == "go") {
            go(t);
        } else if (c == "stop" || c == "ponderhit") {
            // Nothing runs: the levels search a few plies only and have answered already.
        } else if (c == "quit") {
            cancelSearch();
            quit = true;
        } else if (c == "debug" || c == "register") {
            // Nothing to do for these.
        } else {
            info("unknown command '" + c + "' ignored");
        }
    }

    // A search that ended without a move (it should not happen: the agent always finds one while the
    // side has a legal move) still owes the GUI its bestmove.
    bool searchEndedSilently() const {
        return _searching && _heldAnswer.empty() && !_searchAgent->isSolving();
    }
    void finishSilentSearch() {
        if (!searchEndedSilently()) return;
        _searching = false;
        send("bestmove 0000");
        runDeferred();
    }

  private:
    void runDeferred() {
        while (!_deferred.empty() && !_searching && !quit) {
            const std::string line = _deferred.front();
            _deferred.pop_front();
            handle(line);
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
            info("unknown option '" + name + "' ignored");
            return;
        }
        const auto level = parseCount(value);
        if (!level || *level > 3) {
            info("Level must be 0, 1, 2 or 3, not '" + value + "'");
            return;
        }
        _level = *level;
    }

    void position(const std::vector<std::string>& t) {
        _board.reset();
        std::size_t i = 1;
        std::unique_ptr<ktBoard> board;
        bool fromFen = false;
        if (i < t.size() && t[i] == "startpos") {
            board = std::make_unique<ktBoard>();
            ++i;
        } else if (i < t.size() && t[i] == "fen") {
            std::string fen;
            for (++i; i < t.size() && t[i] != "moves"; ++i) fen += (fen.empty() ? "" : " ") + t[i];
            board = rulesBoardFromFEN(fen);
            if (!board) {
                info("cannot read the FEN '" + fen + "'; no position set");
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
            info("unexpected '" + t[i] + "' in position; no position set");
            return;
        }
        for (++i; i < t.size(); ++i) {
            const std::string& text = t[i];
            ktMovePtr m =
                text.size() == 4 || text.size() == 5 ? AIAgent::_moveFromText(*board, text) : nullptr;
            if (!m) {
                info("move '" + text + "' is not legal here; no position set");
                return;
            }
            board->move(m);
        }
        _board = std::move(board);
        _fromFen = fromFen;
    }

    AIAgent& agentFor(int level) {
        auto& slot = _agents[level];
        if (!slot) slot = std::make_unique<AIAgent>(level);
        return *slot;
    }

    void cancelSearch() {
        if (!_searching) return;
        _searchAgent->CancelSolving();
        _searching = false;
    }

    void flushHeldAnswer() {
        for (const auto& l : _heldAnswer) send(l);
        _heldAnswer.clear();
        _searching = false;
        runDeferred();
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
        AIAgent* agent = _searchAgent;
        const bool white = _searchBoard->whiteTurnToMove();
        _searchAgent->Solve(*_searchBoard, [this, agent, white](const ktMovePtr& m) {
            if (!_searching) return;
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
    AIAgent* _searchAgent = nullptr;
    std::unique_ptr<ktBoard> _searchBoard;
    std::deque<std::string> _deferred;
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
            quitSeen = tokens(line) == std::vector<std::string>{"quit"};
            platform::MainThread::post([&session, line] { session.handle(line); });
        }
        if (!quitSeen) platform::MainThread::post([&session] { session.handle("quit"); });
    });
    while (!session.quit) {
        platform::MainThread::drainUntil([&] { return session.quit || session.searchEndedSilently(); },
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
