#pragma once
// The saved state of a game against the computer: the moves played so far and a few flags. Field
// names are the ones the snapshot files carry (difficutly included).
#include <cstdint>

#include "rules/ktMoves.h"
#include "rules/types.h"

struct ChessSnapshot {
    std::int32_t difficutly = 0;
    bool whiteHasCastled = false;
    bool blackHasCastled = false;
    bool playerIsWhite = false;
    ktMoveList movesHistory;
    std::int32_t moveCount = 0;
    std::int32_t undoCount = 0;
};
