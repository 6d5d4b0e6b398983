// Legal move search and check.
#include <algorithm>
#include <cstdlib>

#include "rules/ktBoard.h"
#include "rules/ktListSort.h"
#include "rules/ktMovePool.h"
#include "rules/ktValueModifiers.h"

namespace {

bool holds(const std::vector<std::uint8_t>& list, int v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

bool isSlider(int type) {
    return type == 2 || type == 4 || type == 5;
}

}  // namespace

// Walks the pseudo-moves of the piece on moveSet.from in table order, handing each to sink; stops early
// when sink returns true. Shared by the move search and the faster reach test.
template <typename Sink>
bool ktBoard::_walkPseudoMoves(const ktMoveSet& moveSet, Sink&& sink) const {
    const std::uint8_t from = moveSet.from;
    const std::int8_t p = squares[from];
    const int t = moveSet.type;
    const bool noRays = t == 6 || t == 3;
    bool rayOpen = true;
    bool quietAllowed = true;
    bool capturesAllowed = !(t == 1 || t == -1);
    const std::size_t n = moveSet.moves.size();
    for (std::size_t i = 0; i < n; ++i) {
        const int m = moveSet.moves[i];
        if (noRays) rayOpen = true;
        if (m == -1) {
            rayOpen = true;
            continue;
        }
        if (m == -2) {
            quietAllowed = false;
            capturesAllowed = true;
            continue;
        }
        if (quietAllowed && !rayOpen) continue;
        const std::int8_t target = squares[m];
        const auto to = static_cast<std::uint8_t>(m);
        if (target == 0 && quietAllowed) {
            if (sink(Candidate{from, to, moveSet.positionalValues[i], ktMoveKind::Simple, 0, 0, false, 0}))
                return true;
        } else if (target != 0 && (target > 0) != (p > 0)) {
            rayOpen = false;
            if (capturesAllowed) {
                const std::int8_t value = std::abs(target) == 6 ? ktValueModifiers::AlphaBeta_Weight_Check
                                                                : ktValueModifiers::AlphaBeta_Weight_Capture;
                if (sink(Candidate{from, to, value, ktMoveKind::Simple, 0, 0, false, 0})) return true;
            }
        } else if (target == 0 && capturesAllowed && !quietAllowed && m == _enPassantSquare) {
            if (sink(Candidate{from, to, ktValueModifiers::AlphaBeta_Weight_Capture, ktMoveKind::EnPassant,
                               _enPassantCapturesOn, 0, false, 0}))
                return true;
        } else if (target != 0) {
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
    if (last.to != illegalCellIndex && last.to < squares.size() && std::abs(squares[last.to]) == 1 &&
        std::abs(last.from - last.to) == _pawnDoubleMoveDistance) {
        _enPassantSquare = static_cast<std::uint8_t>(last.from >= _halfwaySquare ? last.from - boardWidth
                                                                                 : last.from + boardWidth);
        _enPassantCapturesOn = last.to;
    }
}

// Whether some move of findLegalMoves(asWhite, true) lands on target, when target holds a piece of the
// other side. Such a landing is a capture, which no unfiltered stage removes (castling and promotion land
// elsewhere or on the same squares, and the king-step filter only drops steps onto squares the other side
// reaches, which its own piece's square never is), so the pseudo-moves alone decide it.
bool ktBoard::_pseudoMovesReach(bool asWhite, std::uint8_t target) {
    _updateEnPassant();
    const std::size_t count = squares.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::int8_t p = squares[i];
        if (p == 0 || (p > 0) != asWhite) continue;
        const ktMoveSet& set = _findMoveSetFor(p, static_cast<std::uint8_t>(i));
        if (_walkPseudoMoves(set, [target](const Candidate& c) { return c.to == target; })) return true;
    }
    return false;
}

ktMoveList ktBoard::_removeIllegalMoves(const ktMoveSet& moveSet) const {
    std::vector<Candidate> found;
    _collectPseudoMoves(moveSet, found);
    ktMoveList out;
    out.reserve(found.size());
    for (const auto& c : found) out.push_back(_makeRecord(c));
    return out;
}

void ktBoard::_collectLegalMoves(bool asWhite, bool ignorePinnedCheck, std::vector<Candidate>& result) {
    // The en passant pair comes from the last move of the history.
    _updateEnPassant();

    // Pseudo-moves of both sides in one pass.
    result.clear();
    std::vector<Candidate>& opponent = _opponentScratch;
    opponent.clear();
    const std::size_t count = squares.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::int8_t p = squares[i];
        if (p == 0) continue;
        const ktMoveSet& set = _findMoveSetFor(p, static_cast<std::uint8_t>(i));
        _collectPseudoMoves(set, (p > 0) == asWhite ? result : opponent);
    }

    // Castling candidates.
    const std::uint8_t kingMoves = asWhite ? _whiteKingMoves : _blackKingMoves;
    const bool hasCastled = asWhite ? whiteHasCastled : blackHasCastled;
    const auto& rooks = asWhite ? _whiteRooksStart : _blackRooksStart;
    const auto& rightCross = asWhite ? _whiteRightCastleCrossSquares : _blackRightCastleCrossSquares;
    const auto& leftCross = asWhite ? _whiteLeftCastleCrossSquares : _blackLeftCastleCrossSquares;
    const std::int8_t ownRook = asWhite ? 2 : -2;
    const std::int8_t ownKing = asWhite ? 6 : -6;
    auto allEmpty = [this](const std::vector<std::uint8_t>& list) {
        for (std::uint8_t s : list)
            if (squares[s] != 0) return false;
        return true;
    };
    const bool castleBase = kingMoves == 0 && !hasCastled && castlingAllowed;
    bool shortCastle = castleBase && (asWhite ? _whiteRightRookMoves : _blackRightRookMoves) == 0 &&
                       rooks.size() >= 2 && squares[rooks[1]] == ownRook && allEmpty(rightCross);
    bool longCastle = castleBase && (asWhite ? _whiteLeftRookMoves : _blackLeftRookMoves) == 0 &&
                      !rooks.empty() && squares[rooks[0]] == ownRook && allEmpty(leftCross);

    // Checks, pins and attacked crossing squares.
    bool inCheck = false;
    for (const Candidate& e : opponent) {
        const std::int8_t target = squares[e.to];
        if (std::abs(target) == 6) {
            inCheck = true;
            shortCastle = longCastle = false;
            continue;
        }
        if (target != 0) {
            const ktMoveSet& set = _findMoveSetFor(squares[e.from], e.from);
            if (isSlider(set.type)) {
                // Find the ray holding e.to, then walk it towards the king.
                const auto& ms = set.moves;
                std::size_t start = 0;
                std::size_t end = 0;
                bool found = false;
                for (std::size_t i = 0; i <= ms.size(); ++i) {
                    if (i == ms.size() || ms[i] < 0) {
                        for (std::size_t k = start; k < i && !found; ++k) found = ms[k] == e.to;
                        if (found) {
                            end = i;
                            break;
                        }
                        start = i + 1;
                    }
                }
                if (found) {
                    int occupied = 0;
                    std::size_t kingAt = end;
                    for (std::size_t k = start; k < end; ++k) {
                        const std::int8_t s = squares[static_cast<std::uint8_t>(ms[k])];
                        if (s == ownKing) {
                            kingAt = k;
                            break;
                        }
                        if (s != 0) ++occupied;
                    }
                    if (kingAt != end && occupied == 1 && !ignorePinnedCheck) {
                        auto onCut = [&](std::uint8_t sq) {
                            for (std::size_t k = start; k < kingAt; ++k)
                                if (static_cast<std::uint8_t>(ms[k]) == sq) return true;
                            return false;
                        };
                        std::erase_if(result, [&](const Candidate& c) {
                            return onCut(c.from) && !onCut(c.to) && c.to != e.from;
                        });
                    }
                }
            }
        }
        if (shortCastle && holds(rightCross, e.to)) shortCastle = false;
        if (longCastle && holds(leftCross, e.to)) longCastle = false;
    }

    // Castling moves.
    if (longCastle) {
        result.push_back({asWhite ? _whiteKingStart : _blackKingStart,
                          asWhite ? _whiteKingLeftCastleTo : _blackKingLeftCastleTo,
                          ktValueModifiers::AlphaBeta_Weight_LongCastle, ktMoveKind::Castling, rooks[0],
                          asWhite ? _whiteRookLeftCastleTo : _blackRookLeftCastleTo, false, 0});
    }
    if (shortCastle) {
        result.push_back({asWhite ? _whiteKingStart : _blackKingStart,
                          asWhite ? _whiteKingRightCastleTo : _blackKingRightCastleTo,
                          ktValueModifiers::AlphaBeta_Weight_ShortCastle, ktMoveKind::Castling, rooks[1],
                          asWhite ? _whiteRookRightCastleTo : _blackRookRightCastleTo, false, 0});
    }

    // Promotion choices.
    if (promotionToAny) {
        const std::int8_t ownPawn = asWhite ? 1 : -1;
        const std::int8_t sign = asWhite ? 1 : -1;
        const std::size_t n = result.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (squares[result[i].from] != ownPawn) continue;
            if (asWhite ? result[i].to >= _whitePromotionBelow : result[i].to < _blackPromotionAbove)
                continue;
            result[i].canBePromoted = true;
            result[i].promotionTo = static_cast<std::int8_t>(5 * sign);
            // Appending while looping is the same as collecting first: the loop stops at the old end.
            for (int kind : {4, 3, 2}) {
                Candidate copy = result[i];
                copy.promotionTo = static_cast<std::int8_t>(kind * sign);
                result.push_back(copy);
            }
        }
    }

