// What stays of a game: the records of the mode, the PGN file of a finished game, and the PGN text the
// player can copy.
#include <ctime>
#include <exception>
#include <filesystem>

#include "pgn/GameFiles.h"
#include "platform/base/Log.h"
#include "platform/engine/Clipboard.h"
#include "platform/storage/AtomicFile.h"
#include "rules/ktGameOutcome.h"
#include "session/GameplayController.h"
#include "session/SavedGameClock.h"
#include "settings/GameInfo.h"
#include "settings/GameModeNames.h"
#include "settings/GameRecords.h"
#include "shell/ui/overlays/ToastManager.h"

namespace {

std::string computerName(GameModeType mode) {
    if (mode == GameModeType::TWOPLAYER) return "Player 2";
    return "Computer (" + std::string(gameModeName(mode).label) + ")";
}

}  // namespace

ktMoveList GameplayController::playedMoves() const {
    if (!_gameLogic) return {};
    const ktMoveList& all = _gameLogic->moves;
    if (all.size() <= _setupPlies) return {};
    return ktMoveList(all.begin() + static_cast<std::ptrdiff_t>(_setupPlies), all.end());
}

pgn::GameRecord GameplayController::gameRecord() const {
    pgn::GameRecord record;
    const std::string other = is2Players() ? "Player 2" : computerName(mode());
    record.white = playerIsWhite ? "Player 1" : other;
    record.black = playerIsWhite ? other : "Player 1";
    record.startFen = _startFen;
    record.moves = pgn::coordinateMoves(playedMoves());
    const bool side = _gameLogic && _gameLogic->whiteTurnToMove();
    if (_gameOver) {
        record.result = _result;
        record.reason = _resultComment;
    } else if (_gameLogic && rules::gameOutcome(*_gameLogic) == rules::GameOutcome::Checkmate) {
        // The mating move is made; its slide has not ended, and the result window is still to come.
        record.result = side ? pgn::Result::BlackWins : pgn::Result::WhiteWins;
        record.reason = "Checkmate";
    } else {
        record.result = pgn::Result::Unfinished;
        record.termination = "unterminated";
    }
    return record;
}

std::string GameplayController::CurrentPgn() const {
    std::string text;
    std::string error;
    if (!pgn::writeGame(gameRecord(), text, error)) {
        platform::Log::debug("game not written as PGN: " + error);
        return {};
    }
    return text;
}

void GameplayController::CopyPgn() {
    const std::string text = CurrentPgn();
    if (text.empty()) {
        ToastManager::Instance().ShowToast("The game cannot be written as PGN");
        return;
    }
    const std::string refused = engine::Clipboard::setText(text);
    ToastManager::Instance().ShowToast(refused.empty() ? "PGN copied"
                                                       : "The clipboard refused the game: " + refused);
}

void GameplayController::keepFinishedGame(pgn::Result result, float seconds, bool playerWon) {
    _counted = {};
    // A game decided by the command line's own replay (no move made here since it, or a position set
    // up already over) was not played here; a resignation is the player's own decision.
    if (!_resigned && (_gameLogic->moves.size() < _drawRulesFrom || playedMoves().empty())) {
        writeSnapshot(true);
        return;
    }
    if (_finishPgn.empty()) {
        const std::string refused =
            pgn::freeGameName(std::string(gameModeName(mode()).option), std::time(nullptr), &_finishPgn);
        if (!refused.empty()) ToastManager::Instance().WriteFailed(ToastManager::SavedFile::Pgn, refused);
    }
    // Named before it exists: a finish cut short from here on and run again writes this same file.
    saveClock();
    writePgnFile();
    const std::string game = std::filesystem::path(_finishPgn).filename().string();
    if (game.empty() || GameRecords::lastGame(mode()) != game) {
        _counted.done = true;
        _counted.before = GameRecords::load(mode());
        _counted.lastGameBefore = GameRecords::lastGame(mode());
        _counted.bestTimeBefore = gameInfo().getBestTime(mode());
        _counted.pgnPath = _lastPgnPath;
        if (playerWon) recordBestTime(seconds);
        recordOutcome(result, seconds);
    }
    // A finished game is not resumed: the level's saved game is emptied.
    writeSnapshot(true);
}

void GameplayController::recordOutcome(pgn::Result result, float seconds) {
    GameOutcome outcome = GameOutcome::Draw;
    bool bestTime = _bestTimeAllowed;
    if (result != pgn::Result::Draw) {
        const bool whiteWon = result == pgn::Result::WhiteWins;
        // Between two players every decisive game is a win of the mode; its time counts, as the best
        // time does, when Player 1 won by mate.
        if (is2Players()) {
            outcome = GameOutcome::Win;
            bestTime = bestTime && whiteWon == playerIsWhite && !_resigned;
        } else {
            outcome = whiteWon == playerIsWhite ? GameOutcome::Win : GameOutcome::Loss;
        }
    }
    const std::string refused = GameRecords::record(mode(), outcome, seconds, bestTime, nullptr,
                                                    std::filesystem::path(_finishPgn).filename().string());
    if (refused.empty())
        ToastManager::Instance().WriteSucceeded(ToastManager::SavedFile::Records);
    else
        ToastManager::Instance().WriteFailed(ToastManager::SavedFile::Records, refused);
}

void GameplayController::writePgnFile() {
    _lastPgnPath.clear();
    if (_finishPgn.empty()) return;
    const std::string text = CurrentPgn();
    if (text.empty()) return;
    std::string refused;
    if (!platform::writeFileAtomically(_finishPgn, text, &refused)) {
        ToastManager::Instance().WriteFailed(ToastManager::SavedFile::Pgn, refused);
        return;
    }
    ToastManager::Instance().WriteSucceeded(ToastManager::SavedFile::Pgn);
    _lastPgnPath = _finishPgn;
}

void GameplayController::takeBackFinish() {
    if (!_counted.done) return;
    const Counted counted = std::exchange(_counted, {});
    // The game comes back first, its clock file still naming the PGN file: a kill from here on finds
    // it counted (and not resumed) until the records are put back, and resumable after.
    writeSnapshot(false);
    std::string refused;
    try {
        gameInfo().putBestTime(mode(), counted.bestTimeBefore);
    } catch (const std::exception& e) {
        refused = e.what();
    }
    if (refused.empty()) refused = GameRecords::restore(mode(), counted.before, counted.lastGameBefore);
    if (refused.empty())
        ToastManager::Instance().WriteSucceeded(ToastManager::SavedFile::Records);
    else
        ToastManager::Instance().WriteFailed(ToastManager::SavedFile::Records, refused);
    if (!counted.pgnPath.empty()) {
        std::error_code ec;
        std::filesystem::remove(counted.pgnPath, ec);
    }
    _finishPgn.clear();
    _lastPgnPath.clear();
}

bool GameplayController::savedGameWasCounted() const {
    const SavedGameClock clock = SavedGameClock::Load(static_cast<int>(mode()));
    return !clock.pgnFile.empty() && GameRecords::lastGame(mode()) == clock.pgnFile;
}
