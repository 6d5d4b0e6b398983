/*
 * Looks for a legal move before any draw rule, because mate outranks them: a mating move that is
 * also the hundredth quiet ply gives Checkmate.
 */
#include "rules/ktGameOutcome.h"

#include "rules/ktDrawRules.h"

namespace rules {

GameOutcome gameOutcome(ktBoard& board) {
    const bool side = board.whiteTurnToMove();
    // Without a legal move, check alone separates the two results.
    if (board.findStrictLegalMoves(side).empty())
        return board.isChecked(side) ? GameOutcome::Checkmate : GameOutcome::Stalemate;
    switch (drawByRule(board)) {
        case DrawRule::ThreefoldRepetition:
            return GameOutcome::ThreefoldRepetition;
        case DrawRule::FiftyMoveRule:
            return GameOutcome::FiftyMoveRule;
        case DrawRule::InsufficientMaterial:
            return GameOutcome::InsufficientMaterial;
        case DrawRule::None:
            break;
    }
    return GameOutcome::Playing;
}

}  // namespace rules
