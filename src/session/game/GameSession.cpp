// Setting a game up, the turn step, moves, undo, the computer's and the hint's requests.
#include "session/game/GameSession.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "pgn/GameFiles.h"
#include "pgn/PgnReplay.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "rules/RulesFen.h"
#include "session/saved/ChessProgressUtils.h"
#include "session/saved/SavedGameClock.h"
#include "settings/GameInfo.h"

namespace {

constexpr int kExpertLevel = 3;

}  // namespace

GameSession::GameSession(GameInfo& info, GameSessionEvents& events)
    : _info(info), _events(events), _board(std::make_unique<ktBoard>(nullptr, true, false, false, nullptr)) {}

GameSession::~GameSession() {
    // A search still running for this game must not outlive it.
    if (_computer) _computer->CancelSolving();
    if (_hintAgent) _hintAgent->CancelSolving();
}

GameModeType GameSession::mode() const {
    return _info.CurrentMode;
}

void GameSession::begin(const GameStart& start) {
    _script.assign(start.moves.begin(), start.moves.end());
    _startFen = start.fen;
    bool damaged = false;
    std::shared_ptr<ChessSnapshot> snapshot =
        ChessProgressUtils::LoadSnapShot(static_cast<int>(mode()), &damaged);
    // The damaged file is already set aside; the player learns why the game starts afresh.
    if (damaged) _events.savedGameUnreadable();
    // Only an unfinished game of this level is resumed; the picker always starts a new one.
    // A game counted by a finish the process did not live to complete is over, not resumed.
    const bool resume = !start.fresh && snapshot && !snapshot->movesHistory.empty() &&
                        snapshot->difficutly == static_cast<std::int32_t>(mode()) && !savedGameWasCounted();
    setUp(resume ? snapshot : nullptr);
}

void GameSession::resetFlags() {
    _personMoved = false;
    _bestTimeAllowed = true;
    _hintsUsed = false;
    _resigned = false;
    _result = pgn::Result::Unfinished;
    _finishPgn.clear();
    _counted = {};
    _personPly = -1;
}

void GameSession::setUp(std::shared_ptr<ChessSnapshot> snapshot) {
    _lastMove = nullptr;
    _playerIsWhite = _info.newGamePlayerIsWhite();
    resetFlags();
    _lastPgnPath.clear();
    clearHint();
    if (vsAI())
        _computer = std::make_unique<::AIAgent>(mode() == GameModeType::MASTER ? ::AIAgent::kMasterLevel
                                                                             : static_cast<int>(mode()));
    _clock.reset();
    _board->ResetGame();
    _board->promotionToAny = _info.PromotionRule == PromotionRule::ANY;
    _setupPlies = 0;
    if (!_startFen.empty()) {
        // The command line checked the text; a board that still refuses it leaves the start position.
        if (std::unique_ptr<ktBoard> fromFen = readFen(_startFen, false).board) {
            _board = std::move(fromFen);
            _board->promotionToAny = _info.PromotionRule == PromotionRule::ANY;
            _setupPlies = _board->moves.size();
            // Not a whole game: it sets no best time.
            _bestTimeAllowed = false;
        } else {
            _startFen.clear();
        }
        snapshot = nullptr;
    }
    if (snapshot) resumeFrom(*snapshot);
    playScript();
    _gameOver = false;
    boardChanged();
}

void GameSession::resumeFrom(const ChessSnapshot& snapshot) {
    // A resumed game keeps the colour the player had in it.
    _playerIsWhite = snapshot.playerIsWhite;
    // The file may come from anywhere: a record that is not a legal move ends the replay, and the
    // game starts afresh rather than from a half-played history.
    if (!ChessProgressUtils::ReplaySnapshot(snapshot, *_board)) {
        _board->ResetGame();
        _board->promotionToAny = _info.PromotionRule == PromotionRule::ANY;
    }
    if (_board->moves.empty()) return;
    _lastMove = _board->moves.back();
    // The game goes on from the time it had; its clock runs once a person has moved in it.
    const SavedGameClock clock = SavedGameClock::Load(static_cast<int>(mode()));
    _clock.setSeconds(clock.seconds);
    _bestTimeAllowed = clock.bestTimeAllowed;
    const std::size_t personFirst = is2Players() || _playerIsWhite ? 1 : 2;
    _personMoved = _board->moves.size() >= personFirst;
    if (_personMoved) _personPly = static_cast<int>(personFirst) - 1;
    if (!clock.pgnFile.empty()) {
        // Its finish was cut short before it was counted: the finish writes that file again, and
        // until then no file claims the game is over.
        _finishPgn = (std::filesystem::path(pgn::gamesFolder()) / clock.pgnFile).string();
        std::error_code ec;
        std::filesystem::remove(_finishPgn, ec);
    }
}

