#pragma once
// One game, apart from any screen: the rules board, the history from the game's own start position,
// the clock, undo, the computer's and the hint's requests, the outcome and what stays of the game (the
// level's saved game, its clock file, and at the finish the PGN file, the records and the best time).
// It tells what happened through GameSessionEvents; a screen shows it, a test drives it directly.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "ai/agent/AIAgent.h"
#include "pgn/PgnWriter.h"
#include "rules/MovedPieces.h"
#include "rules/ktBoard.h"
#include "session/saved/ChessSnapshot.h"
#include "session/game/GameClock.h"
#include "session/game/GameStart.h"
#include "session/game/PlyHistory.h"
#include "settings/GameEnums.h"
#include "settings/GameRecords.h"

class GameInfo;

// The kinds of file a game writes, each told when a write of it fails or succeeds.
enum class GameFile { Game, Clock, Records, Pgn };

// A finished game as the result window tells it.
struct GameEnd {
    pgn::Result result = pgn::Result::Unfinished;
    std::string title;   // "You Win", "White wins", "Draw"
    std::string reason;  // "by checkmate", "Stalemate", "by resignation"
    float seconds = 0;
    int bestTime = 0;  // the mode's best time after the finish
    bool win = false;  // Player 1 won (between two players: somebody did)
    bool hintsUsed = false;
    bool check = false;  // the last move gave check (a mate, or a check into a draw by rule)
};

class GameSessionEvents {
  public:
    virtual ~GameSessionEvents() = default;
    // A move was made on the board; the next turn waits for GameSession::turn().
    virtual void moved(const ktSimpleMove& /*move*/, const rules::MovedPieces& /*pieces*/) {}
    // Moves were taken back, or the game began again: the board is a new position.
    virtual void undone() {}
    virtual void ended(const GameEnd& /*end*/) {}
    virtual void thinking(bool /*on*/) {}
    // The side to move is in check and the game goes on.
    virtual void check() {}
    // A person is to move now (the level's saved game has just been written).
    virtual void personToMove() {}
    // The hint's two squares (from, to), or none when its marks go.
    virtual void hint(const std::vector<int>& /*squares*/) {}
    virtual void wrote(GameFile /*file*/, bool /*ok*/, const std::string& /*reason*/) {}
    // The level's saved game could not be read (it is set aside); the game starts afresh.
    virtual void savedGameUnreadable() {}
};

class GameSession {
  public:
    GameSession(GameInfo& info, GameSessionEvents& events);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Sets the game up: the level's saved game unless `start` asks for a new one (or the saved game's
    // finish was already counted), then the start's moves. Nobody is asked to move before turn().
    void begin(const GameStart& start);
    // The turn step after every move, undo or start: the end of the game, the check, the saved game
    // for a person's turn, or the computer's request.
    void turn();
    // Makes a legal move (held here: the legal moves it may come from are dropped); `byPerson` starts
    // the clock. The next turn waits for turn().
    void play(ktMovePtr move, bool byPerson);
    // A person chooses among moves (a promotion's piece): nothing else is taken until the move is
    // played or the turn begins again.
    void holdInput() { _awaitingInput = false; }
    bool undo();
    void resign();
    void playAgain();
    void requestHint();
    void pause(bool paused);
    // The clock runs from a person's first move on, unless the game is over or paused.
    void resumeClock();
    // The screen is left: the searches end and no answer is taken any more.
    void leave();
    // The screen closes: the time since the last turn's save belongs to the unfinished game.
    void close();
    void advanceClock(float deltaTime) { _clock.advance(deltaTime); }

    // The moves of the side a person moves now (Player 1's against the computer), cached per turn.
    const ktMoveList& legalMoves();
    // The game so far, or the finished game with its result, as PGN text (empty when it cannot be
    // written).
    std::string currentPgn() const;

    const ktBoard& board() const { return *_board; }
    const PlyHistory& history() const { return _history; }
    const GameClock& clock() const { return _clock; }
    ::AIAgent* computer() const { return _computer.get(); }
    GameModeType mode() const;
    bool is2Players() const { return mode() == GameModeType::TWOPLAYER; }
    bool vsAI() const { return !is2Players(); }
    bool playerIsWhite() const { return _playerIsWhite; }
    // Player 1's move (against the computer: the person's).
    bool isPlayerTurn() const { return _board->whiteTurnToMove() == _playerIsWhite; }
    bool isPersonsTurn() const { return isPlayerTurn() || is2Players(); }
    int pliesPlayed() const { return _board->moveCount - _board->revertCount; }
    const ktMovePtr& lastMove() const { return _lastMove; }
    // Changes whenever the position an answer or a choice was asked for stops being current.
    std::uint64_t turnStamp() const { return _turnStamp; }

