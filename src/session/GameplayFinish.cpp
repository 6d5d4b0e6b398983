// The end of a game on the screen: the result window and the buttons left in reach, and the game as
// PGN on the clipboard.
#include "platform/engine/Clipboard.h"
#include "session/GameplayController.h"
#include "session/ui/GameManager.h"
#include "session/ui/GameOverWindow.h"
#include "shell/audio/SoundController.h"
#include "shell/ui/overlays/ToastManager.h"

void GameplayController::ended(const GameEnd& end) {
    if (end.check) SoundController::PlayChecked();
    _resultAside = false;
    if (_gameView) _gameView->IsReceivingInput(false);
    // Undo stays in reach over the result: it takes the last moves back and the game goes on. Nobody
    // is to move any more, and there is nothing left to hint or to resign.
    if (_gameUI) {
        _gameUI->SetDisableButtons(false);
        _gameUI->clearTurn();
        for (BasicButton* b : {_gameUI->ButtonHint, _gameUI->ButtonResign})
            if (b) b->SetDisable(true);
    }
    refreshUndoButton();
    if (gameOverWindow) {
        gameOverWindow->setNote(end.hintsUsed ? "Hints used" : "");
        gameOverWindow->show(end.title, end.reason, end.seconds, static_cast<float>(end.bestTime), end.win);
    }
}

void GameplayController::CopyPgn() {
    const std::string text = _session->currentPgn();
    if (text.empty()) {
        ToastManager::Instance().ShowToast("The game cannot be written as PGN");
        return;
    }
    // Told once the clipboard has answered (a browser's answer comes a little later).
    engine::Clipboard::setText(text, [](const std::string& refused) {
        ToastManager::Instance().ShowToast(refused.empty() ? "PGN copied"
                                                           : "The clipboard refused the game: " + refused);
    });
}
