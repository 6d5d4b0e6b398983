// The outcome and what stays of a game: the level's saved game and clock file, and at the finish the
// PGN file, the records and the best time, in an order a kill at any point leaves whole.
#include <ctime>
#include <exception>
#include <filesystem>
#include <utility>

#include "pgn/GameFiles.h"
#include "pgn/PgnOutcome.h"
#include "platform/base/Log.h"
#include "platform/storage/AtomicFile.h"
#include "rules/ktGameOutcome.h"
#include "session/saved/ChessProgressUtils.h"
#include "session/game/GameSession.h"
#include "session/saved/SavedGameClock.h"
#include "settings/GameInfo.h"
#include "settings/GameModeNames.h"

namespace {

// The reason the result window shows for a drawn outcome; empty for the others.
const char* drawReasonText(rules::GameOutcome outcome) {
    switch (outcome) {
        case rules::GameOutcome::Stalemate:
            return "Stalemate";
        case rules::GameOutcome::ThreefoldRepetition:
            return "Threefold repetition";
        case rules::GameOutcome::FiftyMoveRule:
            return "Fifty-move rule";
        case rules::GameOutcome::InsufficientMaterial:
            return "Insufficient material";
        case rules::GameOutcome::Playing:
        case rules::GameOutcome::Checkmate:
            break;
    }
    return "";
}

std::string computerName(GameModeType mode) {
    if (mode == GameModeType::TWOPLAYER) return "Player 2";
    return "Computer (" + std::string(gameModeName(mode).label) + ")";
}

}  // namespace

bool GameSession::finishIfOver() {
    const rules::GameOutcome outcome = rules::gameOutcome(*_board);
    const bool check = _board->isChecked(_board->whiteTurnToMove());
    if (outcome == rules::GameOutcome::Checkmate) {
        _clock.stop();
        finish(pgn::outcomeOf(*_board).result, "by checkmate", "Checkmate", check);
        return true;
    }
    // A draw by rule that the scripted moves passed was not claimed: only a later move ends the game.
    if (outcome != rules::GameOutcome::Stalemate && _board->moves.size() < _drawRulesFrom) return false;
    const std::string reason = drawReasonText(outcome);
    if (reason.empty()) return false;
    _clock.stop();
    finish(pgn::Result::Draw, reason, reason, check);
    return true;
}

void GameSession::finish(pgn::Result result, const std::string& reason, const std::string& comment,
                         bool check) {
    _gameOver = true;
    _awaitingInput = false;
    _result = result;
    _resultComment = comment;
    clearHint();
    GameEnd end;
    end.result = result;
    end.reason = reason;
    end.seconds = _clock.seconds();
    end.check = check;
    const bool decisive = result != pgn::Result::Draw;
    const bool whiteWon = result == pgn::Result::WhiteWins;
    end.title = "Draw";
    if (decisive) {
        if (is2Players()) {
            end.title = whiteWon ? "White wins" : "Black wins";
            end.win = true;
        } else {
            end.win = whiteWon == _playerIsWhite;
            end.title = end.win ? "You Win" : "You Lose";
        }
    }
    // Player 1's win by mate counts for the best time, in either mode (a resignation between two
    // players is no race won).
    keepFinishedGame(result, end.seconds, decisive && whiteWon == _playerIsWhite && !_resigned);
    end.bestTime = _info.getBestTime(mode());
    end.hintsUsed = _hintsUsed;
    _events.ended(end);
}

void GameSession::keepFinishedGame(pgn::Result result, float seconds, bool playerWon) {
    _counted = {};
    // A game decided by the command line's own replay (no move made here since it, or a position set
    // up already over) was not played here; a resignation is the player's own decision.
    if (!_resigned && (_board->moves.size() < _drawRulesFrom || playedMoves().empty())) {
        writeSnapshot(true);
        return;
    }
    if (_finishPgn.empty()) {
        const std::string refused =
            pgn::freeGameName(std::string(gameModeName(mode()).option), std::time(nullptr), &_finishPgn);
        if (!refused.empty()) _events.wrote(GameFile::Pgn, false, refused);
    }
    // Named before it exists: a finish cut short from here on and run again writes this same file.
    saveClock();
    writePgnFile();
    const std::string game = std::filesystem::path(_finishPgn).filename().string();
    if (game.empty() || GameRecords::lastGame(mode()) != game) {
        _counted.done = true;
        _counted.before = GameRecords::load(mode());
        _counted.lastGameBefore = GameRecords::lastGame(mode());
        _counted.bestTimeBefore = _info.getBestTime(mode());
        _counted.pgnPath = _lastPgnPath;
        if (playerWon) recordBestTime(seconds);
        recordOutcome(result, seconds);
    }
    // A finished game is not resumed: the level's saved game is emptied.
    writeSnapshot(true);
}

void GameSession::recordBestTime(float seconds) {
    if (!_bestTimeAllowed) return;
    const int best = _info.getBestTime(mode());
    if (best > 0 && best != GameInfo::kNoBestTime && static_cast<int>(seconds) >= best) return;
    try {
        // Kept by the records' write that follows, so that the two land together.
        _info.putBestTime(mode(), static_cast<int>(seconds));
    } catch (const std::exception& e) {
        // The new best time holds for this run; the store refused to keep it.
        platform::Log::debug(std::string("best time not stored: ") + e.what());
    }
}

