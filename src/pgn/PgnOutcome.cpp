/*
 * Maps the rules' verdict on a position to a PGN result and a flag for whether it is forced;
 * repetition and the fifty-move rule give a draw that is not.
 */
#include "pgn/PgnOutcome.h"

#include "rules/ktGameOutcome.h"

namespace pgn {

PositionOutcome outcomeOf(const ktBoard& board) {
    // Asked of a copy: the board's questions are not const.
    auto b = board.duplicate();
    // The side to move is the one mated, so White to move means Black won.
    const bool white = b->whiteTurnToMove();
    switch (rules::gameOutcome(*b)) {
        case rules::GameOutcome::Checkmate:
            return {white ? Result::BlackWins : Result::WhiteWins, true};
        case rules::GameOutcome::Stalemate:
        case rules::GameOutcome::InsufficientMaterial:
            return {Result::Draw, true};
        case rules::GameOutcome::ThreefoldRepetition:
        case rules::GameOutcome::FiftyMoveRule:
            return {Result::Draw, false};
        case rules::GameOutcome::Playing:
            break;
    }
    return {};
}

}  // namespace pgn
