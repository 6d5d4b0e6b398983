#pragma once
// The controller of the game screen: turns the player's taps (selection, drag, promotion choice,
// buttons) into requests to the game (GameSession), and the game's events into the views' changes
// (slides, marks, move list, material, cards, sounds, toasts, the result window). One per game screen.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board_view/Board.h"
#include "session/game/GameSession.h"
#include "session/game/GameStart.h"
#include "shell/scenes/BaseMonoController.h"

class GameInfo;
class GameManager;
class GameOverWindow;
class MaterialView;
class MoveListView;
class PlayWindow;
class PromotionPopup;
class ReviewBar;

class GameplayController : public BaseMonoController, public IBoardInputReceiver, private GameSessionEvents {
  public:
    static constexpr float kFadeSeconds = 0.5f;

    static GameplayController* Instance;

    // Screen parts, attached when the screen is built.
    engine::GameObject* windowsKeeper = nullptr;
    ::PlayWindow* playWindow = nullptr;
    ::GameOverWindow* gameOverWindow = nullptr;
    ::PromotionPopup* PromotionPopup = nullptr;
    Board* _gameView = nullptr;
    GameManager* _gameUI = nullptr;
    MoveListView* moveListView = nullptr;
    ::ReviewBar* reviewBar = nullptr;
    MaterialView* player1Material = nullptr;
    MaterialView* player2Material = nullptr;

    int selectedPieceAt = -1;
    bool finishedInit = false;

    ~GameplayController() override;

    // How the game begins; handed over by the scene's builder before the screen starts.
    void setStart(GameStart start) { _start = std::move(start); }
    GameSession& session() { return *_session; }
    const GameSession& session() const { return *_session; }

    // ---- Taps (GameplayInput.cpp, GameplayDrag.cpp) ----
    void ProcessInputFromPlayer(int playerInput) override;
    bool BeginDragFromPlayer(int square) override;
    void ProcessDropFromPlayer(int from, int to) override;

    // ---- Move list, review and flip (GameplayReview.cpp) ----
    // Whether the player may look back now: after the end, or while it is their move.
    bool canReview() const;
    // Shows the position after `ply` moves (the last one returns to the game).
    void ReviewPly(int ply);
    void ReviewStep(int delta) { ReviewPly(shownPly() + delta); }
    bool isReviewing() const { return _reviewPly >= 0; }
    // The position the board shows, in plies from the start.
    int shownPly() const { return isReviewing() ? _reviewPly : _session->history().plies(); }
    void PutAsideResult();
    void ShowResultAgain();
    bool isResultAside() const { return _resultAside; }
    void FlipBoard();

    // ---- Buttons ----
    void Undo();
    void PlayAgain();
    void RequestHint();
    // The yes/no question, then Resign() on yes.
    void AskResign();
    // Against the computer the player loses; between two players the side to move gives up.
    void Resign();
    // Puts the game as PGN on the clipboard and says so.
    void CopyPgn();
    void OpenSettings();
    void GamePause(bool pause);
    void OnBackButtonPressed() override;
    void GoHome();

    // The turn step on the screen, then the game's.
    void RefreshView();

    // Whether the screen has begun the game (its fade is over) and has not been left.
    bool hasStarted() const { return _session && _session->turnStamp() != 0 && !_session->hasLeft(); }
    // Whether the promotion popup waits for the player's choice.
    bool isChoosingPromotion() const { return _choosingPromotion; }

  protected:
    void Awake() override;
    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

  private:
    // The game's events.
    void moved(const ktSimpleMove& move, const rules::MovedPieces& pieces) override;
    void undone() override;
    void ended(const GameEnd& end) override;
    void check() override;
    void personToMove() override;
    void hint(const std::vector<int>& squares) override;
    void wrote(GameFile file, bool ok, const std::string& reason) override;
    void savedGameUnreadable() override;

    GameInfo& gameInfo() const;
    // The cards, the board and the marks of the game as it begins.
    void showNewGame();
    void wireButtons();
    void showLastMove();
    // Marks the pieces that can move (`squares`, or all of the side's when empty).
    void showMovable(std::vector<int> squares = {});
    void refreshUndoButton();
    // The legal moves of the chosen piece that end on `to` (or castle with the rook there).
    ktMoveList movesOnto(int from, int to);
    // One move made, or the promotion popup for the choice between several.
    bool processAvailableMove(ktMoveList moves);
    void askPromotion(ktMoveList moves);
    void showHintArrow(int from, int to);
    // The move list, material, check mark and automatic turn of the board for the position now.
    void refreshGameExtras();
    void connectGameExtras();
    void refreshReviewBar();
    void showReviewedPosition();
    // Back to the game's own position (input as the game has it).
    void endReview();
    // Ends what the screen waited for in the position before: a promotion choice, a shown result.
    void invalidateScreen();
    void leaveToMenu(bool withFade);

    std::unique_ptr<GameSession> _session;
    GameStart _start;
    bool _choosingPromotion = false;
    bool _asking = false;  // the resignation question is open
    int _reviewPly = -1;   // the position shown instead of the game's, -1 for none
    bool _resultAside = false;
    std::vector<engine::GameObject*> _hintMarks;
};
