// Set-up, the turn step, making and showing moves, the clock and the end of the game.
#include "session/GameplayController.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <utility>

#include "shell/app/GameController.h"
#include "board_view/ChessUtils.h"
#include "pgn/GameFiles.h"
#include "pgn/PgnReplay.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "rules/RulesFen.h"
#include "rules/ktGameOutcome.h"
#include "session/ChessProgressUtils.h"
#include "session/SavedGameClock.h"
#include "settings/GameModeNames.h"
#include "shell/audio/SoundController.h"
#include "shell/ui/overlays/ToastManager.h"

GameplayController* GameplayController::Instance = nullptr;
bool GameplayController::startNewGame = false;
std::vector<std::string> GameplayController::scriptedMoves;
std::string GameplayController::startFen;
std::string GameplayController::whiteName;
std::string GameplayController::blackName;

namespace {

int bestTimeOf(const GameInfo& info, GameModeType mode) {
    switch (mode) {
        case GameModeType::EASY:
            return info.BestTimeEasy;
        case GameModeType::MEDIUM:
            return info.BestTimeMedium;
        case GameModeType::HARD:
            return info.BestTimeHard;
        case GameModeType::EXPERT:
            return info.BestTimeExpert;
        case GameModeType::MASTER:
            return info.BestTimeMaster;
        case GameModeType::TWOPLAYER:
            return info.BestTimePvp;
    }
    return 0;
}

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

}  // namespace

GameplayController::~GameplayController() {
    if (Instance == this) Instance = nullptr;
}

void GameplayController::Awake() {
    Instance = this;
}

void GameplayController::OnDestroy() {
    // A search still running for this screen must not outlive it.
    cancelSearch();
    if (_hintAgent) _hintAgent->CancelSolving();
    // The time spent since the last turn's save belongs to the unfinished game too.
    if (finishedInit && !_gameOver && _gameLogic && !_gameLogic->moves.empty()) saveClock();
    AIAgent.reset();
    _hintAgent.reset();
    if (Instance == this) Instance = nullptr;
}

GameInfo& GameplayController::gameInfo() const {
    return *GameController::Instance().myGameInfo;
}

GameModeType GameplayController::mode() const {
    return gameInfo().CurrentMode;
}

bool GameplayController::IsPlayerTurnToMove() const {
    return _gameLogic && _gameLogic->whiteTurnToMove() == playerIsWhite;
}

void GameplayController::initAI(int aiLevel) {
    AIAgent = std::make_unique<::AIAgent>(aiLevel);
}

