#pragma once
// How the moves of a game leave it: the result its position decides, for the PGN the tools write and
// the warnings of the reader.
#include "pgn/PgnWriter.h"
#include "rules/ktBoard.h"

namespace pgn {

struct PositionOutcome {
    // Unfinished while the side to move may play on.
    Result result = Result::Unfinished;
    // Whether the laws end the game here whatever the players do (mate, stalemate, material with which
    // nobody can mate), rather than a draw the players may claim or play on from.
    bool forced = false;
};

// The outcome of the board's position, as the game plays it: mate, stalemate and the draws by rule.
PositionOutcome outcomeOf(const ktBoard& board);

}  // namespace pgn