    // Highest positional value first, ties as the list sort leaves them.
    rules::ktListSort(
        result, [](const Candidate& a, const Candidate& b) { return a.positionalVal < b.positionalVal; });
    std::reverse(result.begin(), result.end());

    // King steps onto squares the opponent reaches (pawn forward steps are not attacks).
    std::uint64_t attacked = 0;
    for (const Candidate& e : opponent) {
        if (std::abs(squares[e.from]) != 1 && e.to < 64) attacked |= std::uint64_t{1} << e.to;
    }
    std::erase_if(result, [&](const Candidate& c) {
        return std::abs(squares[c.from]) == 6 && c.to < 64 && (attacked >> c.to & 1u);
    });

    // The placeholder stands for no move.
    const Candidate placeholder{illegalCellIndex, illegalCellIndex, 0, ktMoveKind::Simple, 0, 0, false, 0};
    if (result.empty()) result.push_back(placeholder);

    // Out of check: block or capture a single checker, or move the king.
    if (inCheck && !ignorePinnedCheck) {
        const Candidate* checker = nullptr;
        int checkers = 0;
        for (const Candidate& e : opponent) {
            if (std::abs(squares[e.to]) == 6) {
                if (checkers == 0) checker = &e;
                ++checkers;
            }
        }
        if (checkers == 1) {
            ktSimpleMove checkMove(checker->from, checker->to, checker->positionalVal);
            const std::vector<std::uint8_t> block = _getBlockAttackSquares(checkMove);
            std::erase_if(result, [&](const Candidate& c) {
                return c.to != illegalCellIndex && !holds(block, c.to) && std::abs(squares[c.from]) != 6;
            });
        } else {
            std::erase_if(result, [&](const Candidate& c) {
                return c.from < illegalCellIndex && std::abs(squares[c.from]) != 6;
            });
        }
        if (result.empty()) result.push_back(placeholder);
    }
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
    const bool kingMove = std::abs(squares[testMove->from]) == 6;
    // An en passant capture empties two squares of a line at once, which the pin test cannot see; it is
    // played and checked like a king move.
    const bool enPassant = testMove->kind() == ktMoveKind::EnPassant;
    if (!kingMove && !enPassant) return true;
    return _verifyKingSafeAfter(testMove);
}

