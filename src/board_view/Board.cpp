#include "board_view/Board.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "board_view/ChessUtils.h"
#include "platform/engine/Engine.h"

namespace {

// A piece or mark with nothing but its image; the layers above it take the taps.
engine::GameObject* defaultPieceObject(engine::GameObject* parent, const char* name) {
    auto* go = engine::GameObject::Create(name, parent);
    go->transform.size = {Board::kSquare, Board::kSquare};
    auto* img = go->addComponent<engine::Image>();
    img->raycastTarget = false;
    img->preserveAspect = true;
    go->addComponent<Piece>()->image = img;
    return go;
}

}  // namespace

void Board::Awake() {
    createPools();
}

void Board::Start() {
    // A board whose layers were set after it woke makes its pools now.
    createPools();
}

void Board::createPools() {
    if (!_pieces.empty() || !PiecesLayer || !HintLayer) return;
    if (!PiecePrefab) PiecePrefab = [](engine::GameObject* p) { return defaultPieceObject(p, "Piece"); };
    if (!HintPrefab) HintPrefab = [](engine::GameObject* p) { return defaultPieceObject(p, "Hint"); };

    // Marks first, then the pieces, so that pieces draw above every mark.
    for (int i = 0; i < kHintCount; ++i) _hints.push_back(makeFrom(HintPrefab, HintLayer, 135));
    for (int i = 0; i < kLastMoveCount; ++i) {
        Piece* m = makeFrom(HintPrefab, HintLayer, 130);
        if (m->image) m->image->sprite = hintLastMoveSprite;
        _hintsLastMove.push_back(m);
    }
    _error = makeFrom(HintPrefab, HintLayer, 130);
    if (_error->image) _error->image->sprite = errorSprite;
    _check = makeFrom(HintPrefab, HintLayer, 135);
    if (_check->image) _check->image->sprite = checkSprite;
    // A little smaller than the square, so that the corners keep the rank and file letters clear.
    for (int i = 0; i < kPieceCount; ++i) _pieces.push_back(makeFrom(PiecePrefab, PiecesLayer, kPieceSide));
}

Piece* Board::makeFrom(const engine::Template& prefab, engine::GameObject* layer, float size) {
    engine::GameObject* go = engine::Resources::instantiate(prefab, layer);
    Piece* p = go ? go->getComponent<Piece>() : nullptr;
    if (!p) p = (go ? go : engine::GameObject::Create("Piece", layer))->addComponent<Piece>();
    if (!p->image) p->image = p->gameObject()->getComponent<engine::Image>();
    p->parent = layer;
    if (size > 0) p->gameObject()->transform.size = {size, size};
    p->moveOffScreen();
    return p;
}

void Board::LoadData(const std::vector<std::int8_t>& squares, const std::vector<std::string>& /*squareNames*/,
                     bool playerIsWhite) {
    RefreshBoard(squares);
    if (Info && BoardBase) Info->setParent(BoardBase, true);
    SetWhiteAtBottom(playerIsWhite);
}

void Board::SetWhiteAtBottom(bool whiteAtBottom) {
    if (BoardMain) BoardMain->transform.localRotation = whiteAtBottom ? 0.f : 180.f;
    uprightPieces();
}

bool Board::IsWhiteAtBottom() const {
    return !BoardMain || std::fabs(BoardMain->transform.localRotation) < 90;
}

void Board::uprightPieces() {
    // Pieces turn back upright every frame; do it now too so the first drawn frame is right.
    for (Piece* p : _pieces) {
        engine::GameObject* up = p->gameObject()->parent();
        p->gameObject()->transform.localRotation = up ? -up->transform.worldMatrix().rotationDegrees() : 0.f;
    }
}

void Board::RefreshBoard(const std::vector<std::int8_t>& squares) {
    // A piece held under the pointer belongs to the position being replaced.
    endDrag();
    for (Piece* p : _pieces) p->moveOffScreen();
    std::size_t next = 0;
    const int n = std::min<int>(64, static_cast<int>(squares.size()));
    for (int i = 0; i < n && next < _pieces.size(); ++i) {
        if (squares[i] == 0) continue;
        Piece* p = _pieces[next++];
        p->gameObject()->transform.localScale = {1, 1};
        p->setRole(squares[i]);
        p->moveTo(i, 0, false);
    }
}

Piece* Board::pieceAt(int index) const {
    for (Piece* p : _pieces)
        if (p->currentIndex == index) return p;
    return nullptr;
}

