// What stays of a game: the records of the mode, the PGN file of a finished game, and the PGN text the
// player can copy.
#include <ctime>
#include <exception>

#include "pgn/GameFiles.h"
#include "platform/base/Log.h"
#include "platform/engine/Clipboard.h"
#include "session/GameplayController.h"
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
    if (_gameOver) {
        record.result = _result;
        record.reason = _resultComment;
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
    // Told once the clipboard has answered (a browser's answer comes a little later).
    engine::Clipboard::setText(text, [](const std::string& refused) {
        ToastManager::Instance().ShowToast(refused.empty() ? "PGN copied"
                                                           : "The clipboard refused the game: " + refused);
    });
}

void GameplayController::recordOutcome(pgn::Result result, float seconds) {
    GameOutcome outcome = GameOutcome::Draw;
    bool bestTime = _bestTimeAllowed;
    if (result != pgn::Result::Draw) {
        const bool whiteWon = result == pgn::Result::WhiteWins;
        // Between two players every decisive game is a win of the mode; its time counts, as the best
        // time does, when Player 1 won.
        if (is2Players()) {
            outcome = GameOutcome::Win;
            bestTime = bestTime && whiteWon == playerIsWhite;
        } else {
            outcome = whiteWon == playerIsWhite ? GameOutcome::Win : GameOutcome::Loss;
        }
    }
    const std::string refused = GameRecords::record(mode(), outcome, seconds, bestTime);
    if (!refused.empty()) ToastManager::Instance().ShowToast("Your records cannot be saved: " + refused);
}

void GameplayController::writePgnFile() {
    _lastPgnPath.clear();
    const std::string text = CurrentPgn();
    if (text.empty()) return;
    std::string path;
    std::string refused;
    try {
        refused = pgn::saveGame(text, std::string(gameModeName(mode()).option), std::time(nullptr), &path);
    } catch (const std::exception& e) {
        refused = e.what();
    }
    if (!refused.empty()) {
        ToastManager::Instance().ShowToast("Your game cannot be saved as PGN: " + refused);
        return;
    }
    _lastPgnPath = path;
}
