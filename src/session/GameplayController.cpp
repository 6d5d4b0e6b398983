// The screen's side of the turn: the cards and the board as a game begins, the turn step, the slide of
// every move, the marks, the clock shown and what the game's events change on the screen.
#include "session/GameplayController.h"

#include <algorithm>
#include <cmath>

#include "board_view/ChessUtils.h"
#include "session/ui/GameManager.h"
#include "session/ui/PromotionPopup.h"
#include "settings/GameInfo.h"
#include "settings/GameModeNames.h"
#include "shell/app/GameController.h"
#include "shell/audio/SoundController.h"
#include "shell/ui/overlays/ToastManager.h"

// Null until a screen's Awake, and again after that screen is destroyed.
GameplayController* GameplayController::Instance = nullptr;

GameplayController::~GameplayController() {
    // Cleared only when it still points here, since a later screen's Awake may already have put
    // itself in its place.
    if (Instance == this) Instance = nullptr;
}

// The session reports back through the private events base, a conversion that is possible only
// inside the class. gameInfo() is dereferenced here, so the game controller must hold its info
// before the screen awakes.
void GameplayController::Awake() {
    Instance = this;
    GameSessionEvents& events = *this;
    _session = std::make_unique<GameSession>(gameInfo(), events);
}

void GameplayController::OnDestroy() {
    // A session is closed only if the screen finished starting. It is released either way, and
    // Update tests for the null pointer this leaves.
    if (_session && finishedInit) _session->close();
    _session.reset();
    if (Instance == this) Instance = nullptr;
}

GameInfo& GameplayController::gameInfo() const {
    return *GameController::Instance().myGameInfo;
}

// Fills the cards first and the board after them. Either view may be absent, and the rest is still
// set up.
void GameplayController::showNewGame() {
    const GameSession& game = *_session;
    const bool white = game.playerIsWhite();
    const GameModeType mode = game.mode();
    if (_gameUI) {
        // Piece codes 6 and -6 are the white and the black king, so each card shows the king of
        // its player's colour.
        _gameUI->SetInfo(std::string(gameModeName(mode).title), "Player 1", game.is2Players() ? "Player 2" : "AI",
                         ChessUtils::getPieceResouce(white ? 6 : -6), ChessUtils::getPieceResouce(white ? -6 : 6));
        _gameUI->Player1IsWhite = white;
        // A game from a file names its players on the cards.
        const std::string& name1 = white ? _start.whiteName : _start.blackName;
        const std::string& name2 = white ? _start.blackName : _start.whiteName;
        if (!name1.empty() && _gameUI->Player1) _gameUI->Player1->text = name1;
        if (!name2.empty() && _gameUI->Player2) _gameUI->Player2->text = name2;
        if (!game.is2Players() && _gameUI->Player2Caption)
            _gameUI->Player2Caption->text = "Computer \xC2\xB7 " + std::string(gameModeName(mode).label);
    }
    if (_gameView) {
        _gameView->LoadData(game.board().squares, game.board().SquareNames, white);
        _gameView->ClearHints();
        _gameView->ClearHintLastMove();
    }
    // A game may begin with moves already made, and then the latest one is marked at once.
    showLastMove();
}

// Starts the turn for the position now on the board: drops any selection or promotion choice,
// brings the screen up to date, then lets the session take its step. Both moved() and undone() end
// here.
void GameplayController::RefreshView() {
    _choosingPromotion = false;
    selectedPieceAt = -1;
    if (_gameView) _gameView->ClearHints();
    if (_gameUI) _gameUI->updateCurrentTurnVisually(_session->isPlayerTurn());
    refreshGameExtras();
    _session->turn();
    // Asked after turn(), because that step decides whether the game waits for input.
    if (!_session->isAwaitingInput() && _gameView) _gameView->IsReceivingInput(false);
}

void GameplayController::personToMove() {
    if (_gameUI) _gameUI->SetDisableButtons(false);
    // Set after the buttons as a whole, since undo has its own condition.
    refreshUndoButton();
    // A paused game keeps the board closed even though it is the person's move.
    if (_gameView) _gameView->IsReceivingInput(!_session->isPaused());
    showMovable();
}

