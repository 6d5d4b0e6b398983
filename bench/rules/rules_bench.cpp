// Hot paths of the rules board: move search, make/revert, evaluation, FEN and perft.
#include <benchmark/benchmark.h>

#include <sstream>
#include <stdexcept>

#include "rules/RulesFen.h"
#include "rules/SquareNames.h"
#include "rules/ktBoard.h"

namespace {

// A Queen's Gambit middlegame: both sides developed, Black castled, many pieces in contact.
const char* const kMiddlegame =
    "d2d4 d7d5 c2c4 e7e6 b1c3 g8f6 c1g5 f8e7 e2e3 e8g8 g1f3 b8d7 a1c1 c7c6 f1d3 d5c4 d3c4 f6d5";

// Plays the words in turn from the standard start, matching each against the strict legal moves by
// its from and to squares. Castling is therefore written as the king's move, such as e8g8, and a
// word with a promotion letter matches nothing.
std::unique_ptr<ktBoard> boardAfter(const std::string& moves) {
    auto board = std::make_unique<ktBoard>();
    std::istringstream in(moves);
    std::string word;
    while (in >> word) {
        bool played = false;
        for (const auto& m : board->findStrictLegalMoves(board->whiteTurnToMove())) {
            if (rules::kSharedSquareNames[m->from] + rules::kSharedSquareNames[m->to] == word) {
                board->move(m);
                // The list belongs to the position before this move, so the loop must stop after
                // playing one.
                played = true;
                break;
            }
        }
        // Throwing keeps a mistyped line from quietly timing a different position.
        if (!played) throw std::runtime_error("bench position: illegal move " + word);
    }
    return board;
}

void StrictLegalMovesStart(benchmark::State& state) {
    ktBoard board;
    for (auto _ : state) benchmark::DoNotOptimize(board.findStrictLegalMoves(true));
}
BENCHMARK(StrictLegalMovesStart);

void StrictLegalMovesMiddlegame(benchmark::State& state) {
    auto board = boardAfter(kMiddlegame);
    for (auto _ : state) benchmark::DoNotOptimize(board->findStrictLegalMoves(board->whiteTurnToMove()));
}
BENCHMARK(StrictLegalMovesMiddlegame);

void LegalMovesMiddlegame(benchmark::State& state) {
    auto board = boardAfter(kMiddlegame);
    // Uses the same position and side as StrictLegalMovesMiddlegame, so the two times can be
    // compared.
    for (auto _ : state) benchmark::DoNotOptimize(board->findLegalMoves(board->whiteTurnToMove(), false));
}
BENCHMARK(LegalMovesMiddlegame);

void MoveRevertMiddlegame(benchmark::State& state) {
    auto board = boardAfter(kMiddlegame);
    // The moves are found once, before timing, so only making and reverting are measured. The list
    // stays valid because each move is reverted before the next is made.
    const auto moves = board->findStrictLegalMoves(board->whiteTurnToMove());
    for (auto _ : state) {
        for (const auto& m : moves) {
            board->move(m);
            board->revert();
        }
    }
    // One item is a move with its revert: 30 moves over 1000 iterations count as 30,000 items.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(moves.size()));
}
BENCHMARK(MoveRevertMiddlegame);

void EvaluateMiddlegame(benchmark::State& state) {
    auto board = boardAfter(kMiddlegame);
    for (auto _ : state) benchmark::DoNotOptimize(board->Evaluate());
}
BENCHMARK(EvaluateMiddlegame);

void BoardToFENMiddlegame(benchmark::State& state) {
    auto board = boardAfter(kMiddlegame);
    for (auto _ : state) benchmark::DoNotOptimize(board->boardToFEN());
}
BENCHMARK(BoardToFENMiddlegame);

void PerftStart(benchmark::State& state) {
    ktBoard board;
    std::uint64_t leaves = 0;
    // One board serves all iterations, so perft has to restore it; from the start, depth 3 adds
    // 8,902 leaves each time.
    for (auto _ : state) leaves += board.perft(static_cast<int>(state.range(0)));
    state.SetItemsProcessed(static_cast<std::int64_t>(leaves));
}
// Within 4 plies no pawn can promote, so the promotion setting does not matter here, unlike in
// PerftKiwipete.
BENCHMARK(PerftStart)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);

// Kiwipete: castling both ways, en passant, pins and promotions, so every legality test of the board is
// on the path (any-piece promotions, as the published counts take them).
void PerftKiwipete(benchmark::State& state) {
    auto board = readFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1").board;
    board->promotionToAny = true;
    std::uint64_t leaves = 0;
    for (auto _ : state) leaves += board->perft(static_cast<int>(state.range(0)));
    // Items are leaves, so the rate reads as leaves per second; depth 3 has 97,862 of them per
    // iteration.
    state.SetItemsProcessed(static_cast<std::int64_t>(leaves));
}
BENCHMARK(PerftKiwipete)->Arg(3)->Unit(benchmark::kMillisecond);

void IsCheckedMiddlegame(benchmark::State& state) {
    auto board = boardAfter(kMiddlegame);
    // After the 18 plies White is to move and not in check, so this times the negative answer.
    for (auto _ : state) benchmark::DoNotOptimize(board->isChecked(board->whiteTurnToMove()));
}
BENCHMARK(IsCheckedMiddlegame);

}  // namespace