void Board::movePiece(int from, int to, int promoteTo, std::function<void()> onComplete) {
    movePieceOr(from, to, promoteTo, std::move(onComplete), nullptr);
}

void Board::movePiece(int from, int to, int promoteTo, std::function<void()> onComplete,
                      const std::vector<std::int8_t>& squares) {
    movePieceOr(from, to, promoteTo, std::move(onComplete), &squares);
}

void Board::movePieceOr(int from, int to, int promoteTo, std::function<void()> onComplete,
                        const std::vector<std::int8_t>* squares) {
    Piece* piece = from >= 0 ? pieceAt(from) : nullptr;
    engine::Tween slide;
    if (piece) {
        slide = piece->moveTo(to, promoteTo, true);
    } else {
        // The view lost track of the position: show the rules board as it is, and still let the turn
        // go on, through an empty slide that undo can stop like any other.
        if (squares) {
            RefreshBoard(*squares);
        } else if (squaresSource) {
            RefreshBoard(squaresSource());
        }
        if (!onComplete) return;
        slide = engine::tweenFloat([] { return 0.f; }, [](float) {}, 1.f, 0.f, this);
    }
    runningTween.push_back(slide);
    if (!onComplete) return;
    std::weak_ptr<engine::TweenCore> core = slide.core();
    engine::Ref<Board> self(this);
    slide.onComplete([self, core, done = std::move(onComplete)] {
        done();
        Board* b = self.get();
        auto c = core.lock();
        if (!b || !c) return;
        std::erase_if(b->runningTween, [&](const engine::Tween& t) { return t.core() == c; });
    });
}

void Board::slide(const rules::MovedPieces& move, std::function<void()> onComplete,
                  const std::vector<std::int8_t>& squares) {
    if (move.takenAt >= 0) moveOffScreenPieceAt(move.takenAt);
    movePiece(move.from, move.to, move.promoteTo, std::move(onComplete), squares);
    if (move.rookFrom >= 0) movePiece(move.rookFrom, move.rookTo, 0, {}, squares);
}

void Board::moveOffScreenPieceAt(int index) {
    if (Piece* p = pieceAt(index)) p->moveOffScreen();
}

void Board::KillAllRunningTween() {
    // Moved out first: a kill must not run completions, but the list may be looked at meanwhile.
    std::vector<engine::Tween> running = std::move(runningTween);
    runningTween.clear();
    for (engine::Tween& t : running) t.kill();
}

void Board::ShowHintSquares(const std::vector<int>& squares, bool isShowPossibleMove) {
    for (int i = 0; i < static_cast<int>(_hints.size()); ++i) {
        Piece* mark = _hints[i];
        if (i >= static_cast<int>(squares.size())) {
            mark->moveOffScreen();
            continue;
        }
        const int square = squares[i];
        mark->moveTo(square, 0, false);
        engine::SpritePtr sprite = isShowPossibleMove ? hintPossibleMoveSprite : hintPieceCanMoveSprite;
        if (square == selectedPiece) sprite = Selected;
        if (isShowPossibleMove && square != selectedPiece && pieceAt(square)) sprite = CanEat;
        if (mark->image) mark->image->sprite = sprite;
    }
}

void Board::ClearHints() {
    for (Piece* m : _hints) m->moveOffScreen();
    // The selection mark goes with the hints: a mark shown later frames only a piece chosen after it.
    selectedPiece = -1;
}

void Board::ShowHintLastMove(const std::vector<int>& squares) {
    for (int i = 0; i < static_cast<int>(_hintsLastMove.size()); ++i) {
        if (i < static_cast<int>(squares.size())) {
            _hintsLastMove[i]->moveTo(squares[i], 0, false);
        } else {
            _hintsLastMove[i]->moveOffScreen();
        }
    }
}

void Board::ClearHintLastMove() {
    for (Piece* m : _hintsLastMove) m->moveOffScreen();
}

void Board::ShowError(int index) {
    if (!_error) return;
    _error->moveTo(index, 0, false);
    timeShowError = durationShowError;
}

void Board::ShowCheck(int index) {
    if (!_check) return;
    if (index < 0 || index >= 64) {
        _check->moveOffScreen();
        return;
    }
    _check->moveTo(index, 0, false);
}

void Board::Update(float deltaTime) {
    if (timeShowError >= 0) {
        timeShowError -= deltaTime;
        if (timeShowError <= 0 && _error) _error->moveOffScreen();
        // the window loop sleeps while nothing moves: ask for the frame that hides the message
        if (timeShowError > 0) engine::Engine::current().wakeUpAfter(timeShowError);
    }
}

