/*
 * Carries one move request from start to callback. makeMoveASync stores the board, side and
 * callback and starts the worker; _startAnalysisBGW then values the root moves through _alfaBeta,
 * and once the worker has ended _analysisComplete sorts the list and hands over a copy. The steps
 * share _board, on which the search plays and reverts moves, so nobody else may touch it while the
 * worker runs. A cancelled request ends without reaching _analysisComplete.
 */
#include "ai/kt_engine/ktEngine.h"

#include <algorithm>
#include <iostream>
#include <limits>

#include "platform/base/Log.h"
#include "rules/ktListSort.h"
#include "rules/ktValueModifiers.h"

std::ostream* ktEngine::standardOutput = nullptr;

namespace {
// The search maximizes and minimizes in separate branches and never negates a value, so the lowest
// int32, which has no positive counterpart, can serve as a bound.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
}  // namespace

ktEngine::ktEngine(std::uint8_t searchDepthWeakP, std::uint8_t searchDepthStrongP)
    : searchDepthWeak(searchDepthWeakP),
      searchDepthStrong(searchDepthStrongP),
      searchDepthEndGame(searchDepthStrongP) {
    initForMultithreading();
}

ktEngine::~ktEngine() {
    // The worker's destructor asks the search to stop and waits for it; the search reads the flag at
    // every node, so this is short.
    backgroundWorker.CancelAsync();
}

void ktEngine::initForMultithreading() {
    backgroundWorker.WorkerSupportsCancellation = true;
    setupBackgroundWorker();
}

void ktEngine::setupBackgroundWorker() {
    backgroundWorker.DoWork = [this](platform::BackgroundWorker::DoWorkArgs& args) {
        _startAnalysisBGW();
        if (_interrupted) args.cancel = true;
    };
    backgroundWorker.RunWorkerCompleted = [this](const platform::BackgroundWorker::CompletedArgs& done) {
        // The worker clears its own flag before this runs, so a cancellation that came after the
        // search had ended is known only from our own record.
        if (done.cancelled || done.failed || _cancelled) return;
        _analysisComplete();
    };
}

bool ktEngine::makeMoveASync(std::shared_ptr<ktBoard> board, bool moveAsWhiteP, Callback completeCallback) {
    if (backgroundWorker.IsBusy() || !board) return false;
    _verifyValueModifierSizes(board->squares);
    platform::Log::debug("engine making move");
    if (standardOutput) *standardOutput << "engine making move" << std::endl;
    finished = false;
    // Cleared before the start, or a cancellation of the previous request would silence this one's
    // callback.
    _cancelled = false;
    _board = std::move(board);
    _callback = std::move(completeCallback);
    moveAsWhite = moveAsWhiteP;
    return backgroundWorker.RunWorkerAsync();
}

void ktEngine::CancelThinking() {
    if (!backgroundWorker.IsBusy()) return;
    _cancelled = true;
    backgroundWorker.CancelAsync();
}

bool ktEngine::_verifyValueModifierSizes(const std::vector<std::int8_t>& squares) {
    // The rules kit's tables are fixed 64-square constants and it reads any square beyond them as 0;
    // nothing here can replace them, so only report whether they fit.
    return squares.size() == ktValueModifiers::Positions_Pawn.size();
}

std::vector<std::int8_t> ktEngine::_populate(std::size_t size, std::int8_t value) {
    return std::vector<std::int8_t>(size, value);
}

// A higher val favours white, so ascending order suits black and is reversed for white: 30, -10,
// 55 becomes -10, 30, 55 for black and 55, 30, -10 for white.
void ktEngine::_sortMovesOnBoardValue(ktMoveList& list, bool white) {
    rules::ktListSort(list, [](const ktMovePtr& a, const ktMovePtr& b) { return a->val < b->val; });
    if (white) std::reverse(list.begin(), list.end());
}

// Fewer than ten root moves take searchDepthEndGame whatever their positionalVal; from ten on,
// only a move above the delineation gets the strong depth.
int ktEngine::depthFor(const ktSimpleMove& rootMove, std::size_t rootCount) const {
    if (rootCount < 10) return searchDepthEndGame;
    if (rootMove.positionalVal > ktValueModifiers::AlphaBeta_Strong_Delineation) return searchDepthStrong;
    return searchDepthWeak;
}

void ktEngine::_startAnalysisBGW() {
    finished = false;
    _interrupted = false;
    nodes = 0;
    moves = _board->findStrictLegalMoves(moveAsWhite);
    // A single move leaves nothing to choose, so it reaches the callback unsearched; with no move
    // at all, _analysisComplete calls nobody.
    if (moves.size() < 2) return;
    for (const auto& move : moves) {
        if (cancellationRequested()) {
            _interrupted = true;
            return;
        }
        // Each root move gets the full window, so its val can be compared with the others instead
        // of being a bound left by an earlier move.
        move->val = _alfaBeta(move, depthFor(*move, moves.size()), kMin, kMax, !moveAsWhite);
    }
    // Asked once more because a cancellation during the last root move still ends the loop
    // normally, with a val built from leaves cut short.
    if (cancellationRequested()) {
        _interrupted = true;
    } else {
        _sortMovesOnBoardValue(moves, moveAsWhite);
    }
}

std::int32_t ktEngine::_alfaBeta(const ktMovePtr& node, int depth, std::int32_t alpha, std::int32_t beta,
                                 bool maximizing) {
    nodes.fetch_add(1, std::memory_order_relaxed);
    _board->move(node);
    _interrupted = false;
    // Depth counts the plies below node, so at 0 the position right after it is evaluated. A
    // cancellation takes the same exit, which unwinds quickly and still reverts every move played.
    if (depth == 0 || cancellationRequested()) {
        const std::int32_t v = _board->Evaluate();
        _board->revert();
        if (cancellationRequested()) _interrupted = true;
        return v;
    }
    std::int32_t best;
    if (maximizing) {
        best = kMin;
        for (const auto& child : _board->findLegalMoves(true, false)) {
            const std::int32_t b = _alfaBeta(child, depth - 1, alpha, beta, false);
            if (b > best) best = b;
            if (best > alpha) alpha = best;
            if (alpha > beta) break;
        }
    } else {
        best = kMax;
        for (const auto& child : _board->findLegalMoves(false, false)) {
            const std::int32_t b = _alfaBeta(child, depth - 1, alpha, beta, true);
            if (b < best) best = b;
            if (best < beta) beta = best;
            if (beta < alpha) break;
        }
    }
    _board->revert();
    return best;
}

void ktEngine::_analysisComplete() {
    _sortMovesOnBoardValue(moves, moveAsWhite);
    // The callback may replace this engine's request state, so it gets its own list.
    if (!moves.empty() && _callback) {
        const Callback callback = _callback;
        const ktMoveList list = moves;
        callback(list);
    }
    currentBoardValue = _board->Evaluate();
    finished = true;
}
