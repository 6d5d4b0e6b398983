// Legal move search and check.
#include <algorithm>
#include <cstdlib>

#include "rules/ktBoard.h"
#include "rules/ktListSort.h"
#include "rules/ktMovePool.h"
#include "rules/ktValueModifiers.h"

using rules::kEmpty;
using rules::kKing;
using rules::kKnight;
using rules::kPawn;
using rules::PieceCode;

namespace {

// Separators in a move table: the end of a ray (or of a pawn's forward steps), the start of a pawn's
// capture targets.
constexpr int kRayEnd = -1;
constexpr int kCapturesStart = -2;

bool holds(const std::vector<std::uint8_t>& list, int v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// The bounds [start, end) of the first ray of a slider's table that holds square.
bool findRayHolding(const std::vector<std::int8_t>& table, std::uint8_t square, std::size_t& start,
                    std::size_t& end) noexcept {
    start = 0;
    for (std::size_t i = 0; i <= table.size(); ++i) {
        if (i == table.size() || table[i] < 0) {
            for (std::size_t k = start; k < i; ++k) {
                if (table[k] == square) {
                    end = i;
                    return true;
                }
            }
            start = i + 1;
        }
    }
    return false;
}

}  // namespace

// Walks the pseudo-moves of the piece on moveSet.from in table order, handing each to sink; stops early
// when sink returns true. Shared by the move search and the faster reach test.
template <typename Sink>
bool ktBoard::_walkPseudoMoves(const ktMoveSet& moveSet, Sink&& sink) const {
    const std::uint8_t from = moveSet.from;
    const PieceCode p = squares[from];
    const PieceCode t = moveSet.type;
    const bool noRays = t == kKing || t == kKnight;
    bool rayOpen = true;
    bool quietAllowed = true;
    bool capturesAllowed = rules::pieceType(t) != kPawn;
    const std::size_t n = moveSet.moves.size();
    for (std::size_t i = 0; i < n; ++i) {
        const int m = moveSet.moves[i];
        if (noRays) rayOpen = true;
        if (m == kRayEnd) {
            rayOpen = true;
            continue;
        }
        if (m == kCapturesStart) {
            quietAllowed = false;
            capturesAllowed = true;
            continue;
        }
        if (quietAllowed && !rayOpen) continue;
        const PieceCode target = squares[m];
        const auto to = static_cast<std::uint8_t>(m);
        if (target == kEmpty && quietAllowed) {
            if (sink(Candidate{from, to, moveSet.positionalValues[i], ktMoveKind::Simple, 0, 0, false, 0}))
                return true;
        } else if (target != kEmpty && rules::isWhite(target) != rules::isWhite(p)) {
            rayOpen = false;
            if (capturesAllowed) {
                const std::int8_t value = rules::pieceType(target) == kKing
                                              ? ktValueModifiers::AlphaBeta_Weight_Check
                                              : ktValueModifiers::AlphaBeta_Weight_Capture;
                if (sink(Candidate{from, to, value, ktMoveKind::Simple, 0, 0, false, 0})) return true;
            }
        } else if (target == kEmpty && capturesAllowed && !quietAllowed && m == _enPassantSquare) {
            if (sink(Candidate{from, to, ktValueModifiers::AlphaBeta_Weight_Capture, ktMoveKind::EnPassant,
                               _enPassantCapturesOn, 0, false, 0}))
                return true;
        } else if (target != kEmpty) {
            rayOpen = false;
        }
    }
    return false;
}

void ktBoard::_collectPseudoMoves(const ktMoveSet& moveSet, std::vector<Candidate>& out) const {
    _walkPseudoMoves(moveSet, [&out](const Candidate& c) {
        out.push_back(c);
        return false;
    });
}

void ktBoard::_updateEnPassant() {
    _enPassantSquare = _enPassantCapturesOn = illegalCellIndex;
    if (moves.empty()) return;
    const ktSimpleMove& last = *moves.back();
    if (last.to != illegalCellIndex && last.to < squares.size() &&
        rules::pieceType(squares[last.to]) == kPawn &&
        std::abs(last.from - last.to) == _pawnDoubleMoveDistance) {
        _enPassantSquare = static_cast<std::uint8_t>(last.from >= _halfwaySquare ? last.from - boardWidth
                                                                                 : last.from + boardWidth);
        _enPassantCapturesOn = last.to;
    }
}

ktMoveList ktBoard::_removeIllegalMoves(const ktMoveSet& moveSet) const {
    std::vector<Candidate> found;
    _collectPseudoMoves(moveSet, found);
    ktMoveList out;
    out.reserve(found.size());
    for (const auto& c : found) out.push_back(_makeRecord(c));
    return out;
}

// The steps run in this order because the engines break ties by list order: castling comes after the
// pseudo-moves, promotion choices after castling, and the filters that follow the sort keep its order.
void ktBoard::_collectLegalMoves(bool asWhite, bool ignorePinnedCheck, std::vector<Candidate>& result) {
    // The en passant pair comes from the last move of the history.
    _updateEnPassant();
    std::vector<Candidate>& opponent = _opponentScratch;
    _collectPseudoMovesOfBothSides(asWhite, result, opponent);
    CastlingSides castling = _castlingSidesOpen(asWhite);
    const bool inCheck = _applyOpponentReach(asWhite, ignorePinnedCheck, opponent, castling, result);
    _appendCastlingMoves(asWhite, castling, result);
    if (promotionToAny) _appendPromotionChoices(asWhite, result);
    _sortByPositionalValue(result);
    _dropKingStepsIntoAttack(asWhite, result);
    if (!ignorePinnedCheck) _dropUnsafeEnPassant(result);
    if (result.empty()) result.push_back(_noMoveCandidate());
    if (inCheck && !ignorePinnedCheck) {
        _keepCheckAnswers(opponent, result);
        if (result.empty()) result.push_back(_noMoveCandidate());
    }
}

// Pseudo-moves of both sides in one pass over the board, in square order.
void ktBoard::_collectPseudoMovesOfBothSides(bool asWhite, std::vector<Candidate>& own,
                                             std::vector<Candidate>& opponent) const {
    own.clear();
    opponent.clear();
    const std::size_t count = squares.size();
    for (std::size_t i = 0; i < count; ++i) {
        const PieceCode p = squares[i];
        if (p == kEmpty) continue;
        const ktMoveSet& set = _findMoveSetFor(p, static_cast<std::uint8_t>(i));
        _collectPseudoMoves(set, rules::isWhite(p) == asWhite ? own : opponent);
    }
}

// The sides that may castle before the opponent's reach is known: king and rook unmoved, the rook home,
// the squares between them empty.
ktBoard::CastlingSides ktBoard::_castlingSidesOpen(bool asWhite) const noexcept {
    const std::uint8_t kingMoves = asWhite ? _whiteKingMoves : _blackKingMoves;
    const bool hasCastled = asWhite ? whiteHasCastled : blackHasCastled;
    const auto& rooks = asWhite ? _whiteRooksStart : _blackRooksStart;
    const auto& rightCross = asWhite ? _whiteRightCastleCrossSquares : _blackRightCastleCrossSquares;
    const auto& leftCross = asWhite ? _whiteLeftCastleCrossSquares : _blackLeftCastleCrossSquares;
    const PieceCode ownRook = rules::pieceOf(rules::kRook, asWhite);
    auto allEmpty = [this](const std::vector<std::uint8_t>& list) {
        for (std::uint8_t s : list)
            if (squares[s] != kEmpty) return false;
        return true;
    };
    const bool castleBase = kingMoves == 0 && !hasCastled && castlingAllowed;
    CastlingSides sides;
    sides.shortSide = castleBase && (asWhite ? _whiteRightRookMoves : _blackRightRookMoves) == 0 &&
                      rooks.size() >= 2 && squares[rooks[1]] == ownRook && allEmpty(rightCross);
    sides.longSide = castleBase && (asWhite ? _whiteLeftRookMoves : _blackLeftRookMoves) == 0 &&
                     !rooks.empty() && squares[rooks[0]] == ownRook && allEmpty(leftCross);
    return sides;
}

// One pass over the opponent's pseudo-moves: a capture of our king is a check and closes castling; a
// capture of another piece may reveal a pin behind it. Returns whether we are in check.
bool ktBoard::_applyOpponentReach(bool asWhite, bool ignorePinnedCheck,
                                  const std::vector<Candidate>& opponent, CastlingSides& castling,
                                  std::vector<Candidate>& result) const {
    const PieceCode ownKing = rules::pieceOf(kKing, asWhite);
    bool inCheck = false;
    for (const Candidate& attack : opponent) {
        const PieceCode target = squares[attack.to];
        if (rules::pieceType(target) == kKing) {
            inCheck = true;
            castling.shortSide = castling.longSide = false;
            continue;
        }
        if (target != kEmpty && !ignorePinnedCheck) _dropMovesOffPinLine(attack, ownKing, result);
    }
    return inCheck;
}

// attack captures a piece on a slider's ray. When that piece is the only one between the slider and our
// king further along the ray, it is pinned: its moves off the line are dropped, the capture of the slider
// is kept.
void ktBoard::_dropMovesOffPinLine(const Candidate& attack, PieceCode ownKing,
                                   std::vector<Candidate>& result) const {
    const ktMoveSet& set = _findMoveSetFor(squares[attack.from], attack.from);
    if (!rules::isSlider(set.type)) return;
    const auto& ray = set.moves;
    std::size_t start = 0;
    std::size_t end = 0;
    if (!findRayHolding(ray, attack.to, start, end)) return;
    int occupied = 0;
    std::size_t kingAt = end;
    for (std::size_t k = start; k < end; ++k) {
        const PieceCode s = squares[static_cast<std::uint8_t>(ray[k])];
        if (s == ownKing) {
            kingAt = k;
            break;
        }
        if (s != kEmpty) ++occupied;
    }
    if (kingAt == end || occupied != 1) return;
    auto onLine = [&](std::uint8_t sq) {
        for (std::size_t k = start; k < kingAt; ++k)
            if (static_cast<std::uint8_t>(ray[k]) == sq) return true;
        return false;
    };
    std::erase_if(result,
                  [&](const Candidate& c) { return onLine(c.from) && !onLine(c.to) && c.to != attack.from; });
}

// The king's start, the squares it crosses and its destination: none may be attacked. The rook's path
// only has to be empty (b1 may be attacked).
bool ktBoard::_castlingPathSafe(bool asWhite, std::uint8_t kingDestination) const noexcept {
    const int start = asWhite ? _whiteKingStart : _blackKingStart;
    const int step = kingDestination > start ? 1 : -1;
    for (int s = start;; s += step) {
        if (isSquareAttacked(static_cast<std::uint8_t>(s), !asWhite)) return false;
        if (s == kingDestination) return true;
    }
}

// Long castling first, then short.
void ktBoard::_appendCastlingMoves(bool asWhite, CastlingSides castling,
                                   std::vector<Candidate>& result) const {
    const auto& rooks = asWhite ? _whiteRooksStart : _blackRooksStart;
    const std::uint8_t kingStart = asWhite ? _whiteKingStart : _blackKingStart;
    if (castling.longSide &&
        !_castlingPathSafe(asWhite, asWhite ? _whiteKingLeftCastleTo : _blackKingLeftCastleTo))
        castling.longSide = false;
    if (castling.shortSide &&
        !_castlingPathSafe(asWhite, asWhite ? _whiteKingRightCastleTo : _blackKingRightCastleTo))
        castling.shortSide = false;
    if (castling.longSide) {
        result.push_back({kingStart, asWhite ? _whiteKingLeftCastleTo : _blackKingLeftCastleTo,
                          ktValueModifiers::AlphaBeta_Weight_LongCastle, ktMoveKind::Castling, rooks[0],
                          asWhite ? _whiteRookLeftCastleTo : _blackRookLeftCastleTo, false, 0});
    }
    if (castling.shortSide) {
        result.push_back({kingStart, asWhite ? _whiteKingRightCastleTo : _blackKingRightCastleTo,
                          ktValueModifiers::AlphaBeta_Weight_ShortCastle, ktMoveKind::Castling, rooks[1],
                          asWhite ? _whiteRookRightCastleTo : _blackRookRightCastleTo, false, 0});
    }
}

// Each pawn move onto the last rank becomes the queen choice in place, followed at the end of the list by
// its bishop, knight and rook copies.
void ktBoard::_appendPromotionChoices(bool asWhite, std::vector<Candidate>& result) const {
    const PieceCode ownPawn = rules::pieceOf(kPawn, asWhite);
    const std::size_t n = result.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (squares[result[i].from] != ownPawn) continue;
        if (asWhite ? result[i].to >= _whitePromotionBelow : result[i].to < _blackPromotionAbove) continue;
        result[i].canBePromoted = true;
        result[i].promotionTo = rules::pieceOf(rules::kQueen, asWhite);
        // Appending while looping is the same as collecting first: the loop stops at the old end.
        for (PieceCode kind : {rules::kBishop, rules::kKnight, rules::kRook}) {
            Candidate copy = result[i];
            copy.promotionTo = rules::pieceOf(kind, asWhite);
            result.push_back(copy);
        }
    }
}

