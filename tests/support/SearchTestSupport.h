#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/base/MainThread.h"
#include "rules/RulesFen.h"
#include "rules/ktBoard.h"

inline std::shared_ptr<ktBoard> boardFromFEN(const std::string& fen, bool promotionToAny = false) {
    FenReading read = readFen(fen, false);
    if (!read.board) ADD_FAILURE() << "refused FEN '" << fen << "': " << read.problem.reason;
    std::shared_ptr<ktBoard> board = std::move(read.board);
    if (board) board->promotionToAny = promotionToAny;
    return board;
}

// Drains the main thread's queue until done() or a generous timeout.
inline bool waitFor(const std::function<bool()>& done) {
    return platform::MainThread::drainUntil(done, std::chrono::seconds(60));
}

// Everything a board shows to the game: squares, side to move, history length and FEN.
inline std::string snapshotOf(const ktBoard& b) {
    return b.boardToFEN() + " | " + std::to_string(b.moves.size());
}

// Busy middlegame: many legal moves on both sides, so deep searches take a while.
inline const char* const kMiddlegame = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R1BQK2R w KQ - 0 8";
