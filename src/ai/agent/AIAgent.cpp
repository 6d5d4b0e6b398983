#include "ai/agent/AIAgent.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/base/RemoteWorker.h"
#include "rules/RulesFen.h"
#include "rules/ktCoordinateMoves.h"
#include "rules/ktDrawRules.h"

using agent::earlierPositions;

AIAgent::AIAgent(int level) : _aiLevel(level) {
    createEngine();
}

AIAgent::~AIAgent() = default;

void AIAgent::createEngine() {
    if (_aiLevel == 0) {
        _aiEasy = std::make_unique<ktEngine>(2, 3);
    } else {
        _aiAdvance = std::make_unique<PelkorManager>();
        if (_aiLevel == kMasterLevel) {
            _aiAdvance->InitMaster();
        } else {
            _aiAdvance->InitEngineDifficulty(_aiLevel + 2);
        }
        if (!_bookEnabled) _aiAdvance->setBookEnabled(false);
    }
}

void AIAgent::setBookEnabled(bool enabled) {
    _bookEnabled = enabled;
    if (_aiAdvance) _aiAdvance->setBookEnabled(enabled);
}

void AIAgent::retireBusyEngine() {
    if (_aiEasy && _aiEasy->isBusy()) {
        _retiredEasy.push_back(std::move(_aiEasy));
        createEngine();
    } else if (_aiAdvance && _aiAdvance->isBusy()) {
        _aiAdvance->OnEngineReturnMove = nullptr;
        _retiredAdvance.push_back(std::move(_aiAdvance));
        createEngine();
    }
}

void AIAgent::pruneRetired() {
    std::erase_if(_retiredEasy, [](const auto& e) { return !e->isBusy(); });
    std::erase_if(_retiredAdvance, [](const auto& e) { return !e->isBusy(); });
}

void AIAgent::setHistory(const std::string& startFen, const ktMoveList& moves) {
    std::vector<std::string> moveTexts;
    moveTexts.reserve(moves.size());
    for (const auto& m : moves) moveTexts.push_back(rules::coordinateText(*m));
    // A game goes on by a move or two between requests: only the new plies are replayed.
    std::size_t keep = 0;
    if (_historyBoard && startFen == _historyStart && _historyTexts.size() <= moveTexts.size())
        while (keep < _historyTexts.size() && _historyTexts[keep] == moveTexts[keep]) ++keep;
    if (!_historyBoard || startFen != _historyStart || keep < _historyTexts.size()) {
        _historyBoard = startFen.empty() ? std::make_unique<ktBoard>() : readFen(startFen, false).board;
        _historyStart = startFen;
        _historyTexts.clear();
        _historyKeys.clear();
        keep = 0;
        if (!_historyBoard) return;
        _historyBoard->promotionToAny = true;
        _historyKeys.push_back(agent::positionKey(*_historyBoard));
    }
    for (std::size_t i = keep; i < moves.size(); ++i) {
        // The game's records stay the game's: the replay plays copies.
        _historyBoard->move(moves[i]->duplicate());
        _historyTexts.push_back(moveTexts[i]);
        _historyKeys.push_back(agent::positionKey(*_historyBoard));
    }
}

agent::PositionCounts AIAgent::countsFor(const ktBoard& board) const {
    agent::PositionCounts seen;
    const rules::PositionKey now = agent::positionKey(board);
    if (_historyKeys.empty() || _historyKeys.back() != now) {
        seen[now] = 1;
        return seen;
    }
    for (const auto& key : _historyKeys) ++seen[key];
    return seen;
}

int AIAgent::timesSeen(const ktBoard& board) const {
    const auto seen = countsFor(board);
    const auto it = seen.find(agent::positionKey(board));
    return it == seen.end() ? 0 : it->second;
}

