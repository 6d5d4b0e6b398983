/*
 * Places one piece or mark by turning a square index into a position inside the parent rectangle,
 * then jumping or sliding there. The square and role change at once, so code that reads them
 * during a slide already sees the result of the move.
 */
#include "board_view/Piece.h"

#include "board_view/ChessUtils.h"

void Piece::Awake() {
    if (!image) image = gameObject()->getComponent<engine::Image>();
    if (!parent) parent = gameObject()->parent();
}

void Piece::setRole(int newRole) {
    role = newRole;
    if (image) image->sprite = ChessUtils::getPieceResouce(newRole);
}

engine::Tween Piece::moveTo(int to, int promoteToRole, bool animating) {
    const engine::Vec2 size = parent ? parent->transform.size : engine::Vec2{0, 0};
    const LocalPosition target =
        ChessUtils::XYToLocalPosition(ChessUtils::SquareIndexToXY(to), RectSize{size.x, size.y});
    engine::Tween slide = localMoveTo({target.x, target.y}, animating);
    currentIndex = to;
    if (promoteToRole != 0) setRole(promoteToRole);
    return slide;
}

engine::Tween Piece::localMoveTo(engine::Vec2 position, bool animating) {
    if (!animating) {
        gameObject()->transform.localPosition = position;
        return {};
    }
    // The engine's default easing.
    return engine::tweenLocalMove(gameObject(), position, kSlideSeconds);
}

void Piece::moveOffScreen() {
    currentIndex = -1;
    gameObject()->transform.localPosition = {kParked, kParked};
}

// A second selection can arrive while the first pulse still runs, so that one is stopped and the
// scale reset before the new one starts from full size.
void Piece::setSelectedAnim() {
    if (_selectAnim.isActive()) _selectAnim.kill();
    gameObject()->transform.localScale = {1, 1};
    engine::Sequence s = engine::newSequence();
    s.append(engine::tweenScale(gameObject(), 1.1f, 0.15f))
        .append(engine::tweenScale(gameObject(), 1.f, 0.1f));
    _selectAnim = s;
}

void Piece::Update(float) {
    engine::GameObject* up = gameObject()->parent();
    // The turn is read from the parent's world matrix, so ancestors count too: under a board
    // turned by 180 the piece gets -180.
    const float parentTurn = up ? up->transform.worldMatrix().rotationDegrees() : 0.f;
    gameObject()->transform.localRotation = -parentTurn;
}