void GameplayController::Init(std::shared_ptr<ChessSnapshot> snapshot) {
    lastMove = nullptr;
    playerIsWhite = gameInfo().newGamePlayerIsWhite();
    _personMoved = false;
    _bestTimeAllowed = true;
    _hintsUsed = false;
    _resigned = false;
    _result = pgn::Result::Unfinished;
    _lastPgnPath.clear();
    _finishPgn.clear();
    _counted = {};
    _personPly = -1;
    clearHint();
    if (vsAI()) initAI(mode() == GameModeType::MASTER ? ::AIAgent::kMasterLevel : static_cast<int>(mode()));
    if (_gameTime)
        _gameTime->ResetTime();
    else
        _gameTime = std::make_unique<GameTime>();
    if (_gameLogic)
        _gameLogic->ResetGame();
    else
        _gameLogic = std::make_unique<ktBoard>(nullptr, true, false, false, nullptr);
    _gameLogic->promotionToAny = gameInfo().PromotionRule == PromotionRule::ANY;
    _setupPlies = 0;
    if (!_startFen.empty()) {
        // The command line checked the text; a board that still refuses it leaves the start position.
        if (std::unique_ptr<ktBoard> fromFen = readFen(_startFen, false).board) {
            _gameLogic = std::move(fromFen);
            _gameLogic->promotionToAny = gameInfo().PromotionRule == PromotionRule::ANY;
            _setupPlies = _gameLogic->moves.size();
            // Not a whole game: it sets no best time.
            _bestTimeAllowed = false;
        } else {
            _startFen.clear();
        }
        snapshot = nullptr;
    }

    if (snapshot) {
        // A resumed game keeps the colour the player had in it.
        playerIsWhite = snapshot->playerIsWhite;
        // The file may come from anywhere: a record that is not a legal move ends the replay, and the
        // game starts afresh rather than from a half-played history.
        if (!ChessProgressUtils::ReplaySnapshot(*snapshot, *_gameLogic)) {
            _gameLogic->ResetGame();
            _gameLogic->promotionToAny = gameInfo().PromotionRule == PromotionRule::ANY;
        }
        if (!_gameLogic->moves.empty()) lastMove = _gameLogic->moves.back();
        if (!_gameLogic->moves.empty()) {
            // The game goes on from the time it had; its clock runs once a person has moved in it.
            const SavedGameClock clock = SavedGameClock::Load(static_cast<int>(mode()));
            _gameTime->gameTime = clock.seconds;
            _bestTimeAllowed = clock.bestTimeAllowed;
            const std::size_t personFirst = is2Players() || playerIsWhite ? 1 : 2;
            _personMoved = _gameLogic->moves.size() >= personFirst;
            if (_personMoved) _personPly = static_cast<int>(personFirst) - 1;
            if (!clock.pgnFile.empty()) {
                // Its finish was cut short before it was counted: the finish writes that file again,
                // and until then no file claims the game is over.
                _finishPgn = (std::filesystem::path(pgn::gamesFolder()) / clock.pgnFile).string();
                std::error_code ec;
                std::filesystem::remove(_finishPgn, ec);
            }
        }
    }

    playScript();

    const auto avatar1 = ChessUtils::getPieceResouce(playerIsWhite ? 6 : -6);
    const auto avatar2 = ChessUtils::getPieceResouce(playerIsWhite ? -6 : 6);
    if (_gameUI) {
        _gameUI->SetInfo(std::string(gameModeName(mode()).title), "Player 1",
                         is2Players() ? "Player 2" : "AI", avatar1, avatar2);
        _gameUI->Player1IsWhite = playerIsWhite;
        // A game from a file names its players on the cards.
        const std::string& name1 = playerIsWhite ? _whiteName : _blackName;
        const std::string& name2 = playerIsWhite ? _blackName : _whiteName;
        if (!name1.empty() && _gameUI->Player1) _gameUI->Player1->text = name1;
        if (!name2.empty() && _gameUI->Player2) _gameUI->Player2->text = name2;
        if (!is2Players() && _gameUI->Player2Caption)
            _gameUI->Player2Caption->text = "Computer \xC2\xB7 " + std::string(gameModeName(mode()).label);
    }
    if (_gameView) {
        _gameView->LoadData(_gameLogic->squares, _gameLogic->SquareNames, playerIsWhite);
        _gameView->ClearHints();
        _gameView->ClearHintLastMove();
    }
    ShowHintLastMove(lastMove);
    _gameOver = false;
    finishedInit = true;
}

void GameplayController::RefreshView() {
    if (!_gameLogic) return;
    // Whatever the previous position waited for is over now.
    ++_turnStamp;
    _awaitingInput = false;
    _computerThinking = false;
    _choosingPromotion = false;
    selectedPieceAt = -1;
    if (_gameView) _gameView->ClearHints();
    if (_gameUI) _gameUI->updateCurrentTurnVisually(IsPlayerTurnToMove());
    refreshGameExtras();

    const bool over = CheckEndGame() || CheckStalemate();
    // Over a result window the toast would only hide its rows: a check is told while the game goes on.
    if (std::exchange(_checkToTell, false) && !over) ToastManager::Instance().ShowToast("Check!");
    if (over) return;

    if (IsPlayerTurnToMove() || is2Players()) {
        writeSnapshot(false);
        if (_gameUI) _gameUI->SetDisableButtons(false);
        refreshUndoButton();
        _awaitingInput = true;
        if (_gameView) _gameView->IsReceivingInput(!_paused);
        cachedCurrentLegalMoves.clear();
        DisplayHintPieceCanMove(std::nullopt);
        return;
    }
    if (_gameView) _gameView->IsReceivingInput(false);
    computerTurn();
}