void GameSession::playScript() {
    _drawRulesFrom = 0;
    if (_script.empty()) return;
    // A game shown from scripted moves was not played here: it sets no best time.
    _bestTimeAllowed = false;
    // Played as written, an under-promotion included, whatever the promotion setting asks of the
    // player; all at once, so that even a long game is there at the first frame.
    const bool any = _board->promotionToAny;
    _board->promotionToAny = true;
    for (const std::string& text : _script) {
        std::string error;
        const int ply = static_cast<int>(_board->moves.size() - _setupPlies) + 1;
        const ktMovePtr move = pgn::findWrittenMove(*_board, text, ply, error);
        if (!move) {
            platform::Log::debug("scripted move not played: " + error);
            break;
        }
        _board->move(move);
        _lastMove = move;
    }
    _board->promotionToAny = any;
    _script.clear();
    // The players of the moves did not claim a draw they passed: the rules see only what comes next.
    _drawRulesFrom = _board->moves.size() + 1;
}

ktMoveList GameSession::playedMoves() const {
    const ktMoveList& all = _board->moves;
    if (all.size() <= _setupPlies) return {};
    return ktMoveList(all.begin() + static_cast<std::ptrdiff_t>(_setupPlies), all.end());
}

void GameSession::boardChanged() {
    _history.rebuild(_startFen, playedMoves());
}

void GameSession::turn() {
    // Whatever the previous position waited for is over now.
    ++_turnStamp;
    _awaitingInput = false;
    setThinking(false);
    _legal.clear();
    if (finishIfOver()) return;
    // Over a result window it would only hide its rows: a check is told while the game goes on.
    if (_board->isChecked(_board->whiteTurnToMove())) _events.check();
    if (isPersonsTurn()) {
        writeSnapshot(false);
        _awaitingInput = true;
        _events.personToMove();
        return;
    }
    computerTurn();
}

void GameSession::computerTurn() {
    // A game from a position is already under way: the opening's random move is not for it.
    if (_startFen.empty() && pliesPlayed() <= 1) {
        // The computer's first move of a game is any legal move, all equally likely.
        ktMoveList moves = _board->findStrictLegalMoves(!_playerIsWhite);
        if (moves.empty()) return;
        play(moves[platform::Random::shared().range(0, static_cast<int>(moves.size()))], false);
        return;
    }
    if (!_computer) return;
    setThinking(true);
    const std::weak_ptr<char> alive = _alive;
    const std::uint64_t stamp = _turnStamp;
    // The agent counts repetitions over the whole game.
    _computer->setHistory(_startFen, _board->moves);
    _computer->Solve(*_board, [this, alive, stamp](const ktMovePtr& move) {
        // An answer for a game that is gone, or for a position that has since changed, is dropped.
        if (alive.expired() || !move || stamp != _turnStamp || !_thinking) return;
        play(move, false);
    });
}

void GameSession::setThinking(bool on) {
    if (_thinking == on) return;
    _thinking = on;
    _events.thinking(on);
}

void GameSession::play(ktMovePtr move, bool byPerson) {
    if (!move) return;
    _awaitingInput = false;
    setThinking(false);
    _legal.clear();
    clearHint();
    _board->move(move);
    _lastMove = move;
    boardChanged();
    if (byPerson) personMoved();
    _events.moved(*move, rules::movedPieces(*move, _board->squares));
}

const ktMoveList& GameSession::legalMoves() {
    if (_legal.empty())
        _legal = _board->findStrictLegalMoves(is2Players() ? _board->whiteTurnToMove() : _playerIsWhite);
    return _legal;
}

void GameSession::personMoved() {
    _personMoved = true;
    if (_personPly < 0) _personPly = static_cast<int>(_board->moves.size()) - 1;
    resumeClock();
}

void GameSession::resumeClock() {
    if (_personMoved && !_gameOver && !_paused) _clock.start();
}

void GameSession::pause(bool paused) {
    _paused = paused;
    // A finished game keeps its clock stopped, and a game where nobody has moved yet has not started it.
    if (paused)
        _clock.stop();
    else
        resumeClock();
}

