#pragma once
// The controller of the game screen: sets a game up, runs the turn step after every move, turns the
// human's taps into moves, asks the computer for its moves, takes moves back, and handles the screen's
// start, pause and exits. One per game screen; it owns the rules board, the clock and the computer.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ai/agent/AIAgent.h"
#include "board_view/Board.h"
#include "pgn/PgnWriter.h"
#include "rules/ktBoard.h"
#include "session/ChessSnapshot.h"
#include "session/PlyHistory.h"
#include "session/ui/GameManager.h"
#include "session/ui/GameOverWindow.h"
#include "session/ui/GameTime.h"
#include "session/ui/MaterialView.h"
#include "session/ui/MoveListView.h"
#include "session/ui/PlayWindow.h"
#include "session/ui/PromotionPopup.h"
#include "session/ui/ReviewBar.h"
#include "settings/GameEnums.h"
#include "settings/GameRecords.h"
#include "shell/scenes/BaseMonoController.h"

class GameInfo;

class GameplayController : public BaseMonoController, public IBoardInputReceiver {
  public:
    static constexpr float kFadeSeconds = 0.5f;

    static GameplayController* Instance;

    // Set by the picker before it opens a fresh game screen: that screen starts a new game instead of
    // resuming the level's saved one. Taken (and cleared) by the next screen start.
    static bool startNewGame;
    // Moves ("e2e4", "e7e8n") the next game screen plays for either side before anyone is asked
    // (the command line's way to show a game in progress). Taken by the next screen start.
    static std::vector<std::string> scriptedMoves;
    // The position (FEN) the next game screen starts from instead of the start position, before the
    // scripted moves; empty for the start. Taken by the next screen start.
    static std::string startFen;
    // The players' names a game file gives (its White and Black tags), for the cards; empty for none.
    // Taken by the next screen start.
    static std::string whiteName, blackName;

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

    std::unique_ptr<ktBoard> _gameLogic;
    std::unique_ptr<GameTime> _gameTime;
    std::unique_ptr<::AIAgent> AIAgent;
    bool playerIsWhite = false;
    int selectedPieceAt = -1;
    ktMoveList cachedCurrentLegalMoves;
    ktMovePtr lastMove;
    bool finishedInit = false;

    ~GameplayController() override;

    // ---- Set-up and turn flow ----
    void Init(std::shared_ptr<ChessSnapshot> snapshot);
    void StartGame() { RefreshView(); }
    void RefreshView();
    void MakeMove(const ktMovePtr& move);
    void PlayMoveVisually(const ktMovePtr& move, std::function<void()> onComplete);
    void ShowHintLastMove(const ktMovePtr& move);
    // Checkmate: the result window and true. Announces a check either way.
    bool CheckEndGame();
    // Stalemate and the draws by rule (repetition, fifty moves, material): the result window and true.
    bool CheckStalemate();
    // A draw when `drawReason` is set (it becomes the window's second line), else the mate in the
    // position: the loser is the side to move.
    void ShowEndGame(const std::string& drawReason);
    const ktMoveList& GetLegalMoves(bool isTwoPlayer);
    void DisplayHintPieceCanMove(const std::optional<std::vector<int>>& squares);
    void DisplayHints(const std::vector<int>& squares);
    void initAI(int aiLevel);
    bool IsPlayerTurnToMove() const;

    // ---- Input ----
    void ProcessInputFromPlayer(int playerInput) override;
    bool processAvailableMove(ktMoveList moves);
    std::int8_t GetSquareValue(int square) const;

    // ---- Drag (GameplayDrag.cpp) ----
    bool BeginDragFromPlayer(int square) override;
    void ProcessDropFromPlayer(int from, int to) override;

    // ---- Move list, review, check mark, material and flip (GameplayReview.cpp) ----
    // Whether the player may look back now: after the end, or while it is their move.
    bool canReview() const;
    // Shows the position after `ply` moves (the last one returns to the game).
    void ReviewPly(int ply);
    void ReviewStep(int delta) { ReviewPly(shownPly() + delta); }
    bool isReviewing() const { return _reviewPly >= 0; }
    // The position the board shows, in plies from the start.
    int shownPly() const { return isReviewing() ? _reviewPly : _history.plies(); }
    void PutAsideResult();
    void ShowResultAgain();
    bool isResultAside() const { return _resultAside; }
    void FlipBoard();
    const PlyHistory& plyHistory() const { return _history; }

    // ---- Undo and replay ----
    void Undo();
    void PlayAgain();
    void ResetGame();

    // ---- Hint, resignation, the game as PGN ----
    // Asks the expert level, on its own worker, for a move for the side the player moves now; its two
    // squares stay marked until the next move. An answer for a position that has since changed is
    // dropped. The game then sets no best time and its result says so.
    void RequestHint();
    bool canHint() const;
    // The yes/no question, then Resign() on yes.
    void AskResign();
    // Against the computer the player loses; between two players the side to move gives up.
    void Resign();
    // The game so far, or the finished game with its result, as PGN text (empty when it cannot be
    // written).
    std::string CurrentPgn() const;
    // Puts CurrentPgn() on the clipboard and says so.
    void CopyPgn();

    // ---- Screen ----
    void OpenSettings();
    void GamePause(bool pause);
    void OnBackButtonPressed() override;
    void GoHome();

    // Derived from the settings and the board.
    GameInfo& gameInfo() const;
    GameModeType mode() const;
    bool vsAI() const { return mode() != GameModeType::TWOPLAYER; }
    bool is2Players() const { return mode() == GameModeType::TWOPLAYER; }
    int pliesPlayed() const { return _gameLogic ? _gameLogic->moveCount - _gameLogic->revertCount : 0; }
    // Whether Undo has something to take back: a move of a person's (in a game against the computer
    // the computer's first move alone is not one).
    bool canUndo() const;

