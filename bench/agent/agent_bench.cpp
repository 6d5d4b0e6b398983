// Time per move of the agent at each level over the position suite (positions.fen), book off, one
// benchmark per level and position. `agent_bench --summary [REPEATS]` prints the median and worst time
// per move of each level instead.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "ai/agent/AIAgent.h"
#include "ai/kt_engine/ktEngine.h"
#include "platform/base/Log.h"
#include "platform/base/MainThread.h"
#include "rules/RulesFen.h"

namespace {

// Times the agent over a cached list of positions in one of two modes: registered benchmarks, or a
// summary table printed per level. Both go through timeOneMove, which starts a request and then
// runs the main thread's queue until the agent answers or gives up. The benchmarks build a new
// agent for each run of a level and position, while the summary keeps one agent for all positions
// of a level.
const std::vector<std::string>& suite() {
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> out;
        std::ifstream in(AGENT_SUITE);
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '#') out.push_back(line);
        return out;
    }();
    return lines;
}

// One answer of the agent, from Solve to the callback on the main thread; seconds.
double timeOneMove(AIAgent& agent, ktBoard& board) {
    bool answered = false;
    const auto start = std::chrono::steady_clock::now();
    agent.Solve(board, [&answered](const ktMovePtr&) { answered = true; });
    // A request can end without a move, and then the callback does not run. Watching isSolving as
    // well ends the wait at that point instead of after the full hour.
    platform::MainThread::drainUntil([&] { return answered || !agent.isSolving(); }, std::chrono::hours(1));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_AgentMove(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const auto& fen = suite().at(static_cast<std::size_t>(state.range(1)));
    auto board = readFen(fen, false).board;
    if (!board) {
        state.SkipWithError("unreadable position");
        return;
    }
    AIAgent agent(level);
    agent.setBookEnabled(false);
    // The callback plays nothing on the board, so each iteration asks about the same position.
    // Building the agent stays outside the reported time.
    for (auto _ : state) state.SetIterationTime(timeOneMove(agent, *board));
    state.SetLabel(fen);
}

void registerAll() {
    // The bound is inclusive because Master is a level of its own: levels 0 to 4 over 10 positions
    // would register 50 benchmarks.
    for (int level = 0; level <= AIAgent::kMasterLevel; ++level)
        for (std::size_t i = 0; i < suite().size(); ++i)
            benchmark::RegisterBenchmark("AgentMove", BM_AgentMove)
                ->Args({level, static_cast<long>(i)})
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
}

int summary(int repeats) {
    std::printf("%zu positions, book off, %d runs each (the median run counts)\n", suite().size(), repeats);
    for (int level = 0; level <= AIAgent::kMasterLevel; ++level) {
        AIAgent agent(level);
        agent.setBookEnabled(false);
        std::vector<double> perPosition;
        for (const auto& fen : suite()) {
            auto board = readFen(fen, false).board;
            if (!board) continue;
            std::vector<double> runs;
            for (int r = 0; r < repeats; ++r) runs.push_back(timeOneMove(agent, *board));
            std::sort(runs.begin(), runs.end());
            // With 5 runs this takes index 2, the third fastest; with 4 runs also index 2, the
            // slower of the middle two.
            perPosition.push_back(runs[runs.size() / 2]);
        }
        std::vector<double> sorted = perPosition;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
        // Searches the unsorted list, since sorting loses which position a time belongs to; the
        // printed number counts from 1.
        const auto worst = std::max_element(perPosition.begin(), perPosition.end()) - perPosition.begin();
        std::printf("level %d: median %.2f ms, worst %.2f ms (position %ld)\n", level, median * 1e3,
                    sorted.back() * 1e3, static_cast<long>(worst) + 1);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    ktEngine::standardOutput = nullptr;
    platform::Log::setQuiet(true);
    if (argc >= 2 && std::strcmp(argv[1], "--summary") == 0)
        return summary(argc >= 3 ? std::max(1, std::atoi(argv[2])) : 5);
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
