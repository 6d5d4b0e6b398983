// Mailbox engine speed: perft leaves per second and search time per move at the levels' depths.
#include <benchmark/benchmark.h>

#include "ai/mailbox/ChessEngine.h"

namespace {

using mailbox::ChessEngine;

// Measures the mailbox engine in two ways, counting perft leaves and searching to a fixed depth.
// In both, the first benchmark argument picks a position from a table and the second gives the
// depth, so reordering a table changes what the registered arguments mean. Totals are summed over
// all iterations and turned into rates at the end.
const char* const kPerftFens[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",  // busy middlegame
};

void BM_MailboxPerft(benchmark::State& state) {
    const char* fen = kPerftFens[state.range(0)];
    const int depth = static_cast<int>(state.range(1));
    ChessEngine engine(1u);
    // The position is loaded once, outside the timed loop, so the counts rely on Perft leaving the
    // board as it found it.
    engine.Initialize(fen);
    std::uint64_t leaves = 0;
    for (auto _ : state) {
        const std::uint64_t n = engine.Perft(depth);
        benchmark::DoNotOptimize(n);
        leaves += n;
    }
    state.counters["leaves/s"] = benchmark::Counter(static_cast<double>(leaves), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MailboxPerft)
    ->Args({0, 4})
    ->Args({0, 5})
    ->Args({1, 3})
    ->Args({1, 4})
    ->Unit(benchmark::kMillisecond);

// Typical positions from the opening to the endgame.
const char* const kSearchFens[] = {
    "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
    "r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 w - - 0 7",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "2r2rk1/pp3ppp/2n1pn2/q2p4/3P4/P1NBPN2/1PQ2PPP/R4RK1 b - - 0 14",
    "8/5pk1/6p1/3R4/7P/6P1/r4P2/6K1 w - - 0 40",
};

void BM_MailboxSearch(benchmark::State& state) {
    const char* fen = kSearchFens[state.range(0)];
    const int depth = static_cast<int>(state.range(1));
    ChessEngine engine(1u);
    std::uint64_t nodes = 0;
    for (auto _ : state) {
        const auto report = engine.Analyze(fen, depth);
        benchmark::DoNotOptimize(report.move);
        nodes += report.nodes;
    }
    // Divided by the iterations, this is the size of one search: 3 iterations totalling 6000 nodes
    // show 2000. A change here means the search tree changed, not just its speed.
    state.counters["nodes"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kAvgIterations);
    state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
// The product of 5 positions and 3 depths gives 15 benchmarks.
BENCHMARK(BM_MailboxSearch)->ArgsProduct({{0, 1, 2, 3, 4}, {1, 2, 4}})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
