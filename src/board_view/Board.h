#pragma once
// The chessboard of the game screen: a fixed pool of 32 pieces and 37 marks (32 hint marks, 4 last-move
// marks, one error mark) made once and parked off the board when unused, the slides of moves, and taps
// turned into square indexes. It holds no chess knowledge: the session says what stands where, which
// squares to mark and when taps count.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board_view/Piece.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Tween.h"
#include "platform/engine/Widgets.h"

// What the board hands every accepted tap to (the session controller).
class IBoardInputReceiver {
  public:
    virtual ~IBoardInputReceiver() = default;
    virtual void ProcessInputFromPlayer(int square) = 0;
};

class Board : public engine::Component, public engine::IPointerClickHandler {
  public:
    static constexpr int kPieceCount = 32;
    static constexpr int kHintCount = 32;
    static constexpr int kLastMoveCount = 4;
    static constexpr float kSquare = 135;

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

    std::vector<Piece*> _pieces;
    std::vector<Piece*> _hints;
    std::vector<Piece*> _hintsLastMove;
    Piece* _error = nullptr;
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
    void moveOffScreenPieceAt(int index);
    void KillAllRunningTween();
    void ShowHintSquares(const std::vector<int>& squares, bool isShowPossibleMove);
    void ClearHints();
    void ShowHintLastMove(const std::vector<int>& squares);
    void ClearHintLastMove();
    void ShowError(int index);

    bool IsReceivingInput() const { return isReceivingInputFromPlayer; }
    void IsReceivingInput(bool on) { isReceivingInputFromPlayer = on; }

    // The pool piece standing on a square, or null.
    Piece* pieceAt(int index) const;
    // The square under a screen point, or -1 (the same rule taps follow).
    int squareAtScreenPoint(engine::Vec2 screenPoint) const;
    // The screen point at the centre of a square as it is drawn now (tests and drivers tap there).
    engine::Vec2 screenPointOfSquare(int index) const;

    void OnPointerClick(const engine::PointerEventData& e) override;

  protected:
    void Awake() override;
    void Start() override;
    void Update(float deltaTime) override;

  private:
    void createPools();
    Piece* makeFrom(const engine::Template& prefab, engine::GameObject* layer, float size);
    void movePieceOr(int from, int to, int promoteTo, std::function<void()> onComplete,
                     const std::vector<std::int8_t>* squares);
};