void GameplayController::computerTurn() {
    // A game from a position is already under way: the opening's random move is not for it.
    if (_startFen.empty() && pliesPlayed() <= 1) {
        // The computer's first move of a game is any legal move, all equally likely.
        ktMoveList moves = _gameLogic->findStrictLegalMoves(!playerIsWhite);
        if (moves.empty()) return;
        MakeMove(moves[platform::Random::shared().range(0, static_cast<int>(moves.size()))]);
        return;
    }
    if (!AIAgent) return;
    _computerThinking = true;
    engine::Ref<GameplayController> self(this);
    const std::uint64_t stamp = _turnStamp;
    // The agent counts repetitions over the whole game.
    AIAgent->setHistory(_startFen, _gameLogic->moves);
    AIAgent->Solve(*_gameLogic, [self, stamp](const ktMovePtr& move) {
        GameplayController* c = self.get();
        // An answer for a screen that is gone, or for a position that has since changed, is dropped.
        if (!c || !move || stamp != c->_turnStamp || !c->_computerThinking) return;
        c->_computerThinking = false;
        c->MakeMove(move);
    });
}

void GameplayController::playScript() {
    _drawRulesFrom = 0;
    if (_script.empty()) return;
    // A game shown from scripted moves was not played here: it sets no best time.
    _bestTimeAllowed = false;
    // Played as written, an under-promotion included, whatever the promotion setting asks of the
    // player; all at once, so that even a long game is there at the first frame.
    const bool any = _gameLogic->promotionToAny;
    _gameLogic->promotionToAny = true;
    for (const std::string& text : _script) {
        std::string error;
        const int ply = static_cast<int>(_gameLogic->moves.size() - _setupPlies) + 1;
        const ktMovePtr move = pgn::findWrittenMove(*_gameLogic, text, ply, error);
        if (!move) {
            platform::Log::debug("scripted move not played: " + error);
            break;
        }
        _gameLogic->move(move);
        lastMove = move;
    }
    _gameLogic->promotionToAny = any;
    _script.clear();
    // The players of the moves did not claim a draw they passed: the rules see only what comes next.
    _drawRulesFrom = _gameLogic->moves.size() + 1;
}

void GameplayController::writeSnapshot(bool emptyHistory) {
    // The level's saved game replays from the start: a game from a position is not kept there, and the
    // saved game it would replace stays as it is.
    if (!_startFen.empty()) return;
    auto snapshot = std::make_shared<ChessSnapshot>();
    snapshot->difficutly = static_cast<std::int32_t>(mode());
    snapshot->whiteHasCastled = _gameLogic->whiteHasCastled;
    snapshot->blackHasCastled = _gameLogic->blackHasCastled;
    snapshot->playerIsWhite = playerIsWhite;
    if (!emptyHistory) {
        snapshot->movesHistory = _gameLogic->moves;
        snapshot->moveCount = _gameLogic->moveCount;
        snapshot->undoCount = _gameLogic->revertCount;
    }
    // A refused write is logged where it happens and told to the player; the turn goes on.
    std::string reason;
    bool saved = false;
    try {
        saved = ChessProgressUtils::SaveSnapshot(snapshot, static_cast<int>(mode()), &reason);
    } catch (const std::exception& e) {
        reason = e.what();
    }
    if (saved)
        ToastManager::Instance().WriteSucceeded(ToastManager::SavedFile::Game);
    else
        ToastManager::Instance().WriteFailed(ToastManager::SavedFile::Game, reason);
    saveClock(emptyHistory);
}

void GameplayController::saveClock(bool finished) {
    if (!_gameTime || !_startFen.empty()) return;
    SavedGameClock clock;
    clock.seconds = finished ? 0.f : _gameTime->Get();
    clock.bestTimeAllowed = _bestTimeAllowed;
    if (!finished) clock.pgnFile = std::filesystem::path(_finishPgn).filename().string();
    std::string reason;
    if (SavedGameClock::Save(static_cast<int>(mode()), clock, &reason))
        ToastManager::Instance().WriteSucceeded(ToastManager::SavedFile::Clock);
    else
        ToastManager::Instance().WriteFailed(ToastManager::SavedFile::Clock, reason);
}