// Highest positional value first, ties as the list sort leaves them.
void ktBoard::_sortByPositionalValue(std::vector<Candidate>& result) {
    rules::ktListSort(
        result, [](const Candidate& a, const Candidate& b) { return a.positionalVal < b.positionalVal; });
    std::reverse(result.begin(), result.end());
}

// King steps (castlings included) onto attacked squares, the king lifted off its square so that it does
// not hide a square behind it on a checking line.
void ktBoard::_dropKingStepsIntoAttack(bool asWhite, std::vector<Candidate>& result) const {
    std::erase_if(result, [&](const Candidate& c) {
        return c.from < rules::kSquareCount && rules::pieceType(squares[c.from]) == kKing &&
               isSquareAttacked(c.to, !asWhite, c.from);
    });
}

void ktBoard::_dropUnsafeEnPassant(std::vector<Candidate>& result) {
    std::erase_if(result, [&](const Candidate& c) {
        return c.kind == ktMoveKind::EnPassant && !_enPassantLeavesKingSafe(c);
    });
}

// Out of check: block or capture a single checker, or move the king; against two checkers only the king
// moves. En passant captures were already tried on the squares (one may take the checking pawn).
void ktBoard::_keepCheckAnswers(const std::vector<Candidate>& opponent,
                                std::vector<Candidate>& result) const {
    const Candidate* checker = nullptr;
    int checkers = 0;
    for (const Candidate& e : opponent) {
        if (rules::pieceType(squares[e.to]) == kKing) {
            if (checkers == 0) checker = &e;
            ++checkers;
        }
    }
    if (checkers == 1) {
        ktSimpleMove checkMove(checker->from, checker->to, checker->positionalVal);
        const std::vector<std::uint8_t> block = _getBlockAttackSquares(checkMove);
        std::erase_if(result, [&](const Candidate& c) {
            return c.to != illegalCellIndex && !holds(block, c.to) && c.kind != ktMoveKind::EnPassant &&
                   rules::pieceType(squares[c.from]) != kKing;
        });
    } else {
        std::erase_if(result, [&](const Candidate& c) {
            return c.from < illegalCellIndex && c.kind != ktMoveKind::EnPassant &&
                   rules::pieceType(squares[c.from]) != kKing;
        });
    }
}

