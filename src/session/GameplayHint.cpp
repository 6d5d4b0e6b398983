// The hint (the expert level's move for the player, found on its own worker) and the resignation.
#include <cmath>

#include "board_view/ChessUtils.h"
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
    // An arrow from the piece to its square, in a colour no other mark uses. It lies under every
    // other mark, so the glow of a king in check stays in sight.
    if (_hintMarks.empty()) {
        const engine::Color blue = engine::Color::rgba8(41, 121, 255, 200);
        engine::GameObject* arrow = engine::GameObject::Create("HintArrow", _gameView->HintLayer);
        auto* shaft = engine::GameObject::Create("Shaft", arrow)->addComponent<engine::Image>();
        shaft->color = blue;
        shaft->raycastTarget = false;
        auto* head = engine::GameObject::Create("Head", arrow)->addComponent<engine::Image>();
        head->sprite = engine::resources().loadSprite("hint/arrow_head");
        head->color = blue;
        head->raycastTarget = false;
        _hintMarks.push_back(arrow);
    }
    engine::GameObject* arrow = _hintMarks.front();
    arrow->setAsFirstSibling();
    arrow->SetActive(true);
    const engine::Vec2 size = _gameView->HintLayer->transform.size;
    const auto centre = [&](int square) {
        const LocalPosition p =
            ChessUtils::XYToLocalPosition(ChessUtils::SquareIndexToXY(square), RectSize{size.x, size.y});
        return engine::Vec2{p.x, p.y};
    };
    const engine::Vec2 a = centre(move->from), b = centre(move->to);
    const float dx = b.x - a.x, dy = b.y - a.y, length = std::sqrt(dx * dx + dy * dy);
    constexpr float kHead = 64, kWidth = 26;
    arrow->transform.localPosition = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    arrow->transform.localRotation = std::atan2(dy, dx) * 180.f / 3.14159265f;
    arrow->transform.size = {length, kHead};
    if (engine::GameObject* shaft = arrow->find("Shaft")) {
        shaft->transform.size = {length - kHead, kWidth};
        shaft->transform.localPosition = {-kHead / 2, 0};
    }
    if (engine::GameObject* head = arrow->find("Head")) {
        head->transform.size = {kHead, kHead};
        head->transform.localPosition = {length / 2 - kHead / 2, 0};
    }
}

void GameplayController::clearHint() {
    ++_hintStamp;
    _hintPending = false;
    _hintSquares.clear();
    for (engine::GameObject* go : _hintMarks) go->SetActive(false);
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