void GameplayController::personMoved() {
    _personMoved = true;
    if (_personPly < 0 && _gameLogic) _personPly = static_cast<int>(_gameLogic->moves.size()) - 1;
    resumeClock();
}

void GameplayController::resumeClock() {
    if (_gameTime && _personMoved && !_gameOver && !_paused) _gameTime->StartTime();
}

bool GameplayController::canUndo() const {
    if (!_gameLogic || _resigned) return false;
    return _gameLogic->moves.size() >= _setupPlies + (is2Players() ? 1u : 2u);
}

void GameplayController::refreshUndoButton() {
    if (_gameUI && _gameUI->ButtonUndo) _gameUI->ButtonUndo->SetDisable(!canUndo());
}

void GameplayController::MakeMove(const ktMovePtr& move) {
    if (!move || !_gameLogic) return;
    _awaitingInput = false;
    _computerThinking = false;
    _choosingPromotion = false;
    cachedCurrentLegalMoves.clear();
    if (_gameView) _gameView->ClearHints();
    clearHint();
    _gameLogic->move(move);
    if (_gameView) {
        _gameView->IsReceivingInput(false);
        _gameView->ShowCheck(-1);  // the next position says where a check is
    }
    lastMove = move;
    ShowHintLastMove(move);
    SoundController::PlayCheckMove();
    engine::Ref<GameplayController> self(this);
    PlayMoveVisually(move, [self] {
        if (GameplayController* c = self.get()) c->RefreshView();
    });
}

void GameplayController::PlayMoveVisually(const ktMovePtr& move, std::function<void()> onComplete) {
    if (!_gameView) {
        if (onComplete) onComplete();
        return;
    }
    if (move->capturedType != 0) {
        int square = move->to;
        if (move->kind() == ktMoveKind::EnPassant)
            square = static_cast<ktEnPassantMove&>(*move).attackingSquare;
        _gameView->moveOffScreenPieceAt(square);
    }
    const int promoteTo = move->queened ? _gameLogic->squares[move->to] : 0;
    _gameView->movePiece(move->from, move->to, promoteTo, std::move(onComplete), _gameLogic->squares);
    if (move->kind() == ktMoveKind::Castling) {
        const auto& castle = static_cast<const ktCastlingMove&>(*move);
        _gameView->movePiece(castle.secondFrom, castle.secondTo, 0, {}, _gameLogic->squares);
    }
}

void GameplayController::ShowHintLastMove(const ktMovePtr& move) {
    if (!_gameView) return;
    _gameView->ClearHintLastMove();
    if (!move || gameInfo().ShowLastMove != 1) return;
    std::vector<int> squares{move->from, move->to};
    if (move->kind() == ktMoveKind::Castling) {
        const auto& castle = static_cast<const ktCastlingMove&>(*move);
        squares.push_back(castle.secondFrom);
        squares.push_back(castle.secondTo);
    }
    _gameView->ShowHintLastMove(squares);
}

void GameplayController::Update(float deltaTime) {
    UpdateBackButtonPressed();
    if (!finishedInit || !_gameTime) return;
    _gameTime->Update(deltaTime);
    if (_gameUI) _gameUI->updateGameTimeVisually(_gameTime->Get());
    // the clock shows whole seconds: a frame just past the next one is all a sleeping loop needs
    if (_gameTime->gameStart)
        engine::Engine::current().wakeUpAfter(1.001f - std::fmod(_gameTime->Get(), 1.f));
    refreshReviewBar();
}

bool GameplayController::CheckEndGame() {
    const bool checked = _gameLogic->isChecked(_gameLogic->whiteTurnToMove());
    const bool mated = rules::gameOutcome(*_gameLogic) == rules::GameOutcome::Checkmate;
    if (checked) {
        SoundController::PlayChecked();
        // On mate the result window says it; otherwise the turn step tells it once the game goes on.
        if (!mated) _checkToTell = true;
    }
    if (mated) {
        _gameTime->Stop();
        ShowEndGame("");
        return true;
    }
    return false;
}

