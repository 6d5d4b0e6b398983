#include "rules/ktDrawRules.h"

#include <cstdlib>

#include "rules/ktBoard.h"

namespace rules {

namespace {

bool castlingRight(const ktBoard& b, bool white, bool longSide) {
    const auto& rooks = white ? b._whiteRooksStart : b._blackRooksStart;
    const std::size_t rookIndex = longSide ? 0 : 1;
    if (rooks.size() <= rookIndex) return false;
    const PieceCode sign = white ? 1 : -1;
    // The counters do not see a rook taken on its square: the right goes with the rook.
    if (b.squares[rooks[rookIndex]] != sign * kRook) return false;
    if (b.squares[white ? b._whiteKingStart : b._blackKingStart] != sign * kKing) return false;
    return longSide ? b.longCastlingRights(white) : b.shortCastlingRights(white);
}

// Asked before the move is taken back, while its piece stands on its target.
bool captureOrPawnMove(const ktBoard& b, const ktSimpleMove& m) {
    if (m.capturedType != 0 || m.queened) return true;
    return m.to < b.squares.size() && std::abs(b.squares[m.to]) == kPawn;
}

}  // namespace

PositionKey positionKeyOf(ktBoard& board) {
    PositionKey key;
    for (std::size_t i = 0; i < key.squares.size() && i < board.squares.size(); ++i)
        key.squares[i] = board.squares[i];
    key.whiteToMove = board.whiteTurnToMove();
    key.castling = static_cast<std::uint8_t>(
        (castlingRight(board, true, true) ? 1 : 0) | (castlingRight(board, true, false) ? 2 : 0) |
        (castlingRight(board, false, true) ? 4 : 0) | (castlingRight(board, false, false) ? 8 : 0));
    if (!board.moves.empty()) {
        const ktSimpleMove& last = *board.moves.back();
        const bool doubleStep = last.to < board.squares.size() && std::abs(board.squares[last.to]) == kPawn &&
                                std::abs(int(last.from) - int(last.to)) == 16;
        if (doubleStep) {
            for (const ktMovePtr& m : board.findStrictLegalMoves(key.whiteToMove))
                if (m->kind() == ktMoveKind::EnPassant) {
                    key.enPassant = m->to;
                    break;
                }
        }
    }
    return key;
}

bool insufficientMaterial(const std::vector<PieceCode>& squares) {
    int minors = 0;
    int bishops = 0;
    int bishopColours = 0;  // bit 0: a bishop on a light square, bit 1: on a dark one
    for (std::size_t i = 0; i < squares.size(); ++i) {
        const int piece = std::abs(squares[i]);
        if (piece == kEmpty || piece == kKing) continue;
        if (piece != kKnight && piece != kBishop) return false;
        ++minors;
        if (piece == kBishop) {
            ++bishops;
            bishopColours |= ((i % 8) + (i / 8)) % 2 == 0 ? 1 : 2;
        }
    }
    if (minors <= 1) return true;
    // Several minor pieces: only bishops that all move on one colour can never mate.
    return bishops == minors && bishopColours != 3;
}

int pliesSinceCaptureOrPawnMove(const ktBoard& board) {
    auto b = board.duplicate();
    int plies = 0;
    while (!b->moves.empty() && !captureOrPawnMove(*b, *b->moves.back())) {
        b->revert();
        ++plies;
    }
    // A game set up from FEN text carries the clock of the plies before its history.
    if (b->moves.empty()) plies += board._halfmoveClockAtStart;
    return plies;
}

DrawRule drawByRule(const ktBoard& board) {
    if (insufficientMaterial(board.squares)) return DrawRule::InsufficientMaterial;
    // Walked back on a copy: the history's records are shared with the game and must not change.
    auto b = board.duplicate();
    const PositionKey now = positionKeyOf(*b);
    int seen = 1;
    int plies = 0;
    while (!b->moves.empty()) {
        const ktSimpleMove& m = *b->moves.back();
        if (captureOrPawnMove(*b, m)) break;
        b->revert();
        ++plies;
        // Only the same side can be to move in the same position.
        if (seen < 3 && plies % 2 == 0 && positionKeyOf(*b) == now) ++seen;
    }
    if (b->moves.empty()) plies += board._halfmoveClockAtStart;
    if (seen >= 3) return DrawRule::ThreefoldRepetition;
    if (plies >= 100) return DrawRule::FiftyMoveRule;
    return DrawRule::None;
}

}  // namespace rules
