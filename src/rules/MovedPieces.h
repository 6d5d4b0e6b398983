#pragma once
// What a move does to the pieces on the board, in squares only: the piece that goes, the rook a
// castling moves with it, the pawn an en passant takes off a square other than `to`, and the piece a
// promotion puts down. A view slides and removes pieces by it without knowing the kinds of moves.
#include <cstdint>
#include <vector>

#include "rules/ktMoves.h"

namespace rules {

struct MovedPieces {
    int from = -1;
    int to = -1;
    int rookFrom = -1, rookTo = -1;  // a castling's rook, -1 for other moves
    int takenAt = -1;                // the square of the piece taken, -1 when none is
    int promoteTo = 0;               // the piece code the pawn becomes, 0 when it stays one

    // from, to, then the rook's two squares of a castling: the squares a last-move mark covers
    std::vector<int> squares() const {
        std::vector<int> s{from, to};
        if (rookFrom >= 0) s.insert(s.end(), {rookFrom, rookTo});
        return s;
    }
};

// `after` is the board's squares once the move is made (the promoted piece stands on `to`).
inline MovedPieces movedPieces(const ktSimpleMove& move, const std::vector<std::int8_t>& after = {}) {
    MovedPieces p;
    p.from = move.from;
    p.to = move.to;
    if (move.kind() == ktMoveKind::Castling) {
        const auto& castle = static_cast<const ktCastlingMove&>(move);
        p.rookFrom = castle.secondFrom;
        p.rookTo = castle.secondTo;
    }
    if (move.capturedType != 0)
        p.takenAt = move.kind() == ktMoveKind::EnPassant
                        ? static_cast<const ktEnPassantMove&>(move).attackingSquare
                        : static_cast<int>(move.to);
    if (move.queened && static_cast<std::size_t>(move.to) < after.size())
        p.promoteTo = after[static_cast<std::size_t>(move.to)];
    return p;
}

}  // namespace rules
