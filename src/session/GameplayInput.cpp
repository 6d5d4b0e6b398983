// The human's taps: the two-tap selection, hints, the error mark and the promotion choice.
#include <algorithm>
#include <cstdlib>

#include "shell/app/GameController.h"
#include "session/GameplayController.h"
#include "shell/audio/SoundController.h"
#include "shell/ui/kit/UiKit.h"

void GameplayController::ProcessInputFromPlayer(int playerInput) {
    if (!_gameLogic || playerInput < 0 || playerInput >= 64) return;
    // Taps that slip through while nobody may move (a slide, a pause) are not moves.
    if (!_awaitingInput || _paused || isReviewing()) return;
    if (!IsPlayerTurnToMove() && !is2Players()) return;
    const ktMoveList& legal = GetLegalMoves(is2Players());

    if (selectedPieceAt >= 0) {
        if (playerInput == selectedPieceAt) {
            // The chosen piece again: the choice is withdrawn and the turn starts over.
            selectedPieceAt = -1;
            DisplayHintPieceCanMove(std::nullopt);
            ShowHintLastMove(lastMove);
            return;
        }
        ktMoveList matching;
        for (const ktMovePtr& m : legal) {
            if (m->from != selectedPieceAt) continue;
            // The king, then its own rook: the castling with that rook.
            const bool castlesWith = m->kind() == ktMoveKind::Castling &&
                                     static_cast<const ktCastlingMove&>(*m).secondFrom == playerInput;
            if (m->to == playerInput || castlesWith) matching.push_back(m);
        }
        if (processAvailableMove(matching)) return;
        selectedPieceAt = -1;
    }

    std::vector<int> targets;
    std::vector<int> movable;
    for (const ktMovePtr& m : legal) {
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
        DisplayHintPieceCanMove(movable);
        ShowHintLastMove(lastMove);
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
        MakeMove(moves.front());
        personMoved();
        return true;
    }
    std::stable_sort(moves.begin(), moves.end(), [](const ktMovePtr& a, const ktMovePtr& b) {
        return std::abs(a->promotionTo) < std::abs(b->promotionTo);
    });
    _awaitingInput = false;
    _choosingPromotion = true;
    if (_gameView) _gameView->IsReceivingInput(false);
    if (!PromotionPopup) {
        // No popup on this screen: the strongest piece, as the queen-only rule would give.
        MakeMove(moves.back());
        personMoved();
        return true;
    }
    engine::Ref<GameplayController> self(this);
    const std::uint64_t stamp = _turnStamp;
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
        if (!c || stamp != c->_turnStamp || !c->_choosingPromotion) return;
        if (index < 0) {
            // Cancelled: the pawn goes back and the turn starts again.
            c->_choosingPromotion = false;
            if (c->_gameView) c->_gameView->RefreshBoard(c->_gameLogic->squares);
            c->RefreshView();
            return;
        }
        if (index >= static_cast<int>(moves.size())) return;
        c->MakeMove(moves[index]);
        c->personMoved();
    });
    PromotionPopup->setupSkin(!_gameLogic->whiteTurnToMove());
    return true;
}

std::int8_t GameplayController::GetSquareValue(int square) const {
    if (!_gameLogic || square < 0 || square >= static_cast<int>(_gameLogic->squares.size())) return 0;
    return _gameLogic->squares[square];
}
