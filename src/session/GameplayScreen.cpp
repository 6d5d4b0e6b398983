// The screen's side of the session: its start with the fade-in, the settings pause, home and back.
#include <utility>

#include "shell/app/GameController.h"
#include "session/ChessProgressUtils.h"
#include "session/GameplayController.h"
#include "shell/ads/AdManager.h"
#include "shell/screens/SettingsController.h"
#include "shell/ui/overlays/FadeManager.h"
#include "shell/ui/overlays/ToastManager.h"

void GameplayController::Start() {
    const bool fresh = startNewGame;
    startNewGame = false;
    _script.assign(scriptedMoves.begin(), scriptedMoves.end());
    scriptedMoves.clear();
    _startFen = startFen;
    startFen.clear();
    _whiteName = std::exchange(whiteName, {});
    _blackName = std::exchange(blackName, {});

    bool damaged = false;
    std::shared_ptr<ChessSnapshot> snapshot =
        ChessProgressUtils::LoadSnapShot(static_cast<int>(mode()), &damaged);
    // The damaged file is already set aside; the player learns why the game starts afresh.
    if (damaged) ToastManager::Instance().ShowToast("Your saved game could not be read");
    // Only an unfinished game of this level is resumed; the picker always starts a new one.
    // A game counted by a finish the process did not live to complete is over, not resumed.
    const bool resume = !fresh && snapshot && !snapshot->movesHistory.empty() &&
                        snapshot->difficutly == static_cast<std::int32_t>(mode()) && !savedGameWasCounted();
    Init(resume ? snapshot : nullptr);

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
    if (playWindow) {
        playWindow->HasUnfinishedGame = [](GameModeType level) {
            const auto saved = ChessProgressUtils::LoadSnapShot(static_cast<int>(level));
            return saved && !saved->movesHistory.empty() &&
                   saved->difficutly == static_cast<std::int32_t>(level);
        };
        playWindow->OnStartGame = [] {
            if (AdManager* ads = AdManager::instance.get()) ads->ShowInt();
            const auto open = [] {
                startNewGame = true;
                GameController::Instance().loadScence(ScenceName::MainPlayGame, false);
            };
            if (FadeManager::Instance)
                FadeManager::Instance->show(0.15f, open);
            else
                open();
        };
    }
    if (_gameView) _gameView->IsReceivingInput(false);

    const auto begin = [self] {
        if (GameplayController* c = self.get())
            if (!c->_leaving) {
                c->resumeClock();
                c->RefreshView();
            }
    };
    if (FadeManager::Instance)
        FadeManager::Instance->hide(kFadeSeconds, begin);
    else
        begin();
}

void GameplayController::OpenSettings() {
    GamePause(true);
    engine::Ref<GameplayController> self(this);
    SettingsController::ShowSettings(windowsKeeper, [self] {
        if (self) self->GamePause(false);
    });
}

void GameplayController::GamePause(bool pause) {
    _paused = pause;
    if (pause) {
        if (_gameTime) _gameTime->Stop();
        if (_gameView) _gameView->IsReceivingInput(false);
        return;
    }
    // A finished game keeps its clock stopped, and a game where nobody has moved yet has not started it.
    resumeClock();
    if (_gameView)
        _gameView->IsReceivingInput(_awaitingInput && !isReviewing() &&
                                    (IsPlayerTurnToMove() || is2Players()));
}

void GameplayController::GoHome() {
    if (_leaving) return;
    if (AdManager* ads = AdManager::instance.get()) ads->ShowInt();
    leaveToMenu(true);
}

void GameplayController::OnBackButtonPressed() {
    leaveToMenu(false);
}

void GameplayController::leaveToMenu(bool withFade) {
    if (_leaving) return;
    _leaving = true;
    // The search belongs to this screen: it ends when the screen is left.
    cancelSearch();
    if (_hintAgent) _hintAgent->CancelSolving();
    clearHint();
    ++_turnStamp;
    _awaitingInput = false;
    if (_gameView) _gameView->IsReceivingInput(false);
    const auto go = [] { GameController::Instance().loadScence(ScenceName::MenuScene, false); };
    if (withFade && FadeManager::Instance)
        FadeManager::Instance->show(kFadeSeconds, go);
    else
        go();
}
