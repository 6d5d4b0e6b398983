// The human's taps: the two-tap selection, the marks of the pieces and squares, the error mark and the
// promotion choice.
#include <algorithm>
#include <cstdlib>

#include "session/GameplayController.h"
#include "session/ui/PromotionPopup.h"
#include "settings/GameInfo.h"
#include "shell/audio/SoundController.h"
#include "shell/ui/kit/UiKit.h"

ktMoveList GameplayController::movesOnto(int from, int to) {
    ktMoveList matching;
    for (const ktMovePtr& m : _session->legalMoves()) {
        if (m->from != from) continue;
        // The king, then its own rook: the castling with that rook.
        if (m->to == to || rules::movedPieces(*m).rookFrom == to) matching.push_back(m);
    }
    return matching;
}

void GameplayController::ProcessInputFromPlayer(int playerInput) {
    if (playerInput < 0 || playerInput >= 64) return;
    // Taps that slip through while nobody may move (a slide, a pause) are not moves.
    if (!_session->isAwaitingInput() || _session->isPaused() || isReviewing()) return;
    if (!_session->isPersonsTurn()) return;

    if (selectedPieceAt >= 0) {
        if (playerInput == selectedPieceAt) {
            // The chosen piece again: the choice is withdrawn and the turn starts over.
            selectedPieceAt = -1;
            showMovable();
            showLastMove();
            return;
        }
        if (processAvailableMove(movesOnto(selectedPieceAt, playerInput))) return;
        selectedPieceAt = -1;
    }

    std::vector<int> targets;
    std::vector<int> movable;
    for (const ktMovePtr& m : _session->legalMoves()) {
        if (m->from == playerInput) {
            selectedPieceAt = playerInput;
            if (std::find(targets.begin(), targets.end(), playerInput) == targets.end())
                targets.push_back(playerInput);
            targets.push_back(m->to);
        }
        if (std::find(movable.begin(), movable.end(), m->from) == movable.end()) movable.push_back(m->from);
    }

    if (targets.empty()) {
        SoundController::PlayError();
        if (_gameView) _gameView->ShowError(playerInput);
        showMovable(movable);
        showLastMove();
        return;
    }
    if (_gameView) {
        if (gameInfo().ShowAvailableMoves != 0)
            _gameView->ShowHintSquares(targets, true);
        else
            _gameView->ShowHintSquares({targets.front()}, false);
    }
    SoundController::PlaySelectPiece();
    if (_gameView) _gameView->ClearHintLastMove();
}

bool GameplayController::processAvailableMove(ktMoveList moves) {
    if (moves.empty()) return false;
    if (moves.size() == 1) {
        _session->play(moves.front(), true);
        return true;
    }
    std::stable_sort(moves.begin(), moves.end(), [](const ktMovePtr& a, const ktMovePtr& b) {
        return std::abs(a->promotionTo) < std::abs(b->promotionTo);
    });
    _session->holdInput();
    _choosingPromotion = true;
    if (_gameView) _gameView->IsReceivingInput(false);
    if (!PromotionPopup) {
        // No popup on this screen: the strongest piece, as the queen-only rule would give.
        _session->play(moves.back(), true);
        return true;
    }
    askPromotion(std::move(moves));
    return true;
}

void GameplayController::askPromotion(ktMoveList moves) {
    engine::Ref<GameplayController> self(this);
    const std::uint64_t stamp = _session->turnStamp();
    if (_gameView) {
        // On the promotion square, towards the board's middle.
        const engine::Vec2 square = _gameView->screenPointOfSquare(moves.front()->to);
        const float side =
            std::abs(_gameView->screenPointOfSquare(1).x - _gameView->screenPointOfSquare(0).x);
        const bool downward = square.y < _gameView->gameObject()->transform.screenCenter().y;
        // a tile never under a touch target, even where the squares are
        PromotionPopup->placeAt(square, std::max(side, ui::touchTarget(engine::canvasSize())), downward);
    }
    PromotionPopup->show([self, stamp, moves](int index) {
        GameplayController* c = self.get();
        // A choice for a position an undo or a new game has replaced is not a move any more.
        if (!c || stamp != c->_session->turnStamp() || !c->_choosingPromotion) return;
        if (index < 0) {
            // Cancelled: the pawn goes back and the turn starts again.
            c->_choosingPromotion = false;
            if (c->_gameView) c->_gameView->RefreshBoard(c->_session->board().squares);
            c->RefreshView();
            return;
        }
        if (index >= static_cast<int>(moves.size())) return;
        c->_session->play(moves[static_cast<std::size_t>(index)], true);
    });
    PromotionPopup->setupSkin(!_session->board().whiteTurnToMove());
}