void GameSession::recordOutcome(pgn::Result result, float seconds) {
    GameOutcome outcome = GameOutcome::Draw;
    bool bestTime = _bestTimeAllowed;
    if (result != pgn::Result::Draw) {
        const bool whiteWon = result == pgn::Result::WhiteWins;
        // Between two players every decisive game is a win of the mode; its time counts, as the best
        // time does, when Player 1 won by mate.
        if (is2Players()) {
            outcome = GameOutcome::Win;
            bestTime = bestTime && whiteWon == _playerIsWhite && !_resigned;
        } else {
            outcome = whiteWon == _playerIsWhite ? GameOutcome::Win : GameOutcome::Loss;
        }
    }
    const std::string refused = GameRecords::record(mode(), outcome, seconds, bestTime, nullptr,
                                                    std::filesystem::path(_finishPgn).filename().string());
    _events.wrote(GameFile::Records, refused.empty(), refused);
}

void GameSession::writePgnFile() {
    _lastPgnPath.clear();
    if (_finishPgn.empty()) return;
    const std::string text = currentPgn();
    if (text.empty()) return;
    std::string refused;
    if (!platform::writeFileAtomically(_finishPgn, text, &refused)) {
        _events.wrote(GameFile::Pgn, false, refused);
        return;
    }
    _events.wrote(GameFile::Pgn, true, {});
    _lastPgnPath = _finishPgn;
}

void GameSession::takeBackFinish() {
    if (!_counted.done) return;
    const Counted counted = std::exchange(_counted, {});
    // The game comes back first, its clock file still naming the PGN file: a kill from here on finds
    // it counted (and not resumed) until the records are put back, and resumable after.
    writeSnapshot(false);
    std::string refused;
    try {
        _info.putBestTime(mode(), counted.bestTimeBefore);
    } catch (const std::exception& e) {
        refused = e.what();
    }
    if (refused.empty()) refused = GameRecords::restore(mode(), counted.before, counted.lastGameBefore);
    _events.wrote(GameFile::Records, refused.empty(), refused);
    if (!counted.pgnPath.empty()) {
        std::error_code ec;
        std::filesystem::remove(counted.pgnPath, ec);
    }
    _finishPgn.clear();
    _lastPgnPath.clear();
}

bool GameSession::savedGameWasCounted() const {
    const SavedGameClock clock = SavedGameClock::Load(static_cast<int>(mode()));
    return !clock.pgnFile.empty() && GameRecords::lastGame(mode()) == clock.pgnFile;
}

pgn::GameRecord GameSession::gameRecord() const {
    pgn::GameRecord record;
    const std::string other = is2Players() ? "Player 2" : computerName(mode());
    record.white = _playerIsWhite ? "Player 1" : other;
    record.black = _playerIsWhite ? other : "Player 1";
    record.startFen = _startFen;
    record.moves = pgn::coordinateMoves(playedMoves());
    if (_gameOver) {
        record.result = _result;
        record.reason = _resultComment;
    } else if (rules::gameOutcome(*_board) == rules::GameOutcome::Checkmate) {
        // The mating move is made; its slide has not ended, and the result is still to come.
        record.result = pgn::outcomeOf(*_board).result;
        record.reason = "Checkmate";
    } else {
        record.result = pgn::Result::Unfinished;
        record.termination = "unterminated";
    }
    return record;
}

std::string GameSession::currentPgn() const {
    std::string text;
    std::string error;
    if (!pgn::writeGame(gameRecord(), text, error)) {
        platform::Log::debug("game not written as PGN: " + error);
        return {};
    }
    return text;
}

void GameSession::writeSnapshot(bool emptyHistory) {
    // The level's saved game replays from the start: a game from a position is not kept there, and the
    // saved game it would replace stays as it is.
    if (!_startFen.empty()) return;
    auto snapshot = std::make_shared<ChessSnapshot>();
    snapshot->difficutly = static_cast<std::int32_t>(mode());
    snapshot->whiteHasCastled = _board->whiteHasCastled;
    snapshot->blackHasCastled = _board->blackHasCastled;
    snapshot->playerIsWhite = _playerIsWhite;
    if (!emptyHistory) {
        snapshot->movesHistory = _board->moves;
        snapshot->moveCount = _board->moveCount;
        snapshot->undoCount = _board->revertCount;
    }
    // A refused write is logged where it happens and told; the turn goes on.
    std::string reason;
    bool saved = false;
    try {
        saved = ChessProgressUtils::SaveSnapshot(snapshot, static_cast<int>(mode()), &reason);
    } catch (const std::exception& e) {
        reason = e.what();
    }
    _events.wrote(GameFile::Game, saved, reason);
    saveClock(emptyHistory);
}

void GameSession::saveClock(bool finished) {
    if (!_startFen.empty()) return;
    SavedGameClock clock;
    clock.seconds = finished ? 0.f : _clock.seconds();
    clock.bestTimeAllowed = _bestTimeAllowed;
    if (!finished) clock.pgnFile = std::filesystem::path(_finishPgn).filename().string();
    std::string reason;
    const bool saved = SavedGameClock::Save(static_cast<int>(mode()), clock, &reason);
    _events.wrote(GameFile::Clock, saved, reason);
}