    // Whether Undo has something to take back: a move of a person's (in a game against the computer
    // the computer's first move alone is not one).
    bool canUndo() const;
    bool canHint() const;
    bool isGameOver() const { return _gameOver; }
    bool isPaused() const { return _paused; }
    bool hasLeft() const { return _left; }
    bool isAwaitingInput() const { return _awaitingInput; }
    bool isWaitingForComputer() const { return _thinking; }
    // Whether this game may set a best time (not one begun from scripted moves).
    bool isBestTimeAllowed() const { return _bestTimeAllowed; }
    bool isHintPending() const { return _hintPending; }
    // Whether a hint search (even one whose answer will be dropped) is still running.
    bool isHintSearching() const { return _hintAgent && _hintAgent->isSolving(); }
    bool hintsUsed() const { return _hintsUsed; }
    const std::vector<int>& hintSquares() const { return _hintSquares; }
    bool isFromPosition() const { return !_startFen.empty(); }
    // The PGN file the last finished game was written to (empty when none was written).
    const std::string& lastPgnPath() const { return _lastPgnPath; }

  private:
    GameInfo& _info;
    GameSessionEvents& _events;

    void setUp(std::shared_ptr<ChessSnapshot> snapshot);
    void resumeFrom(const ChessSnapshot& snapshot);
    void resetFlags();
    void playScript();
    void boardChanged();
    void computerTurn();
    void setThinking(bool on);
    void cancelSearch();
    // Ends whatever the current position was waiting for (a search, an answer, a hint).
    void invalidateTurn();
    void personMoved();
    void showHint(const ktMovePtr& move);
    void clearHint();
    // The moves played on the board, without the set-up move of a game from a position.
    ktMoveList playedMoves() const;

    // GameSessionFinish.cpp
    bool finishIfOver();
    // The end of a game, however it came: the best time, the records and the PGN file, then the
    // event. `reason` is the result window's second line, `comment` the PGN's closing comment.
    void finish(pgn::Result result, const std::string& reason, const std::string& comment,
                bool check = false);
    // What the finish writes, in an order a kill at any point leaves whole: the clock file names the
    // PGN file, the PGN file, the records (the count, the best time and the game's name in one
    // write), then the emptied saved game. A finish run again for the same game (resumed after the
    // process died) writes the same file and counts nothing twice.
    void keepFinishedGame(pgn::Result result, float seconds, bool playerWon);
    void recordBestTime(float seconds);
    void recordOutcome(pgn::Result result, float seconds);
    void writePgnFile();
    // Undo over a finished game: the records entry and the PGN file the finish wrote go again.
    void takeBackFinish();
    // The saved game holds a finish that was counted (the process died before it was emptied).
    bool savedGameWasCounted() const;
    pgn::GameRecord gameRecord() const;
    void writeSnapshot(bool emptyHistory);
    // The clock file: the time so far (and the PGN file a finish has named), or none once finished.
    void saveClock(bool finished = false);

    std::unique_ptr<ktBoard> _board;
    PlyHistory _history;
    GameClock _clock;
    std::unique_ptr<::AIAgent> _computer;
    // Answers posted after the session is gone find this expired.
    std::shared_ptr<char> _alive = std::make_shared<char>();

    std::uint64_t _turnStamp = 0;
    bool _playerIsWhite = false;
    bool _awaitingInput = false;  // a person may move now (apart from a pause)
    bool _paused = false;
    bool _gameOver = false;
    bool _thinking = false;
    bool _left = false;
    bool _personMoved = false;
    bool _bestTimeAllowed = true;
    ktMovePtr _lastMove;
    ktMoveList _legal;
    std::deque<std::string> _script;
    // Draws by rule end the game only once the history is this long: not in the scripted moves.
    std::size_t _drawRulesFrom = 0;

    std::unique_ptr<::AIAgent> _hintAgent;
    std::shared_ptr<ktBoard> _hintBoard;  // the copy the hint search answers for
    std::uint64_t _hintStamp = 0;         // changes with every position an answer would no longer fit
    bool _hintPending = false;
    bool _hintsUsed = false;
    std::vector<int> _hintSquares;
    bool _resigned = false;  // a resignation is final: no undo brings the game back

    std::string _startFen;
    // Moves the board was given to set up the position (the double step behind an en passant square);
    // they were not played.
    std::size_t _setupPlies = 0;
    pgn::Result _result = pgn::Result::Unfinished;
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
    int _personPly = -1;  // the index of the first move a person made, -1 before it
};
