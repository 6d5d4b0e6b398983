// The screen's side of the session: its start with the fade-in, the settings pause, home and back.
#include <utility>

#include "session/GameplayController.h"
#include "session/ui/GameManager.h"
#include "session/ui/GameOverWindow.h"
#include "session/ui/MoveListView.h"
#include "session/ui/ReviewBar.h"
#include "shell/ads/AdManager.h"
#include "shell/app/GameController.h"
#include "shell/screens/SettingsController.h"
#include "shell/ui/overlays/FadeManager.h"
#include "shell/ui/overlays/ToastManager.h"

// The board is set up before the fade but takes no input until later. The clock and the turn wait
// for the fade's end, so a resumed game loses no time behind it.
void GameplayController::Start() {
    _session->begin(_start);
    showNewGame();
    finishedInit = true;
    wireButtons();
    if (_gameView) _gameView->IsReceivingInput(false);

    engine::Ref<GameplayController> self(this);
    const auto begin = [self] {
        if (GameplayController* c = self.get())
            if (!c->_session->hasLeft()) {
                // Starts the clock only if a person has already moved, as in a resumed game; a new
                // game's clock waits for the first move.
                c->_session->resumeClock();
                c->RefreshView();
            }
    };
    // Without a fade the game begins at once; otherwise nothing would ever start it.
    if (FadeManager::Instance)
        FadeManager::Instance->hide(kFadeSeconds, begin);
    else
        begin();
}

// A layout may lack any of these buttons, so each is tested before it is wired.
void GameplayController::wireButtons() {
    engine::Ref<GameplayController> self(this);
    if (_gameUI) {
        if (_gameUI->ButtonSettings)
            _gameUI->ButtonSettings->OnClick = [self] {
                if (self) self->OpenSettings();
            };
        if (_gameUI->ButtonHome)
            _gameUI->ButtonHome->OnClick = [self] {
                if (self) self->GoHome();
            };
        if (_gameUI->ButtonUndo)
            _gameUI->ButtonUndo->OnClick = [self] {
                if (self) self->Undo();
            };
        if (_gameUI->ButtonHint)
            _gameUI->ButtonHint->OnClick = [self] {
                if (self) self->RequestHint();
            };
        if (_gameUI->ButtonResign)
            _gameUI->ButtonResign->OnClick = [self] {
                if (self) self->AskResign();
            };
        if (_gameUI->ButtonCopyPgn)
            _gameUI->ButtonCopyPgn->OnClick = [self] {
                if (self) self->CopyPgn();
            };
    }
    connectGameExtras();
    if (gameOverWindow && gameOverWindow->copyPgnButton)
        gameOverWindow->copyPgnButton->OnClick = [self] {
            if (self) self->CopyPgn();
        };
    // A toast (a refused write at the finish) keeps clear of the result's rows.
    if (gameOverWindow) {
        engine::Ref<GameOverWindow> window(gameOverWindow);
        // Asked anew at each call: once the window is hidden or gone, no band is kept clear.
        ToastManager::Instance().keepClear = [window]() -> std::optional<std::pair<float, float>> {
            const GameOverWindow* w = window.get();
            if (!w || !w->isShown()) return std::nullopt;
            return w->rowsBand();
        };
    }
    // The back key over the result window leaves the finished game, as it does over the board.
    if (gameOverWindow)
        gameOverWindow->OnBackKey = [self] {
            if (self) self->OnBackButtonPressed();
        };
}

void GameplayController::OpenSettings() {
    // Paused before the settings appear; their callback lifts the pause again.
    GamePause(true);
    engine::Ref<GameplayController> self(this);
    SettingsController::ShowSettings(windowsKeeper, [self] {
        if (self) self->GamePause(false);
    });
}

void GameplayController::GamePause(bool pause) {
    _session->pause(pause);
    // The end of a pause does not by itself open the board. If the settings close while the
    // computer is thinking or a past position is shown, input stays shut.
    if (_gameView)
        _gameView->IsReceivingInput(!pause && _session->isAwaitingInput() && !isReviewing() &&
                                    _session->isPersonsTurn());
}

void GameplayController::GoHome() {
    // Tested before the ad, so a second tap during the fade does not show another one.
    if (_session->hasLeft()) return;
    if (AdManager* ads = AdManager::instance.get()) ads->ShowInt();
    leaveToMenu(true);
}

void GameplayController::OnBackButtonPressed() {
    // The back key goes straight to the menu, without ad or fade.
    leaveToMenu(false);
}

void GameplayController::leaveToMenu(bool withFade) {
    if (_session->hasLeft()) return;
    // Marks the session as left, so a second call returns above and the menu is loaded once. It
    // also ends the running searches, whose answers would have no screen to go to.
    _session->leave();
    if (_gameView) _gameView->IsReceivingInput(false);
    // Captures nothing of the controller, so it can still run at the end of the fade if the
    // controller is gone.
    const auto go = [] { GameController::Instance().loadScence(ScenceName::MenuScene, false); };
    if (withFade && FadeManager::Instance)
        FadeManager::Instance->show(kFadeSeconds, go);
    else
        go();
}