// The placeholder stands for no move.
ktBoard::Candidate ktBoard::_noMoveCandidate() const noexcept {
    return Candidate{illegalCellIndex, illegalCellIndex, 0, ktMoveKind::Simple, 0, 0, false, 0};
}

ktMovePtr ktBoard::_makeRecord(const Candidate& c) const {
    ktMovePtr record;
    switch (c.kind) {
        case ktMoveKind::Castling:
            record = rules::makeRecord<ktCastlingMove>(c.from, c.to, c.positionalVal, c.second, c.secondTo);
            break;
        case ktMoveKind::EnPassant:
            record = rules::makeRecord<ktEnPassantMove>(c.from, c.to, c.positionalVal, c.second);
            break;
        case ktMoveKind::Simple:
            record = rules::makeRecord<ktSimpleMove>(c.from, c.to, c.positionalVal);
            break;
    }
    record->canBePromoted = c.canBePromoted;
    record->promotionTo = c.promotionTo;
    return record;
}

ktMoveList ktBoard::findLegalMoves(bool asWhite, bool ignorePinnedCheck) {
    _collectLegalMoves(asWhite, ignorePinnedCheck, _ownScratch);
    ktMoveList out;
    out.reserve(_ownScratch.size());
    for (const Candidate& c : _ownScratch) out.push_back(_makeRecord(c));
    return out;
}