bool ktBoard::_verifyKingSafeAfter(const ktMovePtr& testMove) {
    move(testMove);
    std::uint8_t kingSquare = testMove->to;
    if (std::abs(squares[testMove->to]) != 6) {
        const std::int8_t ownKing = squares[testMove->to] > 0 ? 6 : -6;
        kingSquare = illegalCellIndex;
        for (std::size_t i = 0; i < squares.size(); ++i) {
            if (squares[i] == ownKing) {
                kingSquare = static_cast<std::uint8_t>(i);
                break;
            }
        }
    }
    const bool legal = kingSquare == illegalCellIndex || !_pseudoMovesReach(_whiteTurnToMove, kingSquare);
    revert();
    return legal;
}

bool ktBoard::isChecked(bool asWhite) {
    _collectLegalMoves(!asWhite, false, _replyScratch);
    for (const Candidate& c : _replyScratch) {
        if (c.to != illegalCellIndex && std::abs(squares[c.to]) == 6) return true;
    }
    return false;
}

std::vector<std::uint8_t> ktBoard::_getFullRayFor(const ktMoveSet& set, std::uint8_t includesIndex) {
    if (!isSlider(set.type)) return {};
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
    const int kind = std::abs(squares[forMove.from]);
    if (isSlider(kind)) {
        const auto ray = _getRayIn(_findMoveSetFor(static_cast<std::int8_t>(kind), forMove.from), forMove.to);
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