bool GameSession::canUndo() const {
    if (_resigned) return false;
    return _board->moves.size() >= _setupPlies + (is2Players() ? 1u : 2u);
}

void GameSession::cancelSearch() {
    if (_computer) _computer->CancelSolving();
    setThinking(false);
}

void GameSession::invalidateTurn() {
    ++_turnStamp;
    _awaitingInput = false;
    setThinking(false);
    _legal.clear();
    clearHint();
    // The game goes on: a result for the position before is no longer true.
    _gameOver = false;
}

bool GameSession::undo() {
    if (!canUndo()) return false;
    const bool overBefore = _gameOver;
    if (vsAI()) {
        if (isPlayerTurn()) {
            _board->revert();
            _board->revert();
        } else {
            _board->revert();
            cancelSearch();
        }
    } else {
        _board->revert();
    }
    invalidateTurn();
    if (overBefore) takeBackFinish();
    // The next move is one a player makes here: the draw rules see it.
    _drawRulesFrom = std::min(_drawRulesFrom, _board->moves.size() + 1);
    // Back before any move of a person's, the clock waits for one again.
    if (_personPly >= 0 && static_cast<int>(_board->moves.size()) <= _personPly) {
        _personPly = -1;
        _personMoved = false;
        _clock.stop();
    }
    resumeClock();
    _lastMove = _board->moves.size() > _setupPlies ? _board->moves.back() : nullptr;
    boardChanged();
    _events.undone();
    return true;
}

void GameSession::playAgain() {
    _lastMove = nullptr;
    _board->ResetGame();
    invalidateTurn();
    _clock.reset();
    resetFlags();
    // Played again from the start position, the game is an ordinary one of its level.
    _startFen.clear();
    _setupPlies = 0;
    _drawRulesFrom = 0;
    if (vsAI()) cancelSearch();
    boardChanged();
    _events.undone();
}

void GameSession::resign() {
    if (_gameOver || _left) return;
    // Whatever the position waited for ends here.
    cancelSearch();
    invalidateTurn();
    _clock.stop();
    _resigned = true;
    const bool whiteGivesUp = vsAI() ? _playerIsWhite : _board->whiteTurnToMove();
    finish(whiteGivesUp ? pgn::Result::BlackWins : pgn::Result::WhiteWins, "by resignation",
           std::string(whiteGivesUp ? "White" : "Black") + " resigns");
}

bool GameSession::canHint() const {
    return _awaitingInput && !_paused && !_gameOver && !_hintPending && !_left;
}

void GameSession::requestHint() {
    if (!canHint()) return;
    if (!_hintAgent) _hintAgent = std::make_unique<::AIAgent>(kExpertLevel);
    // The search reads a copy: the game's board moves on (or is taken back) while it runs.
    _hintBoard = _board->duplicate();
    _hintBoard->promotionToAny = _board->promotionToAny;
    _hintPending = true;
    const std::uint64_t stamp = ++_hintStamp;
    const std::weak_ptr<char> alive = _alive;
    _hintAgent->Solve(*_hintBoard, [this, alive, stamp](const ktMovePtr& move) {
        // An answer for a position that is no longer on the board is not a hint any more.
        if (alive.expired() || stamp != _hintStamp || !_hintPending) return;
        _hintPending = false;
        if (move && _awaitingInput && !_gameOver) showHint(move);
    });
}

void GameSession::showHint(const ktMovePtr& move) {
    _hintSquares = {move->from, move->to};
    _hintsUsed = true;
    _bestTimeAllowed = false;
    // Kept with the level's clock, so a resumed game still sets no best time.
    saveClock();
    _events.hint(_hintSquares);
}

void GameSession::clearHint() {
    ++_hintStamp;
    _hintPending = false;
    const bool shown = !_hintSquares.empty();
    _hintSquares.clear();
    if (shown) _events.hint(_hintSquares);
}

void GameSession::leave() {
    _left = true;
    // The searches belong to this screen: they end when it is left.
    cancelSearch();
    if (_hintAgent) _hintAgent->CancelSolving();
    clearHint();
    ++_turnStamp;
    _awaitingInput = false;
}

void GameSession::close() {
    cancelSearch();
    if (_hintAgent) _hintAgent->CancelSolving();
    if (!_gameOver && !_board->moves.empty()) saveClock();
}
