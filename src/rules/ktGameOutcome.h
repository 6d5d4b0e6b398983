#pragma once
// The one decision for the end of a game: whether the position on the board ends it, and how. The
// session, the tools, the hints, the records and the PGN result all ask it, so they never disagree.
#include "rules/ktBoard.h"

namespace rules {

enum class GameOutcome {
    Playing,
    Checkmate,  // the side to move is mated
    Stalemate,  // the side to move has no legal move and is not in check
    ThreefoldRepetition,
    FiftyMoveRule,
    InsufficientMaterial,
};

// Mate and stalemate first, then the draws by rule of ktDrawRules (the third occurrence of a position
// with a real en passant right, a hundred plies without capture or pawn move counted on from a FEN
// start's clock, material that cannot mate). The board's own repeated-move test plays no part. The board
// is searched but not changed.
GameOutcome gameOutcome(ktBoard& board);

}  // namespace rules
