// The hint's arrow on the board and the resignation's question.
#include <cmath>

#include "board_view/ChessUtils.h"
#include "platform/engine/Engine.h"
#include "session/GameplayController.h"
#include "shell/ui/dialogs/Dialog.h"

// The answer comes back through hint(), if at all: the session ignores the request unless it is
// waiting for a person's move and no other hint is pending.
void GameplayController::RequestHint() {
    _session->requestHint();
}

// Two squares, from and to, draw the arrow. The session sends an empty list to withdraw a hint it
// has shown, and the marks are then hidden rather than destroyed, so the next hint reuses them.
void GameplayController::hint(const std::vector<int>& squares) {
    if (squares.size() == 2) {
        showHintArrow(squares[0], squares[1]);
        return;
    }
    for (engine::GameObject* go : _hintMarks) go->SetActive(false);
}

void GameplayController::showHintArrow(int from, int to) {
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
        // Only the root is kept: hiding it hides the shaft and the head with it.
        _hintMarks.push_back(arrow);
    }
    engine::GameObject* arrow = _hintMarks.front();
    arrow->setAsFirstSibling();
    arrow->SetActive(true);
    // Read at each showing, so the arrow fits the layer's present size although its objects are
    // built once.
    const engine::Vec2 size = _gameView->HintLayer->transform.size;
    const auto centre = [&](int square) {
        const LocalPosition p =
            ChessUtils::XYToLocalPosition(ChessUtils::SquareIndexToXY(square), RectSize{size.x, size.y});
        return engine::Vec2{p.x, p.y};
    };
    const engine::Vec2 a = centre(from), b = centre(to);
    const float dx = b.x - a.x, dy = b.y - a.y, length = std::sqrt(dx * dx + dy * dy);
    constexpr float kHead = 64, kWidth = 26;
    // The arrow is centred between the squares and its parts are laid out along its own x axis.
    // From (-150, -50) to (150, 350) the length is 500, the centre (0, 150) and the turn about 53
    // degrees.
    arrow->transform.localPosition = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    arrow->transform.localRotation = std::atan2(dy, dx) * 180.f / 3.14159265f;
    arrow->transform.size = {length, kHead};
    if (engine::GameObject* shaft = arrow->find("Shaft")) {
        // At length 500 the shaft is 436 long around x = -32, from -250 to 186. The head fills the
        // remaining 64, around x = 218, so its tip ends on the target's centre.
        shaft->transform.size = {length - kHead, kWidth};
        shaft->transform.localPosition = {-kHead / 2, 0};
    }
    if (engine::GameObject* head = arrow->find("Head")) {
        head->transform.size = {kHead, kHead};
        head->transform.localPosition = {length / 2 - kHead / 2, 0};
    }
}

void GameplayController::AskResign() {
    // _asking stays set while the question is open, so a second tap opens no second dialog. Both
    // answers clear it.
    if (_session->isGameOver() || _asking || _session->hasLeft()) return;
    _asking = true;
    engine::Ref<GameplayController> self(this);
    const std::string question =
        _session->vsAI()
            ? "Give up this game? It counts as a loss."
            : std::string(_session->board().whiteTurnToMove() ? "White" : "Black") + " gives up the game?";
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
    // Checked again because the game may have ended, or been left, while the question was open.
    if (_session->isGameOver() || _session->hasLeft()) return;
    // Whatever the screen waited for ends here: a promotion choice, a slide.
    invalidateScreen();
    if (_gameView) {
        _gameView->KillAllRunningTween();
        _gameView->RefreshBoard(_session->board().squares);
        _gameView->ClearHints();
    }
    _session->resign();
}
