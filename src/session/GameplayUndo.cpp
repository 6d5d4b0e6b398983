// Taking moves back and starting again on the same screen.
#include <algorithm>

#include "session/GameplayController.h"
#include "shell/ads/AdManager.h"

void GameplayController::cancelSearch() {
    if (AIAgent) AIAgent->CancelSolving();
    _computerThinking = false;
}

void GameplayController::invalidateTurn() {
    ++_turnStamp;
    _awaitingInput = false;
    _computerThinking = false;
    selectedPieceAt = -1;
    cachedCurrentLegalMoves.clear();
    clearHint();
    if (_choosingPromotion && PromotionPopup && PromotionPopup->isShown()) PromotionPopup->dismiss();
    _choosingPromotion = false;
    // The game goes on: a result shown for the position before is no longer true.
    if (gameOverWindow && gameOverWindow->isShown()) gameOverWindow->close();
    if (playWindow && playWindow->isShown()) playWindow->close();
    _gameOver = false;
    _resultAside = false;
    endReview();
}

void GameplayController::Undo() {
    if (!canUndo()) return;
    const bool overBefore = _gameOver;
    if (vsAI()) {
        if (IsPlayerTurnToMove()) {
            _gameLogic->revert();
            _gameLogic->revert();
        } else {
            _gameLogic->revert();
            cancelSearch();
        }
    } else {
        _gameLogic->revert();
    }
    invalidateTurn();
    if (overBefore) takeBackFinish();
    // The next move is one a player makes here: the draw rules see it.
    _drawRulesFrom = std::min(_drawRulesFrom, _gameLogic->moves.size() + 1);
    if (_gameView) {
        _gameView->KillAllRunningTween();
        _gameView->RefreshBoard(_gameLogic->squares);
    }
    // Back before any move of a person's, the clock waits for one again.
    if (_personPly >= 0 && static_cast<int>(_gameLogic->moves.size()) <= _personPly) {
        _personPly = -1;
        _personMoved = false;
        _gameTime->Stop();
    }
    resumeClock();
    if (_gameLogic->moves.size() > _setupPlies) {
        lastMove = _gameLogic->moves.back();
        ShowHintLastMove(lastMove);
    } else {
        lastMove = nullptr;
        if (_gameView) _gameView->ClearHintLastMove();
    }
    RefreshView();
}

void GameplayController::PlayAgain() {
    if (!_gameLogic) return;
    if (AdManager* ads = AdManager::instance.get()) ads->ShowInt();
    lastMove = nullptr;
    _gameLogic->ResetGame();
    invalidateTurn();
    if (_gameView) {
        _gameView->RefreshBoard(_gameLogic->squares);
        _gameView->KillAllRunningTween();
        _gameView->ClearHintLastMove();
        _gameView->ClearHints();
    }
    _gameTime->ResetTime();
    _personMoved = false;
    _bestTimeAllowed = true;
    _hintsUsed = false;
    _resigned = false;
    _result = pgn::Result::Unfinished;
    _finishPgn.clear();
    _counted = {};
    _personPly = -1;
    // Played again from the start position, the game is an ordinary one of its level.
    _startFen.clear();
    _setupPlies = 0;
    _drawRulesFrom = 0;
    if (vsAI()) cancelSearch();
    RefreshView();
}

void GameplayController::ResetGame() {
    PlayAgain();
    _awaitingInput = false;
    if (_gameView) _gameView->IsReceivingInput(false);
}