void AIAgent::Solve(ktBoard& board, OnFinishSolving onFinishSolving, agent::Limits limits) {
    pruneRetired();
    // A request still running here was cancelled (or is being replaced): its worker refuses a new run.
    if ((_aiEasy && _aiEasy->isBusy()) || (_aiAdvance && _aiAdvance->isBusy())) {
        CancelSolving();
        retireBusyEngine();
    }
    _board = &board;
    _onFinishSolvingAction = std::move(onFinishSolving);
    _limits = std::move(limits);
    _lastReport = {};
    const std::uint64_t request = ++_request;
    _solving = true;
    agent::PositionCounts seen = countsFor(board);
    if (_aiEasy) {
        std::shared_ptr<ktBoard> copy = board.duplicate();
        copy->promotionToAny = board.promotionToAny;
        _aiEasy->makeMoveASync(std::move(copy), board.whiteTurnToMove(),
                               [this, request, seen](const ktMoveList& list) {
                                   if (request != _request || list.empty() || !_board) return;
                                   ktMoveList allowed;
                                   for (const auto& m : list)
                                       if (_limits.searchMoves.empty() ||
                                           std::find(_limits.searchMoves.begin(), _limits.searchMoves.end(),
                                                     rules::coordinateText(*m)) != _limits.searchMoves.end())
                                           allowed.push_back(m);
                                   if (allowed.empty()) allowed = list;
                                   const ktMovePtr chosen = agent::chooseFromList(*_board, allowed, seen);
                                   _lastReport.depth = _aiEasy->searchDepthStrong + 1;
                                   _lastReport.nodes = _aiEasy->nodes.load();
                                   _lastReport.score = chosen->val / 10 * (_board->whiteTurnToMove() ? 1 : -1);
                                   _lastReport.pv = {rules::coordinateText(*chosen)};
                                   answer(chosen);
                               });
    } else if (_aiAdvance && _aiAdvance->isMaster() && platform::RemoteWorker::available()) {
        // The page has no threads: Master's search goes to its Web Worker as a plain request, never onto
        // the page's main thread (its own search already scores the game's repetitions as draws, and a
        // stalemate too).
        _aiAdvance->OnEngineReturnMove = [this, request](const std::optional<std::string>& text) {
            if (request != _request) return;
            onAIAdvanceFinishSolving(text);
        };
        _aiAdvance->masterHistory = earlierPositions(board);
        _aiAdvance->EngineMoveAsync(board.boardToFEN());
    } else if (_aiAdvance) {
        auto job = std::make_shared<agent::Job>();
        job->board = board.duplicate();
        job->board->promotionToAny = board.promotionToAny;
        job->seen = std::move(seen);
        job->depth = _aiAdvance->depth;
        job->bareKingDepth = _aiLevel >= 2 ? agent::kBareKingDepth : _aiLevel == 1 ? agent::kMediumBareKingDepth : 0;
        job->limits = _limits;
        auto report = std::make_shared<agent::Report>();
        _aiAdvance->OnEngineReturnMove = [this, request, report](const std::optional<std::string>& text) {
            if (request != _request) return;
            _lastReport = *report;
            onAIAdvanceFinishSolving(text);
        };
        if (_aiAdvance->isMaster()) job->earlier = earlierPositions(board);
        if (_aiAdvance->isMaster() && platform::RemoteWorker::available()) {
            // The web page: Master searches in its worker, so the page stays free; its answer is checked
            // against the rules board when it comes back.
            _aiAdvance->masterHistory = job->earlier;
            _aiAdvance->EngineMoveAsync(board.boardToFEN());
            return;
        }
        _aiAdvance->EngineWorkAsync([job, report](PelkorManager& manager, const mailbox::CancelRequested& cancel) {
            // Master's own search knows the game's draws; the other levels look for them with its search.
            if (!manager.isMaster()) job->probe = [&manager]() -> master::MasterEngine& { return manager.drawProbe(); };
            agent::Choice choice = manager.isMaster() ? agent::chooseMaster(manager, *job, cancel)
                                                      : agent::choose(*manager.e_normal, *job, cancel);
            *report = choice.report;
            return choice.move;
        });
    }
}

void AIAgent::CancelSolving() {
    if (_aiEasy) _aiEasy->CancelThinking();
    if (_aiAdvance) _aiAdvance->CancelThinking();
    if (_solving) {
        // Whatever the cancelled request still delivers carries the old number.
        ++_request;
        _solving = false;
    }
}

bool AIAgent::HurrySolving() {
    if (!_solving) return false;
    if (_aiAdvance) {
        _aiAdvance->StopThinking();
        return true;
    }
    CancelSolving();
    return false;
}

ktMovePtr AIAgent::_moveFromText(ktBoard& board, const std::string& moveText) {
    return agent::moveFromText(board, moveText);
}

void AIAgent::onAIAdvanceFinishSolving(const std::optional<std::string>& moveText) {
    if (!_board) return;
    // The choice was made on a copy of this board, and only among its legal moves.
    ktMovePtr move = moveText ? _moveFromText(*_board, *moveText) : nullptr;
    if (!move && _aiAdvance && _aiAdvance->isMaster() && platform::RemoteWorker::available()) {
        // Only the web worker's answer comes unchecked; the computer must still move while it can.
        const ktMoveList legal = _board->findStrictLegalMoves(_board->whiteTurnToMove());
        if (!legal.empty()) {
            move = legal.front();
            platform::Log::debug("engine move " + moveText.value_or("none") + " matches no legal move; playing " +
                                 rules::coordinateText(*move));
        }
    }
    if (!move) {
        _solving = false;
        return;
    }
    answer(move);
}

void AIAgent::answer(const ktMovePtr& move) {
    _solving = false;
    if (!_onFinishSolvingAction) return;
    // The callback may start the next request, which replaces the stored one.
    const OnFinishSolving callback = _onFinishSolvingAction;
    callback(move);
}
