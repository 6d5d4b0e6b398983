// A piece carried to its square: the same moves, marks, promotion choice and error mark as two taps.
#include "session/GameplayController.h"
#include "shell/audio/SoundController.h"

bool GameplayController::BeginDragFromPlayer(int square) {
    if (!_session->isAwaitingInput() || _session->isPaused() || isReviewing()) return false;
    if (!_session->isPersonsTurn()) return false;
    bool movable = false;
    for (const ktMovePtr& m : _session->legalMoves()) movable = movable || m->from == square;
    if (!movable) return false;
    // Chosen as a tap chooses it, so that its targets are marked while it is carried. A piece chosen
    // before is let go first: a press on the rook after the king is not a castling.
    if (selectedPieceAt != square) {
        selectedPieceAt = -1;
        ProcessInputFromPlayer(square);
    }
    return selectedPieceAt == square;
}

void GameplayController::ProcessDropFromPlayer(int from, int to) {
    if (!_session->isAwaitingInput() || _session->isPaused() || isReviewing()) return;
    if (!_session->isPersonsTurn()) return;
    // Back on its own square, or off the board: it stays chosen, as after a tap on it.
    if (to == from || to < 0 || to >= 64) return;
    selectedPieceAt = from;
    if (processAvailableMove(movesOnto(from, to))) return;
    // Not a move of this piece: it goes back, the drop square shows why, and the turn starts over.
    selectedPieceAt = -1;
    SoundController::PlayError();
    if (_gameView) _gameView->ShowError(to);
    showMovable();
    showLastMove();
}
