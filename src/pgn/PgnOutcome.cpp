#include "pgn/PgnOutcome.h"

#include "rules/ktDrawRules.h"

namespace pgn {

PositionOutcome outcomeOf(const ktBoard& board) {
    // Asked of a copy: the board's questions are not const.
    auto b = board.duplicate();
    const bool side = b->whiteTurnToMove();
    if (b->findStrictLegalMoves(side).empty()) {
        if (b->isChecked(side)) return {side ? Result::BlackWins : Result::WhiteWins, true};
        return {Result::Draw, true};
    }
    switch (rules::drawByRule(*b)) {
        case rules::DrawRule::InsufficientMaterial:
            return {Result::Draw, true};
        case rules::DrawRule::ThreefoldRepetition:
        case rules::DrawRule::FiftyMoveRule:
            return {Result::Draw, false};
        case rules::DrawRule::None:
            break;
    }
    return {};
}

}  // namespace pgn
