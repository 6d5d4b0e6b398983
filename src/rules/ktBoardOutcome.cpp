// Outcome tests: stalemate, the repeated-move rule, and two tests the game does not call.
#include <algorithm>

#include "platform/base/Log.h"
#include "rules/ktBoard.h"

// The check test comes first because having no moves while in check is mate, which this method
// doesn't report; it also spares the move search. The strict list is needed here, since
// findLegalMoves puts a placeholder into an empty result and only the strict search removes it.
bool ktBoard::isStalemate(std::string& reason) {
    const bool side = _whiteTurnToMove;
    if (!isChecked(side) && findStrictLegalMoves(side).empty()) {
        reason = "No legals move";
        return true;
    }
    if (perpeptualCheck()) {
        reason = "Draw by Threefold Repetition rule";
        return true;
    }
    reason.clear();
    return false;
}

bool ktBoard::perpeptualCheck() const {
    const int n = static_cast<int>(moves.size());
    if (n == 0) return false;
    const ktSimpleMove& last = *moves.back();
    int count = 0;
    const int limit = std::min(n, 16);
    // Compares the last move with those 4, 8 and 12 plies before it. All three must match to pass
    // the final test, so the history needs at least 13 moves; k < limit keeps the index from going
    // below zero.
    for (int k = 4; k <= 12 && k < limit; k += 4) {
        const ktSimpleMove& earlier = *moves[n - 1 - k];
        if (earlier.from == last.from && earlier.to == last.to) {
            ++count;
            platform::Log::debug("sameMove: " + std::to_string(count));
        }
    }
    return count > 2;
}

bool ktBoard::is50Moves() const {
    // The rewinding is done on a copy because revert changes the board. Each move is tested before
    // it is reverted, while its piece still stands on last.to.
    auto d = duplicate();
    int count = 0;
    while (!d->moves.empty()) {
        const ktSimpleMove& last = *d->moves.back();
        const bool pawnMove =
            last.to < d->squares.size() && rules::pieceType(d->squares[last.to]) == rules::kPawn;
        if (pawnMove || last.capturedType != rules::kEmpty) break;
        d->revert();
        ++count;
    }
    return count >= 50;
}

bool ktBoard::KingIsDead(bool asWhite) const {
    const rules::PieceCode king = rules::pieceOf(rules::kKing, asWhite);
    return std::find(squares.begin(), squares.end(), king) == squares.end();
}
