/*
 * Plays random games on a ktBoard and, at each position reached, compares its move lists and check
 * tests with a slow, plain search. That search, Reference, turns table entries into pseudo-moves
 * with removeIllegal, builds attack tests on top of them, filters the result in legal and finally
 * plays king moves and en passant captures in strict. It changes the squares of the board it
 * refers to and puts them back, and it rewrites the en passant fields, so the test hands it a
 * duplicate. Order counts in the comparison, so the sequence in which records are added, sorted
 * and erased is part of the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "RulesTestSupport.h"
#include "rules/ktBoard.h"
#include "rules/ktListSort.h"

using namespace rules_test;

namespace {

// The move search written out step by step on records, with no buffers, bitboards or reach shortcuts: the
// oracle the board's faster search must agree with, record for record.
struct Reference {
    ktBoard& b;

    static bool has(const std::vector<std::uint8_t>& l, int v) {
        return std::find(l.begin(), l.end(), v) != l.end();
    }

    // Walks one table entry as a flat list: -1 opens a new ray, -2 switches to pawn captures. For
    // a white pawn on 52 the list is 44, 36, -1, -2, 43, 45; a piece on 44 closes the ray and so
    // also rules out 36, while 43 and 45 are both still looked at.
    ktMoveList removeIllegal(const ktMoveSet& set) {
        ktMoveList out;
        const std::int8_t p = b.squares[set.from];
        const int t = set.type;
        bool rayOpen = true, quietAllowed = true, capturesAllowed = !(t == 1 || t == -1);
        for (std::size_t i = 0; i < set.moves.size(); ++i) {
            const int m = set.moves[i];
            // King and knight targets do not block one another, so the ray is reopened for each.
            if (t == 6 || t == 3) rayOpen = true;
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
            const int s = b.squares[m];
            if (s == 0 && quietAllowed) {
                out.push_back(std::make_shared<ktSimpleMove>(set.from, m, set.positionalValues[i]));
            } else if (s != 0 && ((s > 0) != (p > 0))) {
                // A pawn facing an enemy piece gets no move here, yet the ray still closes below,
                // which stops the double step behind it.
                if (capturesAllowed)
                    out.push_back(std::make_shared<ktSimpleMove>(set.from, m, std::abs(s) == 6 ? 50 : 127));
                rayOpen = false;
            } else if (s == 0 && capturesAllowed && !quietAllowed && m == b._enPassantSquare) {
                // Relies on the target worked out at the start of legal, so that must have run for
                // the current position.
                out.push_back(std::make_shared<ktEnPassantMove>(set.from, m, 127, b._enPassantCapturesOn));
            } else if (s != 0) {
                rayOpen = false;
            }
        }
        return out;
    }

    const ktMoveSet& table(int sq) { return b._findMoveSetFor(b.squares[sq], static_cast<std::uint8_t>(sq)); }

    // Whether byWhite could capture a piece standing on square: a stand-in of the other side is put there
    // and byWhite's pseudo-moves are generated.
    bool attacked(int square, bool byWhite) {
        const std::int8_t saved = b.squares[square];
        b.squares[square] = static_cast<std::int8_t>(byWhite ? -3 : 3);
        bool hit = false;
        for (int i = 0; i < 64 && !hit; ++i) {
            const int p = b.squares[i];
            if (p == 0 || (p > 0) != byWhite) continue;
            for (const auto& m : removeIllegal(table(i)))
                if (m->to == square) hit = true;
        }
        b.squares[square] = saved;
        return hit;
    }

    int kingOf(bool white) {
        for (int i = 0; i < 64; ++i)
            if (b.squares[i] == (white ? 6 : -6)) return i;
        return -1;
    }

    // Returns the moves of one side, highest value first, or a single placeholder, so the list is
    // never empty. With ignore set, pins, en passant exposure and the duty to answer a check are
    // skipped, but king moves onto attacked squares are still removed.
    ktMoveList legal(bool asWhite, bool ignore) {
        b._enPassantSquare = b._enPassantCapturesOn = b.illegalCellIndex;
        if (!b.moves.empty()) {
            const auto& L = *b.moves.back();
            if (L.to != b.illegalCellIndex && std::abs(b.squares[L.to]) == 1 &&
                std::abs(L.from - L.to) == b._pawnDoubleMoveDistance) {
                // The target is the square passed over: 52 to 36 gives 52 - 8 = 44, and 12 to 28
                // gives 12 + 8 = 20.
                b._enPassantSquare =
                    L.from >= b._halfwaySquare ? L.from - b.boardWidth : L.from + b.boardWidth;
                b._enPassantCapturesOn = L.to;
            }
        }
        ktMoveList result, opp;
        for (int i = 0; i < 64; ++i) {
            const int p = b.squares[i];
            if (p == 0) continue;
            auto list = removeIllegal(table(i));
            auto& into = (p > 0) == asWhite ? result : opp;
            into.insert(into.end(), list.begin(), list.end());
        }
        const int kingMoves = asWhite ? b._whiteKingMoves : b._blackKingMoves;
        const bool castled = asWhite ? b.whiteHasCastled : b.blackHasCastled;
        const auto& rooks = asWhite ? b._whiteRooksStart : b._blackRooksStart;
        const auto& right = asWhite ? b._whiteRightCastleCrossSquares : b._blackRightCastleCrossSquares;
        const auto& left = asWhite ? b._whiteLeftCastleCrossSquares : b._blackLeftCastleCrossSquares;
        const int rook = asWhite ? 2 : -2;
        auto empty = [&](const std::vector<std::uint8_t>& l) {
            return std::all_of(l.begin(), l.end(), [&](std::uint8_t s) { return b.squares[s] == 0; });
        };
        // The rook's square is tested as well as its move count, because a rook captured at home
        // has made no moves.
        bool shortC = kingMoves == 0 && (asWhite ? b._whiteRightRookMoves : b._blackRightRookMoves) == 0 &&
                      !castled && b.castlingAllowed && b.squares[rooks[1]] == rook && empty(right);
        bool longC = kingMoves == 0 && (asWhite ? b._whiteLeftRookMoves : b._blackLeftRookMoves) == 0 &&
                     !castled && b.castlingAllowed && b.squares[rooks[0]] == rook && empty(left);
        bool inCheck = false;
        for (const auto& e : opp) {
            if (std::abs(b.squares[e->to]) == 6) {
                inCheck = true;
                shortC = longC = false;
                continue;
            }
            if (b.squares[e->to] != 0) {
                // Looks for a pin along the attacker's whole ray. With a black rook on 4, a white
                // rook on 36 and the white king on 60, one piece stands before the king, so the
                // white rook keeps its moves on that file and the capture on 4 and loses the rest.
                // Two pieces in between mean no pin.
                auto ray = ktBoard::_getFullRayFor(table(e->from), e->to);
                if (!ray.empty()) {
                    const int king = b.squares[e->from] < 0 ? 6 : -6;
                    int counted = 0;
                    std::size_t k = 0;
                    for (; k < ray.size(); ++k) {
                        if (b.squares[ray[k]] == king) break;
                        if (b.squares[ray[k]] != 0) ++counted;
                    }
                    if (k < ray.size() && counted == 1) {
                        ray.resize(k);
                        if (!ignore) {
                            for (std::size_t j = result.size(); j-- > 0;) {
                                const auto& m = *result[j];
                                if (has(ray, m.from) && !has(ray, m.to) && m.to != e->from)
                                    result.erase(result.begin() + static_cast<std::ptrdiff_t>(j));
                            }
                        }
                    }
                }
            }
        }
        auto pathSafe = [&](int destination) {
            const int start = asWhite ? b._whiteKingStart : b._blackKingStart;
            // Both ends are tested: castling from 60 to 62 needs 60, 61 and 62 free of attack.
            for (int sq = start;; sq += destination > start ? 1 : -1) {
                if (attacked(sq, !asWhite)) return false;
                if (sq == destination) return true;
            }
        };
        if (longC && !pathSafe(asWhite ? b._whiteKingLeftCastleTo : b._blackKingLeftCastleTo)) longC = false;
        if (shortC && !pathSafe(asWhite ? b._whiteKingRightCastleTo : b._blackKingRightCastleTo))
            shortC = false;
        if (longC) {
            result.push_back(std::make_shared<ktCastlingMove>(
                asWhite ? b._whiteKingStart : b._blackKingStart,
                asWhite ? b._whiteKingLeftCastleTo : b._blackKingLeftCastleTo, 30, rooks[0],
                asWhite ? b._whiteRookLeftCastleTo : b._blackRookLeftCastleTo));
        }
        if (shortC) {
            result.push_back(std::make_shared<ktCastlingMove>(
                asWhite ? b._whiteKingStart : b._blackKingStart,
                asWhite ? b._whiteKingRightCastleTo : b._blackKingRightCastleTo, 30, rooks[1],
                asWhite ? b._whiteRookRightCastleTo : b._blackRookRightCastleTo));
        }
        if (b.promotionToAny) {
            ktMoveList extra;
            const int sign = asWhite ? 1 : -1;
            for (const auto& m : result) {
                if (b.squares[m->from] != sign) continue;
                if (asWhite ? m->to >= b._whitePromotionBelow : m->to < b._blackPromotionAbove) continue;
                m->canBePromoted = true;
                // The original record becomes the queen; the other three are gathered apart, since
                // adding to result here could invalidate the loop running over it.
                m->promotionTo = static_cast<std::int8_t>(5 * sign);
                for (int kind : {4, 3, 2}) {
                    auto d = m->duplicate();
                    d->promotionTo = static_cast<std::int8_t>(kind * sign);
                    extra.push_back(d);
                }
            }
            result.insert(result.end(), extra.begin(), extra.end());
        }
        // std::sort promises no order for equal values, so the project's own sort is used to match
        // the lists record for record. Reversing afterwards turns ties round too, so a descending
        // sort would not be the same.
        rules::ktListSort(result, [](const ktMovePtr& x, const ktMovePtr& y) {
            return x->positionalVal < y->positionalVal;
        });
        std::reverse(result.begin(), result.end());
        for (std::size_t j = result.size(); j-- > 0;) {
            const auto& m = *result[j];
            if (m.from >= 64 || std::abs(b.squares[m.from]) != 6) continue;
            const std::int8_t king = b.squares[m.from];
            // The king is lifted first so that it does not shield the square behind it: with a
            // black rook on 56 and the king on 60, 61 is still attacked.
            b.squares[m.from] = 0;
            const bool unsafe = attacked(m.to, !asWhite);
            b.squares[m.from] = king;
            if (unsafe) result.erase(result.begin() + static_cast<std::ptrdiff_t>(j));
        }
        if (!ignore) {
            for (std::size_t j = result.size(); j-- > 0;) {
                if (result[j]->kind() != ktMoveKind::EnPassant) continue;
                const auto& e = static_cast<const ktEnPassantMove&>(*result[j]);
                // Two pawns leave their squares at once, which the pin search misses. With the
                // white king on 24, a black pawn on 27, a white pawn on 28 and a black rook on 31,
                // capturing from 28 to 19 empties 27 and 28 and opens the row.
                const auto saved = b.squares;
                b.squares[e.to] = b.squares[e.from];
                b.squares[e.from] = 0;
                b.squares[e.attackingSquare] = 0;
                const int king = kingOf(asWhite);
                const bool unsafe = king >= 0 && attacked(king, !asWhite);
                b.squares = saved;
                if (unsafe) result.erase(result.begin() + static_cast<std::ptrdiff_t>(j));
            }
        }
        auto placeholder = [&] {
            return std::make_shared<ktSimpleMove>(b.illegalCellIndex, b.illegalCellIndex, 0);
        };
        // Added before the check filter, whose guards on illegalCellIndex let the placeholder
        // through without reading a square.
        if (result.empty()) result.push_back(placeholder());
        if (inCheck && !ignore) {
            ktMoveList checkers;
            for (const auto& e : opp)
                if (std::abs(b.squares[e->to]) == 6) checkers.push_back(e);
            // One checker can be blocked or captured. With more, just king moves remain, apart
            // from en passant captures, which were already played out above.
            if (checkers.size() == 1) {
                const auto block = b._getBlockAttackSquares(*checkers[0]);
                for (std::size_t j = result.size(); j-- > 0;) {
                    const auto& m = *result[j];
                    if (m.to != b.illegalCellIndex && !has(block, m.to) &&
                        m.kind() != ktMoveKind::EnPassant && std::abs(b.squares[m.from]) != 6)
                        result.erase(result.begin() + static_cast<std::ptrdiff_t>(j));
                }
            } else {
                for (std::size_t j = result.size(); j-- > 0;) {
                    const auto& m = *result[j];
                    if (m.from < b.illegalCellIndex && m.kind() != ktMoveKind::EnPassant &&
                        std::abs(b.squares[m.from]) != 6)
                        result.erase(result.begin() + static_cast<std::ptrdiff_t>(j));
                }
            }
            if (result.empty()) result.push_back(placeholder());
        }
        return result;
    }

    // An en passant capture is played and checked like a king move.
    bool verify(const ktMovePtr& m) {
        // Drops the placeholder, so strict, unlike legal, can return an empty list.
        if (m->to == b.illegalCellIndex) return false;
        const bool king = std::abs(b.squares[m->from]) == 6;
        if (!king && m->kind() != ktMoveKind::EnPassant) return true;
        b.move(m);
        int kingSquare = -1;
        // After the move the turn has passed on, so the mover's king belongs to the side not to
        // move.
        const int own = b.whiteTurnToMove() ? -6 : 6;
        for (int i = 0; i < 64; ++i)
            if (b.squares[i] == own) kingSquare = i;
        bool ok = true;
        // Pins are ignored for the replies, because a pinned piece still gives check.
        for (const auto& r : legal(b.whiteTurnToMove(), true))
            if (r->to == kingSquare) ok = false;
        b.revert();
        return ok;
    }

    ktMoveList strict(bool asWhite) {
        auto list = legal(asWhite, false);
        for (std::size_t j = list.size(); j-- > 0;)
            if (!verify(list[j])) list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
        return list;
    }

    bool checked(bool asWhite) {
        const int king = kingOf(asWhite);
        return king >= 0 && attacked(king, !asWhite);
    }
};

std::string full(const ktMoveList& list) {
    std::string out;
    for (const auto& m : list) {
        out += text(*m) + "/" + std::to_string(m->positionalVal) + "/" +
               std::to_string(static_cast<int>(m->kind())) + (m->canBePromoted ? "p" : "") + " ";
    }
    return out;
}

}  // namespace

// Random games from a few start positions (castling, promotions with and without choices), comparing every
// list in full: order, positional values, record kinds and promotion marks. Slow under the sanitizers.
TEST(LegalMovesSlow, RandomGamesAgreeWithTheStepByStepSearch) {
    std::mt19937 rng(12345);
    const char* starts[] = {"", "r3k2r/pppq1ppp/2n2n2/3pp3/1b1PP1b1/2N2N2/PPPQ1PPP/R3K2R",
                            "4k3/1P4P1/8/8/8/8/1p4p1/4K3", "r3k2r/8/8/8/8/8/8/R3K2R"};
    int positions = 0;
    for (int game = 0; game < 200; ++game) {
        const char* start = starts[game % 4];
        auto b = *start ? boardFrom(start, true) : std::make_unique<ktBoard>();
        // Each start meets both settings over the games, since 4 and 3 share no factor.
        b->promotionToAny = game % 3 == 0;
        for (int ply = 0; ply < 120; ++ply) {
            const bool side = b->whiteTurnToMove();
            auto ref = b->duplicate();
            ref->promotionToAny = b->promotionToAny;
            Reference r{*ref};
            for (bool asWhite : {true, false}) {
                for (bool ignore : {false, true}) {
                    ASSERT_EQ(full(b->findLegalMoves(asWhite, ignore)), full(r.legal(asWhite, ignore)))
                        << b->boardToFEN() << " side " << asWhite << " ignore " << ignore;
                }
                ASSERT_EQ(b->isChecked(asWhite), r.checked(asWhite)) << b->boardToFEN();
            }
            const auto list = b->findStrictLegalMoves(side);
            ASSERT_EQ(full(list), full(r.strict(side))) << b->boardToFEN();
            ASSERT_EQ(b->boardToFEN(), ref->boardToFEN());
            ++positions;
            // An empty list ends the game and would make the modulo below divide by zero.
            if (list.empty()) break;
            b->move(list[rng() % list.size()]);
        }
    }
    // Guards against games ending so early that little is compared.
    EXPECT_GT(positions, 1000);
}
