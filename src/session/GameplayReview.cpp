// What the game screen shows beside the moves themselves: the move list, looking back through the
// game's positions, the check mark, the material on the cards and the turned board. The positions
// looked at come from the history's own replay; the rules board is never moved for them.
#include <algorithm>

#include "session/GameplayController.h"
#include "session/ui/GameOverWindow.h"
#include "session/ui/MaterialView.h"
#include "session/ui/MoveListView.h"
#include "session/ui/ReviewBar.h"
#include "settings/GameInfo.h"

namespace {

// Starts at ply 1, since entry 0 is the start position and has no move text.
std::vector<std::string> sanOf(const PlyHistory& history) {
    std::vector<std::string> san;
    for (int ply = 1; ply <= history.plies(); ++ply) san.push_back(history.at(ply).san);
    return san;
}

}  // namespace

// The callbacks hold a Ref and test it before use, so a tap that arrives after the controller is
// gone does nothing.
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

// The rows are set before showReviewedPosition() marks one of them. The board does not turn by
// itself during a review, so the position being studied keeps its side.
void GameplayController::refreshGameExtras() {
    const PlyHistory& history = _session->history();
    if (moveListView)
        moveListView->SetMoves(sanOf(history), history.firstMoveNumber(), history.blackMovesFirst());
    // Between two players the board can turn to whoever moves next.
    if (_gameView && _session->is2Players() && gameInfo().FlipBoard != 0 && !isReviewing())
        _gameView->SetWhiteAtBottom(_session->board().whiteTurnToMove());
    showReviewedPosition();
}

// The list's mark, both cards, the check mark and the bar's text are all taken from the same ply,
// so they agree with each other.
void GameplayController::showReviewedPosition() {
    const int ply = shownPly();
    if (moveListView) moveListView->SetShownPly(ply);
    const PlyHistory& history = _session->history();
    const Material m = history.materialAt(ply);
    // Player 1 plays the colour the player has in this game.
    MaterialView* white = _session->playerIsWhite() ? player1Material : player2Material;
    MaterialView* black = _session->playerIsWhite() ? player2Material : player1Material;
    if (white) white->SetMaterial(m.takenByWhite, m.whiteLead);
    // The lead is counted from White's side, so Black's card gets it negated: a lead of 3 reads 3
    // for White and -3 for Black.
    if (black) black->SetMaterial(m.takenByBlack, -m.whiteLead);
    if (_gameView) _gameView->ShowCheck(history.at(ply).checkedKing);
    if (reviewBar) {
        std::string what;
        if (isReviewing()) {
            // "Reviewing 12. Nf3", "Reviewing 12... Nc6": the move that led to the position shown
            const int number = (ply + 1) / 2;
            what = ply == 0 ? "Reviewing the start"
                            : "Reviewing " + std::to_string(number) + (ply % 2 == 1 ? ". " : "... ") +
                                  history.at(ply).san;
        }
        reviewBar->ShowReviewing(what);
    }
}

void GameplayController::refreshReviewBar() {
    if (!reviewBar) return;
    const bool can = canReview();
    // Back needs an earlier ply to go to, forward needs a review under way, and the result can be
    // called back only while it is put aside.
    reviewBar->SetState(can && shownPly() > 0, can && isReviewing(), _session->isGameOver() && _resultAside);
}

// Apart from a finished game, looking back is allowed only while a person's move is awaited, so it
// cannot start while the computer is thinking.
bool GameplayController::canReview() const {
    const GameSession& game = *_session;
    if (game.isPaused() || game.hasLeft() || _choosingPromotion || game.history().plies() == 0) return false;
    return game.isGameOver() || game.isAwaitingInput();
}

void GameplayController::ReviewPly(int ply) {
    if (!canReview()) return;
    const PlyHistory& history = _session->history();
    // A step past either end lands on that end: in a game of 40 plies, 41 becomes 40 and -1
    // becomes 0.
    ply = std::clamp(ply, 0, history.plies());
    // The board under the result window is what the player wants to see.
    if (_session->isGameOver() && gameOverWindow && gameOverWindow->isShown()) PutAsideResult();
    // The last ply is the live position, so reaching it ends the review instead of showing a copy
    // on which nobody could move.
    if (ply == history.plies()) {
        endReview();
        return;
    }
    // Set before showReviewedPosition(), which asks isReviewing() for the bar's text. The
    // selection goes too, or a piece chosen on the live board could be paired with a later tap.
    _reviewPly = ply;
    selectedPieceAt = -1;
    if (_gameView) {
        _gameView->IsReceivingInput(false);
        _gameView->ClearHints();
        const PlyRecord& shown = history.at(ply);
        _gameView->RefreshBoard(shown.squares);
        _gameView->ClearHintLastMove();
        if (gameInfo().ShowLastMove == 1) _gameView->ShowHintLastMove(shown.moveSquares);
    }
    showReviewedPosition();
}

void GameplayController::endReview() {
    if (!isReviewing()) return;
    // Cleared first, so that the calls below already see the live game.
    _reviewPly = -1;
    if (_gameView) _gameView->RefreshBoard(_session->board().squares);
    showLastMove();
    showReviewedPosition();
    // After a finished game or during a pause the board stays shut. Otherwise the marks that
    // ReviewPly() cleared are drawn again.
    if (_session->isAwaitingInput() && !_session->isPaused() && _gameView) {
        _gameView->IsReceivingInput(true);
        showMovable();
    }
}

void GameplayController::PutAsideResult() {
    if (!_session->isGameOver() || !gameOverWindow || !gameOverWindow->isShown()) return;
    gameOverWindow->close();
    // Remembers that a result is waiting: ShowResultAgain() does nothing without it, and
    // invalidateScreen() drops it when the game goes on.
    _resultAside = true;
}

void GameplayController::ShowResultAgain() {
    if (!_session->isGameOver() || !_resultAside || !gameOverWindow) return;
    _resultAside = false;
    gameOverWindow->reopen();
}

void GameplayController::FlipBoard() {
    // Turns the view only. Where the board follows the side to move, the next refreshGameExtras()
    // outside a review sets it again.
    if (_gameView) _gameView->SetWhiteAtBottom(!_gameView->IsWhiteAtBottom());
}