void GameplayController::check() {
    SoundController::PlayChecked();
    ToastManager::Instance().ShowToast("Check!");
}

void GameplayController::wrote(GameFile file, bool ok, const std::string& reason) {
    ToastManager::SavedFile kind = ToastManager::SavedFile::Game;
    switch (file) {
        case GameFile::Game:
            break;
        case GameFile::Clock:
            kind = ToastManager::SavedFile::Clock;
            break;
        case GameFile::Records:
            kind = ToastManager::SavedFile::Records;
            break;
        case GameFile::Pgn:
            kind = ToastManager::SavedFile::Pgn;
            break;
    }
    // The reason is passed on only for a failed write.
    if (ok)
        ToastManager::Instance().WriteSucceeded(kind);
    else
        ToastManager::Instance().WriteFailed(kind, reason);
}

void GameplayController::savedGameUnreadable() {
    ToastManager::Instance().ShowToast("Your saved game could not be read");
}

void GameplayController::refreshUndoButton() {
    if (_gameUI && _gameUI->ButtonUndo) _gameUI->ButtonUndo->SetDisable(!_session->canUndo());
}

// Clears the marks of the old position and closes input before the slide starts, so no tap is
// taken while pieces are moving. The next turn step waits for the slide to end.
void GameplayController::moved(const ktSimpleMove& /*move*/, const rules::MovedPieces& pieces) {
    _choosingPromotion = false;
    if (_gameView) {
        _gameView->ClearHints();
        _gameView->IsReceivingInput(false);
        _gameView->ShowCheck(-1);  // the next position says where a check is
    }
    showLastMove();
    SoundController::PlayCheckMove();
    // The slide ends later, when the screen may be gone. The callback therefore asks the reference
    // for the controller and does nothing if it gets null.
    engine::Ref<GameplayController> self(this);
    const auto next = [self] {
        if (GameplayController* c = self.get()) c->RefreshView();
    };
    // Without a board there is no slide to wait for, so the turn step runs at once and the game
    // goes on.
    if (!_gameView) {
        next();
        return;
    }
    _gameView->slide(pieces, next, _session->board().squares);
}

void GameplayController::undone() {
    if (_gameView) {
        // Slides are stopped before the redraw, so that none goes on moving pieces over the
        // restored position.
        _gameView->KillAllRunningTween();
        _gameView->RefreshBoard(_session->board().squares);
        _gameView->ClearHints();
    }
    showLastMove();
    RefreshView();
}

void GameplayController::showLastMove() {
    if (!_gameView) return;
    // Cleared before the tests below, so an old mark also goes when no move is left or the setting
    // is off.
    _gameView->ClearHintLastMove();
    const ktMovePtr& move = _session->lastMove();
    if (!move || gameInfo().ShowLastMove != 1) return;
    _gameView->ShowHintLastMove(rules::movedPieces(*move).squares());
}

// The back button is handled even before the screen has finished starting. The clock is advanced
// first and then shown. While it runs, a wake-up is requested for just past the next whole second:
// at 12.25 seconds the wait is 0.751, which lands at 13.001.
void GameplayController::Update(float deltaTime) {
    UpdateBackButtonPressed();
    if (!finishedInit || !_session) return;
    _session->advanceClock(deltaTime);
    const GameClock& clock = _session->clock();
    if (_gameUI) _gameUI->updateGameTimeVisually(clock.seconds());
    // the clock shows whole seconds: a frame just past the next one is all a sleeping loop needs
    if (clock.running()) engine::Engine::current().wakeUpAfter(1.001f - std::fmod(clock.seconds(), 1.f));
    refreshReviewBar();
}

void GameplayController::showMovable(std::vector<int> squares) {
    if (!_gameView) return;
    _gameView->ClearHints();
    // With the setting at 0 the earlier marks are still removed, but no new ones are drawn.
    if (gameInfo().ShowAvailableMoves == 0) return;
    // A piece with several moves is listed once: the 20 legal moves of the start position give 10
    // squares, eight pawns and two knights.
    if (squares.empty())
        for (const ktMovePtr& m : _session->legalMoves())
            if (std::find(squares.begin(), squares.end(), m->from) == squares.end()) squares.push_back(m->from);
    _gameView->ShowHintSquares(squares, false);
}
