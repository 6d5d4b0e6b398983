// Making and reverting moves. The history record carries everything revert needs.
#include "rules/ktBoard.h"

using rules::kKing;
using rules::kPawn;
using rules::kQueen;
using rules::kRook;
using rules::PieceCode;

// Plays the record without testing its legality; the caller must have done so. The board keeps the
// caller's record and writes capturedType and queened into it for revert(). moveCount only goes up
// here, as revert() has a counter of its own.
void ktBoard::move(const ktMovePtr& record) {
    moves.push_back(record);
    ++moveCount;
    ktSimpleMove& m = *record;
    // A record that leads nowhere stays in the history but changes neither squares nor turn.
    if (m.to == illegalCellIndex || m.to >= squares.size()) return;

    const ktMoveKind kind = m.kind();
    if (kind == ktMoveKind::Castling) {
        const auto& c = static_cast<const ktCastlingMove&>(m);
        // The rook is saved first because the king may land on its square. With the king on 62 and
        // the rook on 63 they swap places, and the type test below then keeps the king on 63 from
        // being erased.
        const PieceCode rook = squares[c.secondFrom];
        squares[m.to] = squares[m.from];
        squares[m.from] = rules::kEmpty;
        squares[c.secondTo] = rook;
        if (rules::pieceType(squares[c.secondFrom]) == kRook) squares[c.secondFrom] = rules::kEmpty;
        if (_whiteTurnToMove) {
            whiteHasCastled = true;
        } else {
            blackHasCastled = true;
        }
    } else {
        m.capturedType = squares[m.to];
        squares[m.to] = squares[m.from];
        squares[m.from] = rules::kEmpty;
    }
    if (kind == ktMoveKind::EnPassant) {
        // The target square was empty, so the capture stored above is replaced by the pawn taken
        // beside it.
        const auto& e = static_cast<const ktEnPassantMove&>(m);
        m.capturedType = squares[e.attackingSquare];
        squares[e.attackingSquare] = rules::kEmpty;
    }

    // A record without a chosen piece (made while any-piece promotion was off) still promotes to a queen
    // rather than leaving the square empty.
    if (m.to < _whitePromotionBelow && squares[m.to] == kPawn) {
        m.queened = true;
        squares[m.to] = promotionToAny && m.promotionTo != rules::kEmpty ? m.promotionTo : kQueen;
    } else if (m.to >= _blackPromotionAbove && squares[m.to] == -kPawn) {
        m.queened = true;
        squares[m.to] = promotionToAny && m.promotionTo != rules::kEmpty ? m.promotionTo : -kQueen;
    }

    // The counters go by start square and count departures, so a rook that leaves, returns and
    // leaves again stands at 2, and reverting brings the right back only at 0. Castling counts as
    // a king move alone.
    const PieceCode now = squares[m.to];
    if (now == -kRook) {
        if (!_blackRooksStart.empty() && m.from == _blackRooksStart[0]) {
            ++_blackLeftRookMoves;
        } else if (_blackRooksStart.size() >= 2 && m.from == _blackRooksStart[1]) {
            ++_blackRightRookMoves;
        }
    } else if (now == kRook) {
        if (!_whiteRooksStart.empty() && m.from == _whiteRooksStart[0]) {
            ++_whiteLeftRookMoves;
        } else if (_whiteRooksStart.size() >= 2 && m.from == _whiteRooksStart[1]) {
            ++_whiteRightRookMoves;
        }
    }
    if (now == kKing) ++_whiteKingMoves;
    if (now == -kKing) ++_blackKingMoves;

    // Flipped last, since the castling branch reads the side that is moving.
    _whiteTurnToMove = !_whiteTurnToMove;
}

void ktBoard::revert() {
    if (moves.empty()) return;
    ++revertCount;
    const ktMovePtr record = moves.back();
    const ktSimpleMove& m = *record;
    // Mirrors the early return in move(): the record goes, the turn stays.
    if (m.to == illegalCellIndex) {
        moves.pop_back();
        return;
    }

    const ktMoveKind kind = m.kind();
    if (kind == ktMoveKind::Castling) {
        const auto& c = static_cast<const ktCastlingMove&>(m);
        // Again the rook is saved first, since the king's old square may be the one the rook now
        // occupies.
        const PieceCode rook = squares[c.secondTo];
        squares[m.from] = squares[m.to];
        if (m.to != m.from) squares[m.to] = rules::kEmpty;
        squares[c.secondFrom] = rook;
        if (rules::pieceType(squares[c.secondTo]) == kRook) squares[c.secondTo] = rules::kEmpty;
        // The turn has not been flipped back yet, so White to move means that Black castled.
        if (_whiteTurnToMove) {
            blackHasCastled = false;
        } else {
            whiteHasCastled = false;
        }
    } else {
        squares[m.from] = squares[m.to];
        squares[m.to] = m.capturedType;
        if (kind == ktMoveKind::EnPassant) {
            const auto& e = static_cast<const ktEnPassantMove&>(m);
            // The captured pawn returns to its own square, and the target, just filled with it
            // above, is emptied.
            squares[e.attackingSquare] = m.capturedType;
            squares[m.to] = rules::kEmpty;
        }
    }

    // The pawn's colour follows from its row: on an 8x8 board White promotes from 8 to 15 and
    // Black from 48 to 55, either side of 32.
    if (m.queened) squares[m.from] = m.from <= _halfwaySquare ? kPawn : -kPawn;

    const PieceCode now = squares[m.from];
    if (now == -kRook) {
        if (!_blackRooksStart.empty() && m.from == _blackRooksStart[0]) {
            --_blackLeftRookMoves;
        } else if (_blackRooksStart.size() >= 2 && m.from == _blackRooksStart[1]) {
            --_blackRightRookMoves;
        }
    } else if (now == kRook) {
        if (!_whiteRooksStart.empty() && m.from == _whiteRooksStart[0]) {
            --_whiteLeftRookMoves;
        } else if (_whiteRooksStart.size() >= 2 && m.from == _whiteRooksStart[1]) {
            --_whiteRightRookMoves;
        }
    }
    if (now == kKing) --_whiteKingMoves;
    if (now == -kKing) --_blackKingMoves;

    moves.pop_back();
    _whiteTurnToMove = !_whiteTurnToMove;
}

ktBoard& ktBoard::revertToStart() {
    // The count is taken first because revert() shortens the list. This ends where the history
    // began, which need not be the default start position.
    const std::size_t n = moves.size();
    for (std::size_t i = 0; i < n; ++i) revert();
    return *this;
}

// Long means the left rook, the first found by the scan. Neither the path nor attacks on it are
// tested here.
bool ktBoard::longCastlingRights(bool white) const {
    return white ? _whiteKingMoves == 0 && _whiteLeftRookMoves == 0 && !whiteHasCastled
                 : _blackKingMoves == 0 && _blackLeftRookMoves == 0 && !blackHasCastled;
}

bool ktBoard::shortCastlingRights(bool white) const {
    return white ? _whiteKingMoves == 0 && _whiteRightRookMoves == 0 && !whiteHasCastled
                 : _blackKingMoves == 0 && _blackRightRookMoves == 0 && !blackHasCastled;
}
