// A match between two computer levels through the agent, as a game plays them (book on): each opening
// line of the list below is played once with either level as White. Prints one line per game, then the
// score of the first level and the answer times of each level.
//
//   level_match [--levels A B] [--games FIRST COUNT] [--raw]   (default: 4 3, all 40 games)
//
// --raw also prints every searched move's time ("ms LEVEL T"), for a script that runs slices of the
// games side by side and sums them up (scripts/level-match).
//
// Levels are the agent's: 0 Easy .. 3 Expert, 4 Master. A game ends by the rules (mate, stalemate,
// repetition, fifty moves, dead material) or is adjudicated a draw after 300 plies.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ai/agent/AIAgent.h"
#include "ai/kt_engine/ktEngine.h"
#include "platform/base/Log.h"
#include "platform/base/MainThread.h"
#include "rules/ktBoard.h"
#include "rules/ktDrawRules.h"

namespace {

// Twenty openings of different kinds, a few moves deep.
const char* const kOpenings[] = {
    "e2e4 e7e5 g1f3 b8c6 f1b5",      "e2e4 c7c5 g1f3 d7d6 d2d4 c5d4", "e2e4 e7e6 d2d4 d7d5",
    "e2e4 c7c6 d2d4 d7d5",           "d2d4 d7d5 c2c4 e7e6 b1c3 g8f6", "d2d4 g8f6 c2c4 g7g6 b1c3 f8g7",
    "d2d4 g8f6 c2c4 e7e6 b1c3 f8b4", "c2c4 e7e5 b1c3 g8f6",           "g1f3 d7d5 g2g3 g8f6 f1g2",
    "e2e4 d7d5 e4d5 d8d5 b1c3",      "e2e4 e7e5 f2f4 e5f4",           "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5",
    "d2d4 d7d5 c2c4 d5c4",           "e2e4 g7g6 d2d4 f8g7",           "e2e4 d7d6 d2d4 g8f6 b1c3 g7g6",
    "d2d4 f7f5 g2g3 g8f6",           "e2e4 e7e5 g1f3 g8f6",           "d2d4 d7d5 c2c4 c7c6 g1f3 g8f6",
    "e2e4 c7c5 b1c3 b8c6 g2g3",      "b2b3 e7e5 c1b2 b8c6",
};
constexpr int kOpeningCount = sizeof(kOpenings) / sizeof(kOpenings[0]);
constexpr int kPlyCap = 300;

bool raw = false;

struct Times {
    int level = 0;
    std::vector<double> ms;
    void add(double v) {
        ms.push_back(v);
        if (raw) std::printf("ms %d %.2f\n", level, v);
    }
    std::string line() const {
        if (ms.empty()) return "no searched moves";
        std::vector<double> s = ms;
        std::sort(s.begin(), s.end());
        char out[128];
        std::snprintf(out, sizeof out, "%zu searched moves, median %.1f ms, worst %.1f ms", s.size(),
                      s[s.size() / 2], s.back());
        return out;
    }
};

// 1 when White wins, 0 for a draw, -1 when Black wins; `how` says why.
int playGame(const std::string& opening, AIAgent& white, AIAgent& black, Times& whiteTimes, Times& blackTimes,
             std::string& how, int& plies) {
    ktBoard board;
    std::istringstream moves(opening);
    for (std::string m; moves >> m;) {
        const ktMovePtr move = AIAgent::_moveFromText(board, m);
        if (!move) {
            how = "opening move " + m + " is not legal";
            return 0;
        }
        board.move(move);
    }
    for (plies = static_cast<int>(board.moves.size()); plies < kPlyCap; ++plies) {
        const bool whiteToMove = board.whiteTurnToMove();
        if (board.findStrictLegalMoves(whiteToMove).empty()) {
            if (board.isChecked(whiteToMove)) {
                how = "mate";
                return whiteToMove ? -1 : 1;
            }
            how = "stalemate";
            return 0;
        }
        switch (rules::drawByRule(board)) {
            case rules::DrawRule::ThreefoldRepetition:
                how = "repetition";
                return 0;
            case rules::DrawRule::FiftyMoveRule:
                how = "fifty moves";
                return 0;
            case rules::DrawRule::InsufficientMaterial:
                how = "dead material";
                return 0;
            case rules::DrawRule::None:
                break;
        }
        AIAgent& agent = whiteToMove ? white : black;
        ktMovePtr answer;
        const auto start = std::chrono::steady_clock::now();
        agent.Solve(board, [&answer](const ktMovePtr& m) { answer = m; });
        platform::MainThread::drainUntil([&] { return answer || !agent.isSolving(); }, std::chrono::hours(1));
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!answer) {
            how = "no answer";
            return 0;
        }
        // Book moves cost nothing; the times are of searched moves.
        if (agent._aiEasy || (agent._aiAdvance && agent._aiAdvance->lastNodes > 0))
            (whiteToMove ? whiteTimes : blackTimes).add(ms);
        board.move(answer);
    }
    how = "adjudicated after " + std::to_string(kPlyCap) + " plies";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    ktEngine::standardOutput = nullptr;
    platform::Log::setQuiet(true);
    int levelA = AIAgent::kMasterLevel, levelB = 3;
    int first = 0, count = 2 * kOpeningCount;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--levels") == 0 && i + 2 < argc) {
            levelA = std::atoi(argv[++i]);
            levelB = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--raw") == 0) {
            raw = true;
        } else if (std::strcmp(argv[i], "--games") == 0 && i + 2 < argc) {
            first = std::atoi(argv[++i]);
            count = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: level_match [--levels A B] [--games FIRST COUNT] [--raw]\n");
            return 2;
        }
    }
    Times timesA{levelA, {}}, timesB{levelB, {}};
    int wins = 0, draws = 0, losses = 0;
    for (int g = first; g < std::min(first + count, 2 * kOpeningCount); ++g) {
        const std::string opening = kOpenings[g / 2];
        const bool aIsWhite = g % 2 == 0;
        // Fresh agents per game, as a new game makes them.
        AIAgent a(levelA), b(levelB);
        std::string how;
        int plies = 0;
        const int white = aIsWhite ? playGame(opening, a, b, timesA, timesB, how, plies)
                                   : playGame(opening, b, a, timesB, timesA, how, plies);
        const int forA = aIsWhite ? white : -white;
        (forA > 0 ? wins : forA < 0 ? losses : draws)++;
        std::printf("game %2d  level %d %s  %-32s %s in %d plies (%s)\n", g + 1, levelA, aIsWhite ? "white" : "black",
                    opening.c_str(), forA > 0 ? "win " : forA < 0 ? "loss" : "draw", plies, how.c_str());
        std::fflush(stdout);
    }
    const int games = wins + draws + losses;
    std::printf("level %d against level %d: %d games, +%d =%d -%d, score %.1f%%\n", levelA, levelB, games, wins,
                draws, losses, games ? 100.0 * (wins + 0.5 * draws) / games : 0.0);
    std::printf("level %d: %s\n", levelA, timesA.line().c_str());
    std::printf("level %d: %s\n", levelB, timesB.line().c_str());
    return 0;
}
