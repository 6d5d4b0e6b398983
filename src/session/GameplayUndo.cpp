// Taking moves back and starting again on the same screen.
#include "session/GameplayController.h"
#include "session/ui/GameOverWindow.h"
#include "session/ui/PlayWindow.h"
#include "session/ui/PromotionPopup.h"
#include "shell/ads/AdManager.h"

void GameplayController::invalidateScreen() {
    selectedPieceAt = -1;
    if (_choosingPromotion && PromotionPopup && PromotionPopup->isShown()) PromotionPopup->dismiss();
    _choosingPromotion = false;
    // The game goes on: a result shown for the position before is no longer true.
    if (gameOverWindow && gameOverWindow->isShown()) gameOverWindow->close();
    if (playWindow && playWindow->isShown()) playWindow->close();
    _resultAside = false;
    endReview();
}

void GameplayController::Undo() {
    if (!_session->canUndo()) return;
    invalidateScreen();
    _session->undo();
}

void GameplayController::PlayAgain() {
    if (AdManager* ads = AdManager::instance.get()) ads->ShowInt();
    invalidateScreen();
    if (_gameView) _gameView->ClearHintLastMove();
    _session->playAgain();
}
