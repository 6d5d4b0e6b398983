// The hint (the expert level's move for the player, found on its own worker) and the resignation.
#include "platform/engine/Engine.h"
#include "session/GameplayController.h"
#include "shell/ui/dialogs/Dialog.h"

namespace {

constexpr int kExpertLevel = 3;

}  // namespace

bool GameplayController::canHint() const {
    return _gameLogic && _awaitingInput && !_paused && !_gameOver && !_hintPending && !_leaving;
}

void GameplayController::RequestHint() {
    if (!canHint()) return;
    if (!_hintAgent) _hintAgent = std::make_unique<::AIAgent>(kExpertLevel);
    // The search reads a copy: the game's board moves on (or is taken back) while it runs.
    _hintBoard = _gameLogic->duplicate();
    _hintBoard->promotionToAny = _gameLogic->promotionToAny;
    _hintPending = true;
    const std::uint64_t stamp = ++_hintStamp;
    engine::Ref<GameplayController> self(this);
    _hintAgent->Solve(*_hintBoard, [self, stamp](const ktMovePtr& move) {
        GameplayController* c = self.get();
        // An answer for a position that is no longer on the board is not a hint any more.
        if (!c || stamp != c->_hintStamp || !c->_hintPending) return;
        c->_hintPending = false;
        if (move && c->_awaitingInput && !c->_gameOver) c->showHint(move);
    });
}

void GameplayController::showHint(const ktMovePtr& move) {
    _hintSquares = {move->from, move->to};
    _hintsUsed = true;
    _bestTimeAllowed = false;
    // Kept with the level's clock, so a resumed game still sets no best time.
    saveClock();
    if (!_gameView || !_gameView->HintLayer) return;
    while (_hintMarks.size() < _hintSquares.size()) {
        engine::GameObject* go = engine::GameObject::Create("HintMark", _gameView->HintLayer);
        go->transform.size = {Board::kSquare - 5, Board::kSquare - 5};
        auto* image = go->addComponent<engine::Image>();
        image->sprite = _gameView->hintLastMoveSprite;
        // A colour of its own, apart from the last move's mark.
        image->color = engine::Color::rgba8(80, 170, 255, 210);
        image->raycastTarget = false;
        auto* mark = go->addComponent<Piece>();
        mark->image = image;
        mark->parent = _gameView->HintLayer;
        _hintMarks.push_back(go);
    }
    for (std::size_t i = 0; i < _hintMarks.size(); ++i) {
        Piece* mark = _hintMarks[i]->getComponent<Piece>();
        if (!mark) continue;
        if (i < _hintSquares.size())
            mark->moveTo(_hintSquares[i], 0, false);
        else
            mark->moveOffScreen();
    }
}

void GameplayController::clearHint() {
    ++_hintStamp;
    _hintPending = false;
    _hintSquares.clear();
    for (engine::GameObject* go : _hintMarks)
        if (Piece* mark = go->getComponent<Piece>()) mark->moveOffScreen();
}

void GameplayController::AskResign() {
    if (_gameOver || _asking || _leaving || !_gameLogic) return;
    _asking = true;
    engine::Ref<GameplayController> self(this);
    const std::string question =
        vsAI() ? "Give up this game? It counts as a loss."
               : std::string(_gameLogic->whiteTurnToMove() ? "White" : "Black") + " gives up the game?";
    Dialog::ShowDialogYesNo(
        "Resign", question,
        [self] {
            if (GameplayController* c = self.get()) {
                c->_asking = false;
                c->Resign();
            }
        },
        [self] {
            if (GameplayController* c = self.get()) c->_asking = false;
        },
        "Yes", "No");
}

void GameplayController::Resign() {
    if (_gameOver || _leaving || !_gameLogic) return;
    // Whatever the position waited for ends here: a search, a promotion choice.
    cancelSearch();
    invalidateTurn();
    if (_gameView) {
        _gameView->KillAllRunningTween();
        _gameView->RefreshBoard(_gameLogic->squares);
        _gameView->ClearHints();
    }
    _gameTime->Stop();
    _resigned = true;
    const bool whiteGivesUp = vsAI() ? playerIsWhite : _gameLogic->whiteTurnToMove();
    finishGame(whiteGivesUp ? pgn::Result::BlackWins : pgn::Result::WhiteWins, "by resignation",
               std::string(whiteGivesUp ? "White" : "Black") + " resigns");
}
