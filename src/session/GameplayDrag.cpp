// A piece carried to its square: the same moves, hints, promotion choice and error mark as two taps.
#include "session/GameplayController.h"
#include "shell/audio/SoundController.h"

bool GameplayController::BeginDragFromPlayer(int square) {
    if (!_gameLogic || !_awaitingInput || _paused || isReviewing()) return false;
    if (!IsPlayerTurnToMove() && !is2Players()) return false;
    bool movable = false;
    for (const ktMovePtr& m : GetLegalMoves(is2Players())) movable = movable || m->from == square;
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
    if (!_gameLogic || !_awaitingInput || _paused || isReviewing()) return;
    if (!IsPlayerTurnToMove() && !is2Players()) return;
    // Back on its own square, or off the board: it stays chosen, as after a tap on it.
    if (to == from || to < 0 || to >= 64) return;
    ktMoveList matching;
    for (const ktMovePtr& m : GetLegalMoves(is2Players())) {
        if (m->from != from) continue;
        const bool castlesWith =
            m->kind() == ktMoveKind::Castling && static_cast<const ktCastlingMove&>(*m).secondFrom == to;
        if (m->to == to || castlesWith) matching.push_back(m);
    }
    selectedPieceAt = from;
    if (processAvailableMove(matching)) return;
    // Not a move of this piece: it goes back, the drop square shows why, and the turn starts over.
    selectedPieceAt = -1;
    SoundController::PlayError();
    if (_gameView) _gameView->ShowError(to);
    DisplayHintPieceCanMove(std::nullopt);
    ShowHintLastMove(lastMove);
}