int Board::squareAtScreenPoint(engine::Vec2 screenPoint) const {
    if (!TouchLayer) return -1;
    // A flattened tap area has no inverse: nothing can be told apart on it.
    const engine::Affine world = TouchLayer->transform.worldMatrix();
    if (std::fabs(world.a * world.d - world.b * world.c) < 1e-9f) return -1;
    const engine::Vec2 local = TouchLayer->transform.screenToLocal(screenPoint);
    const float w = TouchLayer->transform.size.x;
    const float h = TouchLayer->transform.size.y;
    const float x = local.x + w / 2;
    const float y = local.y + h / 2;
    // The area is square: its width bounds both axes. Written so that a point that is not a number
    // falls outside too.
    if (!(x >= 0 && y >= 0 && x <= w && y <= w && w > 0)) return -1;
    const int file = static_cast<int>(x / (w / 8));
    const int rank = static_cast<int>(y / (w / 8));
    return ChessUtils::XYToSquareIndex({static_cast<float>(file), static_cast<float>(rank)});
}

engine::Vec2 Board::screenPointOfSquare(int index) const {
    if (!TouchLayer) return {};
    const float w = TouchLayer->transform.size.x;
    const LocalPosition p = ChessUtils::XYToLocalPosition(ChessUtils::SquareIndexToXY(index), RectSize{w, w});
    return TouchLayer->transform.localToScreen({p.x, p.y});
}

void Board::OnPointerClick(const engine::PointerEventData& e) {
    if (_swallowClick) {
        _swallowClick = false;
        return;
    }
    if (!isReceivingInputFromPlayer) return;
    const int square = squareAtScreenPoint(e.position);
    if (square < 0) return;
    if (Piece* p = pieceAt(square)) p->setSelectedAnim();
    selectedPiece = square;
    if (gameplayController) gameplayController->ProcessInputFromPlayer(square);
}

void Board::OnPointerDown(const engine::PointerEventData& e) {
    _swallowClick = false;
    endDrag();
    _pressSquare = isReceivingInputFromPlayer ? squareAtScreenPoint(e.position) : -1;
    if (_pressSquare >= 0) _pressLocal = TouchLayer->transform.screenToLocal(e.position);
}

void Board::OnDrag(const engine::PointerEventData& e) {
    if (_dragFrom < 0) {
        if (_pressSquare < 0 || !isReceivingInputFromPlayer || !pieceAt(_pressSquare)) return;
        const engine::Vec2 local = TouchLayer->transform.screenToLocal(e.position);
        const float dx = local.x - _pressLocal.x, dy = local.y - _pressLocal.y;
        if (dx * dx + dy * dy < kDragStart * kDragStart) return;
        const int from = _pressSquare;
        _pressSquare = -1;  // one try a press: a refused drag stays a tap
        selectedPiece = from;
        if (!gameplayController || !gameplayController->BeginDragFromPlayer(from)) return;
        Piece* piece = pieceAt(from);
        if (!piece) return;
        _dragFrom = from;
        // Lifted while it is carried: larger, and above the other pieces.
        piece->gameObject()->setAsLastSibling();
        piece->gameObject()->transform.localScale = {kLifted, kLifted};
    }
    if (Piece* piece = pieceAt(_dragFrom); piece && PiecesLayer)
        piece->gameObject()->transform.localPosition = PiecesLayer->transform.screenToLocal(e.position);
}

void Board::OnPointerUp(const engine::PointerEventData& e) {
    _pressSquare = -1;
    if (_dragFrom < 0) return;
    const int from = _dragFrom;
    _dragFrom = -1;
    // The click that follows this lift is the drop itself.
    _swallowClick = true;
    if (Piece* carried = pieceAt(from)) carried->gameObject()->transform.localScale = {1, 1};
    const std::size_t slides = runningTween.size();
    if (isReceivingInputFromPlayer && gameplayController)
        gameplayController->ProcessDropFromPlayer(from, squareAtScreenPoint(e.position));
    // A move slides the piece on from where it was let go; anything else puts it back on its square.
    if (runningTween.size() == slides)
        if (Piece* piece = pieceAt(from)) piece->moveTo(from, 0, false);
}

void Board::endDrag() {
    if (_dragFrom < 0) return;
    const int from = _dragFrom;
    _dragFrom = -1;
    if (Piece* piece = pieceAt(from)) {
        piece->gameObject()->transform.localScale = {1, 1};
        piece->moveTo(from, 0, false);
    }
}