bool GameplayController::CheckStalemate() {
    const rules::GameOutcome outcome = rules::gameOutcome(*_gameLogic);
    // A draw by rule that the scripted moves passed was not claimed: only a later move ends the game.
    if (outcome != rules::GameOutcome::Stalemate && _gameLogic->moves.size() < _drawRulesFrom) return false;
    const std::string reason = drawReasonText(outcome);
    if (reason.empty()) return false;
    _gameTime->Stop();
    ShowEndGame(reason);
    return true;
}

void GameplayController::ShowEndGame(const std::string& drawReason) {
    if (!drawReason.empty()) {
        finishGame(pgn::Result::Draw, drawReason, drawReason);
    } else if (rules::gameOutcome(*_gameLogic) == rules::GameOutcome::Checkmate) {
        // The side to move is mated.
        finishGame(_gameLogic->whiteTurnToMove() ? pgn::Result::BlackWins : pgn::Result::WhiteWins,
                   "by checkmate", "Checkmate");
    }
}

void GameplayController::finishGame(pgn::Result result, const std::string& reason,
                                    const std::string& comment) {
    _gameOver = true;
    _resultAside = false;
    _awaitingInput = false;
    _result = result;
    _resultComment = comment;
    clearHint();
    if (_gameView) _gameView->IsReceivingInput(false);
    const float timeValue = _gameTime->Get();
    const bool decisive = result != pgn::Result::Draw;
    const bool whiteWon = result == pgn::Result::WhiteWins;
    std::string title = "Draw";
    bool win = false;
    if (decisive) {
        if (is2Players()) {
            title = whiteWon ? "White wins" : "Black wins";
            win = true;
        } else {
            win = whiteWon == playerIsWhite;
            title = win ? "You Win" : "You Lose";
        }
    }
    // Player 1's win by mate counts for the best time, in either mode (a resignation between two
    // players is no race won).
    keepFinishedGame(result, timeValue, decisive && whiteWon == playerIsWhite && !_resigned);
    // Undo stays in reach over the result: it takes the last moves back and the game goes on. Nobody
    // is to move any more, and there is nothing left to hint or to resign.
    if (_gameUI) {
        _gameUI->SetDisableButtons(false);
        _gameUI->clearTurn();
        for (BasicButton* b : {_gameUI->ButtonHint, _gameUI->ButtonResign})
            if (b) b->SetDisable(true);
    }
    refreshUndoButton();
    if (gameOverWindow) {
        gameOverWindow->setNote(_hintsUsed ? "Hints used" : "");
        gameOverWindow->show(title, reason, timeValue, static_cast<float>(bestTimeOf(gameInfo(), mode())),
                             win);
    }
}

void GameplayController::recordBestTime(float seconds) {
    if (!_bestTimeAllowed) return;
    const int best = bestTimeOf(gameInfo(), mode());
    if (best > 0 && best != GameInfo::kNoBestTime && static_cast<int>(seconds) >= best) return;
    try {
        // Kept by the records' write that follows, so that the two land together.
        gameInfo().putBestTime(mode(), static_cast<int>(seconds));
    } catch (const std::exception& e) {
        // The new best time holds for this run; the store refused to keep it.
        platform::Log::debug(std::string("best time not stored: ") + e.what());
    }
}

const ktMoveList& GameplayController::GetLegalMoves(bool isTwoPlayer) {
    if (cachedCurrentLegalMoves.empty())
        cachedCurrentLegalMoves =
            _gameLogic->findStrictLegalMoves(isTwoPlayer ? _gameLogic->whiteTurnToMove() : playerIsWhite);
    return cachedCurrentLegalMoves;
}

void GameplayController::DisplayHintPieceCanMove(const std::optional<std::vector<int>>& squares) {
    if (!_gameView) return;
    _gameView->ClearHints();
    if (gameInfo().ShowAvailableMoves == 0) return;
    std::vector<int> from;
    if (squares) {
        from = *squares;
    } else {
        for (const ktMovePtr& m : GetLegalMoves(is2Players()))
            if (std::find(from.begin(), from.end(), m->from) == from.end()) from.push_back(m->from);
    }
    DisplayHints(from);
}

void GameplayController::DisplayHints(const std::vector<int>& squares) {
    if (_gameView) _gameView->ShowHintSquares(squares, false);
}
