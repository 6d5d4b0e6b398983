#pragma once
// The chessboard of the game screen: a fixed pool of 32 pieces and 38 marks (32 hint marks, 4 last-move
// marks, one error mark, one check mark) made once and parked off the board when unused, the slides of
// moves, taps and drags turned into square indexes, and which side is at the bottom. It holds no chess
// knowledge: the session says what stands where, which squares to mark and when taps count.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board_view/Piece.h"
#include "platform/engine/Resources.h"
#include "rules/MovedPieces.h"
#include "platform/engine/Tween.h"
#include "platform/engine/Widgets.h"

// What the board hands every accepted tap to (the session controller).
class IBoardInputReceiver {
  public:
    virtual ~IBoardInputReceiver() = default;
    virtual void ProcessInputFromPlayer(int square) = 0;
    // A press on `square` started to move: true when its piece may be dragged now (the receiver shows it
    // chosen, as after a tap). A refused drag leaves the press a plain tap.
    virtual bool BeginDragFromPlayer(int /*square*/) { return false; }
    // The dragged piece was let go over `to` (-1 off the board).
    virtual void ProcessDropFromPlayer(int /*from*/, int /*to*/) {}
};

class Board : public engine::Component,
              public engine::IPointerClickHandler,
              public engine::IPointerDownHandler,
              public engine::IDragHandler,
              public engine::IPointerUpHandler {
  public:
    static constexpr int kPieceCount = 32;
    static constexpr int kHintCount = 32;
    static constexpr int kLastMoveCount = 4;
    static constexpr float kSquare = 135;
    static constexpr float kPieceSide = 114;  // a piece's drawn side on its square
    static constexpr float kLifted = 1.35f;   // the scale of a piece being dragged

    IBoardInputReceiver* gameplayController = nullptr;

    engine::GameObject* BoardMain = nullptr;    // turned by 180 degrees for a black player
    engine::GameObject* PiecesLayer = nullptr;  // parent of the pieces; its width sets the squares
    engine::GameObject* HintLayer = nullptr;    // parent of the marks
    engine::GameObject* TouchLayer = nullptr;   // the square tap area over the 8 x 8 squares
    engine::GameObject* Info = nullptr;
    engine::GameObject* BoardBase = nullptr;
    engine::GameObject* BoardArea = nullptr;

    // Templates of a piece and of a mark: each builds an object with a Piece under the given parent.
    engine::Template PiecePrefab;
    engine::Template HintPrefab;

    engine::SpritePtr Selected;
    engine::SpritePtr CanEat;
    engine::SpritePtr hintPieceCanMoveSprite;
    engine::SpritePtr hintPossibleMoveSprite;
    engine::SpritePtr hintLastMoveSprite;
    engine::SpritePtr errorSprite;
    engine::SpritePtr checkSprite;

    std::vector<Piece*> _pieces;
    std::vector<Piece*> _hints;
    std::vector<Piece*> _hintsLastMove;
    Piece* _error = nullptr;
    Piece* _check = nullptr;
    std::vector<engine::Tween> runningTween;

    float durationShowError = 0.2f;
    float timeShowError = -1;
    bool isReceivingInputFromPlayer = false;
    int selectedPiece = -1;

    // Where the session's rules board can be read when the view has lost track of it (see movePiece).
    std::function<std::vector<std::int8_t>()> squaresSource;

    void LoadData(const std::vector<std::int8_t>& squares, const std::vector<std::string>& squareNames,
                  bool playerIsWhite);
    void RefreshBoard(const std::vector<std::int8_t>& squares);
    // Slides the piece on `from` to `to`. When no piece stands on `from`, the view redraws itself from
    // squaresSource (when set) and onComplete still runs on the next frame, so the turn that waits for
    // it always comes.
    void movePiece(int from, int to, int promoteTo, std::function<void()> onComplete);
    // The same, redrawing from `squares` when no piece stands on `from`.
    void movePiece(int from, int to, int promoteTo, std::function<void()> onComplete,
                   const std::vector<std::int8_t>& squares);
    // Shows a move: the piece taken goes off the board, the piece (and a castling's rook) slides, a
    // promoted pawn becomes its piece. onComplete runs when the piece has arrived, as for movePiece.
    void slide(const rules::MovedPieces& move, std::function<void()> onComplete,
               const std::vector<std::int8_t>& squares);
    void moveOffScreenPieceAt(int index);
    void KillAllRunningTween();
    void ShowHintSquares(const std::vector<int>& squares, bool isShowPossibleMove);
    void ClearHints();
    void ShowHintLastMove(const std::vector<int>& squares);
    void ClearHintLastMove();
    void ShowError(int index);
    // The glow under a king in check; -1 takes it away.
    void ShowCheck(int index);
    int checkSquare() const { return _check ? _check->currentIndex : -1; }

    // Which side is drawn at the bottom. The pieces stay upright; taps follow the turned squares.
    void SetWhiteAtBottom(bool whiteAtBottom);
    bool IsWhiteAtBottom() const;
    // The square whose piece follows the pointer, or -1.
    int draggedFrom() const { return _dragFrom; }

    bool IsReceivingInput() const { return isReceivingInputFromPlayer; }
    void IsReceivingInput(bool on) { isReceivingInputFromPlayer = on; }

    // The pool piece standing on a square, or null.
    Piece* pieceAt(int index) const;
    // The square under a screen point, or -1 (the same rule taps follow).
    int squareAtScreenPoint(engine::Vec2 screenPoint) const;
    // The screen point at the centre of a square as it is drawn now (tests and drivers tap there).
    engine::Vec2 screenPointOfSquare(int index) const;

    void OnPointerClick(const engine::PointerEventData& e) override;
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;

  protected:
    void Awake() override;
    void Start() override;
    void Update(float deltaTime) override;

  private:
    // How far (in board units, a square is 135) a press moves before it is a drag rather than a tap.
    static constexpr float kDragStart = 20;

    void createPools();
    void uprightPieces();
    void endDrag();
    Piece* makeFrom(const engine::Template& prefab, engine::GameObject* layer, float size);
    void movePieceOr(int from, int to, int promoteTo, std::function<void()> onComplete,
                     const std::vector<std::int8_t>* squares);

    int _pressSquare = -1;       // where the current press went down, -1 when none on the board
    engine::Vec2 _pressLocal;    // ... in the tap area's coordinates
    int _dragFrom = -1;          // the square of the piece being dragged
    bool _swallowClick = false;  // the click that ends a drag is not a tap
};
