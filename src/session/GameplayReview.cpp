// What the game screen shows beside the moves themselves: the move list, looking back through the
// game's positions, the check mark, the material on the cards and the turned board. The positions
// looked at come from the history's own replay; the rules board is never moved for them.
#include <algorithm>

#include "session/GameplayController.h"
#include "settings/GameInfo.h"

namespace {

std::vector<std::string> sanOf(const PlyHistory& history) {
    std::vector<std::string> san;
    for (int ply = 1; ply <= history.plies(); ++ply) san.push_back(history.at(ply).san);
    return san;
}

}  // namespace

void GameplayController::connectGameExtras() {
    engine::Ref<GameplayController> self(this);
    if (moveListView)
        moveListView->OnPlyTapped = [self](int ply) {
            if (self) self->ReviewPly(ply);
        };
    if (reviewBar) {
        const auto bind = [self](BasicButton* b, void (*action)(GameplayController&)) {
            if (b)
                b->OnClick = [self, action] {
                    if (GameplayController* c = self.get()) action(*c);
                };
        };
        bind(reviewBar->ReviewBack, [](GameplayController& c) { c.ReviewStep(-1); });
        bind(reviewBar->ReviewForward, [](GameplayController& c) { c.ReviewStep(1); });
        bind(reviewBar->Flip, [](GameplayController& c) { c.FlipBoard(); });
        bind(reviewBar->ShowResult, [](GameplayController& c) { c.ShowResultAgain(); });
        bind(reviewBar->PutAside, [](GameplayController& c) { c.PutAsideResult(); });
    }
}

void GameplayController::refreshGameExtras() {
    if (!_gameLogic) return;
    _history.rebuild(_startFen, playedMoves());
    if (moveListView)
        moveListView->SetMoves(sanOf(_history), _history.firstMoveNumber(), _history.blackMovesFirst());
    // Between two players the board can turn to whoever moves next.
    if (_gameView && is2Players() && gameInfo().FlipBoard != 0 && !isReviewing())
        _gameView->SetWhiteAtBottom(_gameLogic->whiteTurnToMove());
    showReviewedPosition();
}

void GameplayController::showReviewedPosition() {
    const int ply = shownPly();
    if (moveListView) moveListView->SetShownPly(ply);
    const Material m = _history.materialAt(ply);
    // Player 1 plays the colour the player has in this game.
    MaterialView* white = playerIsWhite ? player1Material : player2Material;
    MaterialView* black = playerIsWhite ? player2Material : player1Material;
    if (white) white->SetMaterial(m.takenByWhite, m.whiteLead);
    if (black) black->SetMaterial(m.takenByBlack, -m.whiteLead);
    if (_gameView) _gameView->ShowCheck(_history.at(ply).checkedKing);
    if (reviewBar) {
        std::string what;
        if (isReviewing()) {
            // "Reviewing 12. Nf3", "Reviewing 12... Nc6": the move that led to the position shown
            const int number = (ply + 1) / 2;
            what = ply == 0 ? "Reviewing the start"
                            : "Reviewing " + std::to_string(number) + (ply % 2 == 1 ? ". " : "... ") +
                                  _history.at(ply).san;
        }
        reviewBar->ShowReviewing(what);
    }
}

void GameplayController::refreshReviewBar() {
    if (!reviewBar) return;
    const bool can = canReview();
    reviewBar->SetState(can && shownPly() > 0, can && isReviewing(), _gameOver && _resultAside);
}

bool GameplayController::canReview() const {
    if (!_gameLogic || _paused || _leaving || _choosingPromotion || _history.plies() == 0) return false;
    return _gameOver || _awaitingInput;
}

void GameplayController::ReviewPly(int ply) {
    if (!canReview()) return;
    ply = std::clamp(ply, 0, _history.plies());
    // The board under the result window is what the player wants to see.
    if (_gameOver && gameOverWindow && gameOverWindow->isShown()) PutAsideResult();
    if (ply == _history.plies()) {
        endReview();
        return;
    }
    _reviewPly = ply;
    selectedPieceAt = -1;
    if (_gameView) {
        _gameView->IsReceivingInput(false);
        _gameView->ClearHints();
        const PlyRecord& shown = _history.at(ply);
        _gameView->RefreshBoard(shown.squares);
        _gameView->ClearHintLastMove();
        if (gameInfo().ShowLastMove == 1) _gameView->ShowHintLastMove(shown.moveSquares);
    }
    showReviewedPosition();
}

void GameplayController::endReview() {
    if (!isReviewing()) return;
    _reviewPly = -1;
    if (_gameView && _gameLogic) _gameView->RefreshBoard(_gameLogic->squares);
    ShowHintLastMove(lastMove);
    showReviewedPosition();
    if (_awaitingInput && !_paused && _gameView) {
        _gameView->IsReceivingInput(true);
        DisplayHintPieceCanMove(std::nullopt);
    }
}

void GameplayController::PutAsideResult() {
    if (!_gameOver || !gameOverWindow || !gameOverWindow->isShown()) return;
    gameOverWindow->close();
    _resultAside = true;
}

void GameplayController::ShowResultAgain() {
    if (!_gameOver || !_resultAside || !gameOverWindow) return;
    _resultAside = false;
    gameOverWindow->reopen();
}

void GameplayController::FlipBoard() {
    if (_gameView) _gameView->SetWhiteAtBottom(!_gameView->IsWhiteAtBottom());
}