ktMoveList ktBoard::findStrictLegalMoves(bool asWhite) {
    ktMoveList list = findLegalMoves(asWhite, false);
    for (std::size_t i = list.size(); i-- > 0;) {
        if (!verifyLegality(list[i])) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return list;
}

bool ktBoard::verifyLegality(const ktMovePtr& testMove) {
    if (testMove->to == illegalCellIndex) return false;
    const bool kingMove = rules::pieceType(squares[testMove->from]) == kKing;
    // An en passant capture empties two squares of a line at once, which the pin test cannot see; it is
    // played and checked like a king move.
    const bool enPassant = testMove->kind() == ktMoveKind::EnPassant;
    if (!kingMove && !enPassant) return true;
    return _verifyKingSafeAfter(testMove);
}

bool ktBoard::_verifyKingSafeAfter(const ktMovePtr& testMove) {
    move(testMove);
    std::uint8_t kingSquare = testMove->to;
    if (rules::pieceType(squares[testMove->to]) != kKing) {
        const PieceCode ownKing = rules::pieceOf(kKing, rules::isWhite(squares[testMove->to]));
        kingSquare = illegalCellIndex;
        for (std::size_t i = 0; i < squares.size(); ++i) {
            if (squares[i] == ownKing) {
                kingSquare = static_cast<std::uint8_t>(i);
                break;
            }
        }
    }
    const bool legal = kingSquare == illegalCellIndex || !isSquareAttacked(kingSquare, _whiteTurnToMove);
    revert();
    return legal;
}

bool ktBoard::isChecked(bool asWhite) {
    // The search it replaced set the en passant pair; callers may still read it.
    _updateEnPassant();
    const std::uint8_t king = _kingSquare(asWhite);
    return king != illegalCellIndex && isSquareAttacked(king, !asWhite);
}

std::vector<std::uint8_t> ktBoard::_getFullRayFor(const ktMoveSet& set, std::uint8_t includesIndex) {
    if (!rules::isSlider(set.type)) return {};
    std::vector<std::uint8_t> ray;
    bool found = false;
    for (std::int8_t m : set.moves) {
        if (m < 0) {
            if (found) return ray;
            ray.clear();
            continue;
        }
        ray.push_back(static_cast<std::uint8_t>(m));
        if (m == includesIndex) found = true;
    }
    return found ? ray : std::vector<std::uint8_t>{};
}

std::vector<std::uint8_t> ktBoard::_getBlockAttackSquares(const ktSimpleMove& forMove) const {
    std::vector<std::uint8_t> block{forMove.from};
    const PieceCode kind = rules::pieceType(squares[forMove.from]);
    if (rules::isSlider(kind)) {
        const auto ray = _getRayIn(_findMoveSetFor(kind, forMove.from), forMove.to);
        block.insert(block.end(), ray.begin(), ray.end());
    }
    return block;
}

std::vector<std::uint8_t> ktBoard::_getRayIn(const ktMoveSet& mset, std::uint8_t to) {
    const auto& ms = mset.moves;
    std::size_t at = ms.size();
    for (std::size_t i = 0; i < ms.size(); ++i) {
        if (ms[i] >= 0 && static_cast<std::uint8_t>(ms[i]) == to) {
            at = i;
            break;
        }
    }
    if (at == ms.size()) return {};
    std::size_t start = 0;
    for (std::size_t i = at; i-- > 0;) {
        if (ms[i] < 0) {
            start = i;
            break;
        }
    }
    std::vector<std::uint8_t> out;
    for (std::size_t i = start; i < at; ++i)
        out.push_back(ms[i] < 0 ? 255 : static_cast<std::uint8_t>(ms[i]));
    return out;
}

std::uint64_t ktBoard::perft(int depth) {
    if (depth <= 0) return 1;
    const ktMoveList list = findStrictLegalMoves(_whiteTurnToMove);
    if (depth == 1) return list.size();
    std::uint64_t leaves = 0;
    for (const auto& m : list) {
        move(m);
        leaves += perft(depth - 1);
        revert();
    }
    return leaves;
}