    // State the tests and the screen read.
    bool isGameOver() const { return _gameOver; }
    bool isPaused() const { return _paused; }
    bool isWaitingForComputer() const { return _computerThinking; }
    // Whether the screen has begun the game (its fade is over) and has not been left.
    bool hasStarted() const { return _turnStamp != 0 && !_leaving; }
    // Whether the game waits for a person's move; the level's saved game is written as it starts to.
    bool isAwaitingInput() const { return _awaitingInput; }
    // Whether the promotion popup waits for the player's choice.
    bool isChoosingPromotion() const { return _choosingPromotion; }
    // Whether this game may set a best time (not one begun from scripted moves).
    bool isBestTimeAllowed() const { return _bestTimeAllowed; }
    bool isHintPending() const { return _hintPending; }
    // Whether a hint search (even one whose answer will be dropped) is still running.
    bool isHintSearching() const { return _hintAgent && _hintAgent->isSolving(); }
    bool hintsUsed() const { return _hintsUsed; }
    // The squares of the hint shown now (from, to), empty when none is.
    const std::vector<int>& hintSquares() const { return _hintSquares; }
    // Whether the game began from a position rather than the start.
    bool isFromPosition() const { return !_startFen.empty(); }
    // The PGN file the last finished game was written to (empty when none was written).
    const std::string& lastPgnPath() const { return _lastPgnPath; }

  protected:
    void Awake() override;
    void Start() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

  private:
    // The move list, material, check mark and automatic turn of the board for the position now.
    void refreshGameExtras();
    void connectGameExtras();
    void refreshReviewBar();
    void showReviewedPosition();
    // Back to the game's own position (input as the game has it).
    void endReview();
    void writeSnapshot(bool emptyHistory);
    // The clock file: the time so far (and the PGN file a finish has named), or none once finished.
    void saveClock(bool finished = false);
    // A person made a move: from now on the clock runs whenever the game does.
    void personMoved();
    void resumeClock();
    void refreshUndoButton();
    void computerTurn();
    // Plays the scripted moves (--moves, a PGN file's) on the board at once.
    void playScript();
    void recordBestTime(float seconds);
    void leaveToMenu(bool withFade);
    void cancelSearch();
    // Ends whatever the current position was waiting for (a search, a promotion choice, a slide).
    void invalidateTurn();
    // The end of a game, however it came: the result window, the best time, the records and the PGN
    // file. `reason` is the window's second line, `comment` the PGN's closing comment.
    void finishGame(pgn::Result result, const std::string& reason, const std::string& comment);
    // What the finish writes, in an order a kill at any point leaves whole: the clock file names the
    // PGN file, the PGN file, the records (the count, the best time and the game's name in one
    // write), then the emptied saved game. A finish run again for the same game (resumed after the
    // process died) writes the same file and counts nothing twice.
    void keepFinishedGame(pgn::Result result, float seconds, bool playerWon);
    void recordOutcome(pgn::Result result, float seconds);
    void writePgnFile();
    // Undo over a finished game: the records entry and the PGN file the finish wrote go again.
    void takeBackFinish();
    // The saved game holds a finish that was counted (the process died before it was emptied).
    bool savedGameWasCounted() const;
    pgn::GameRecord gameRecord() const;
    void showHint(const ktMovePtr& move);
    // Takes the hint marks away; an answer still on its way is dropped when it arrives.
    void clearHint();
    // The moves played on the board, without the set-up move of a game from a position.
    ktMoveList playedMoves() const;

    // Changes whenever the position a pending answer was asked for stops being current: answers and
    // promotion choices carrying an older number are dropped.
    std::uint64_t _turnStamp = 0;
    bool _awaitingInput = false;  // a human may tap now (apart from a pause)
    bool _paused = false;
    bool _gameOver = false;
    bool _computerThinking = false;
    bool _choosingPromotion = false;
    bool _leaving = false;
    bool _personMoved = false;
    bool _bestTimeAllowed = true;
    std::deque<std::string> _script;
    // Draws by rule end the game only once the history is this long: not in the scripted moves.
    std::size_t _drawRulesFrom = 0;
    PlyHistory _history;
    int _reviewPly = -1;  // the position shown instead of the game's, -1 for none
    bool _resultAside = false;

    std::unique_ptr<::AIAgent> _hintAgent;
    std::shared_ptr<ktBoard> _hintBoard;  // the copy the hint search answers for
    std::uint64_t _hintStamp = 0;         // changes with every position an answer would no longer fit
    bool _hintPending = false;
    bool _hintsUsed = false;
    std::vector<int> _hintSquares;
    std::vector<engine::GameObject*> _hintMarks;
    bool _asking = false;    // the resignation question is open
    bool _resigned = false;  // a resignation is final: no undo brings the game back

    std::string _startFen;
    // Moves the board was given to set up the position (the double step behind an en passant square);
    // they were not played.
    std::size_t _setupPlies = 0;
    pgn::Result _result = pgn::Result::Unfinished;
    std::string _whiteName, _blackName;  // from a game file, for the cards
    std::string _resultComment;
    std::string _lastPgnPath;
    // The PGN file this game's finish writes, chosen (and named in the clock file) before it is written.
    std::string _finishPgn;
    // What the last finish counted, as it was before, for an undo to put back.
    struct Counted {
        bool done = false;
        LevelRecord before;
        std::string lastGameBefore;
        int bestTimeBefore = 0;
        std::string pgnPath;
    } _counted;
    int _personPly = -1;             // the index of the first move a person made, -1 before it
    bool _checkToTell = false;       // the position is a check, told once the game is known to go on
};
