// Iterative deepening, fail-hard negamax with check extension, quiescence and move ordering.
#include <algorithm>
#include <utility>

#include "ai/mailbox/ChessEngine.h"

namespace mailbox {

namespace {
// Claims the engine for one request and releases it however the request ends.
class BusyGuard {
  public:
    // exchange returns the old value, so only the request that turned the flag from false to true
    // owns it; a loser's destructor leaves the flag alone.
    explicit BusyGuard(std::atomic<bool>& busy) : _busy(busy), _owned(!busy.exchange(true)) {}
    ~BusyGuard() {
        if (_owned) _busy.store(false);
    }
    bool owned() const { return _owned; }

  private:
    std::atomic<bool>& _busy;
    bool _owned;
};
}  // namespace

std::optional<std::string> ChessEngine::GetNextMove(std::string_view fen,
                                                    std::optional<std::string_view> repetitionMoveCandidate,
                                                    int depth, const CancelRequested& bgw) {
    if (thinking.load()) return std::nullopt;
    BusyGuard guard(_busy);
    if (!guard.owned()) return std::nullopt;

    if (!Initialize(fen)) return std::nullopt;

    if (moves <= Settings_Default_OpeningBookMaxMoveNo) {
        // A book value packs from * 256 + to: 13348 is 52 and 36, which is e2e4. Zero means the
        // book has no move.
        const std::int16_t value = oBook.OBookGet(GetHashCode());
        if (value >= 1) {
            // A key can match a position by accident; only a move this position allows is played.
            Move wanted{static_cast<std::uint8_t>(value / 256), static_cast<std::uint8_t>(value % 256), 0, 0};
            if (value / 256 < 64 && value % 256 < 64 && !(FindLegalMove(wanted) == Move::Empty) &&
                !Excluded(wanted))
                return wanted.ToString();
        }
    }

    repMove = Move::ParseRegularCAN(repetitionMoveCandidate);
    if (depth < 1) depth = 1;
    if (depth > Settings_Default_ChessEngineMaxDepth) depth = Settings_Default_ChessEngineMaxDepth;

    // The node counter is not reset here, so the limit is measured from this base.
    _nodeBase = nodes;
    _limited = nodeLimit > 0 || deadline.has_value();
    thinking.store(true, std::memory_order_seq_cst);
    // A StopMove that cleared `thinking` before the store above is seen here instead.
    if (_stopRequested.load(std::memory_order_seq_cst)) thinking.store(false, std::memory_order_seq_cst);
    Think(depth, bgw);
    thinking.store(false);
    _limited = false;

    // After a stop this is still the best root move so far, because a failed search returns before
    // it writes the line. A cancel through bgw leaves Move::Empty here and so gives no text.
    return pvAt(0, 0).ToString();
}

// Searches without the book, a repetition candidate or the maximum depth setting, and counts nodes
// from zero. A busy engine or a rejected FEN gives the default report.
ThinkReport ChessEngine::Analyze(std::string_view fen, int depth) {
    ThinkReport report;
    BusyGuard guard(_busy);
    if (!guard.owned() || !Initialize(fen)) return report;
    repMove = Move::Empty;
    nodes = 0;
    thinking.store(true);
    Think(depth < 1 ? 1 : depth);
    thinking.store(false);
    report.move = pvAt(0, 0).ToString();
    report.score = _lastScore;
    report.nodes = nodes;
    return report;
}

std::vector<Move> ChessEngine::PrincipalVariation() {
    std::vector<Move> line;
    for (int j = 0; j < pvLength[0]; ++j) line.push_back(pvAt(0, j));
    // A step stopped before its first root move was searched keeps the previous step's move alone.
    if (line.empty() && !(pvAt(0, 0) == Move::Empty)) line.push_back(pvAt(0, 0));
    return line;
}

bool ChessEngine::LimitReached() noexcept {
    if (nodeLimit > 0 && nodes - _nodeBase >= nodeLimit) return true;
    // The clock is read every 1024 nodes only.
    return deadline && (nodes & 1023) == 0 && std::chrono::steady_clock::now() >= *deadline;
}

bool ChessEngine::Excluded(const Move& m) const noexcept {
    return std::find(excludedRootMoves.begin(), excludedRootMoves.end(), m) != excludedRootMoves.end();
}

void ChessEngine::Think(int depth, const CancelRequested& bgw) {
    _failed = false;
    _lastScore = 0;
    _lastDepth = 0;
    for (int i = 1; i <= depth; ++i) {
        if (bgw && bgw()) {
            pvAt(0, 0) = Move::Empty;
            return;
        }
        // Each step first walks down the line found by the previous one, which tends to narrow the
        // window early.
        followPV = true;
        const int score = Search(-10000, 10000, i);
        // A step that was cut short has no usable score, so the last finished step's score and
        // depth stay in place.
        if (_failed) return;
        _lastScore = score;
        _lastDepth = i;
        // Mate scores lie within a few plies of 10000, so beyond 9000 a forced mate is found and
        // deeper steps are skipped.
        if (score > 9000 || score < -9000) return;
    }
}

// Scores are from the side to move's view. A stop sets _failed and returns 0; callers must test
// the flag before using the value.
int ChessEngine::Search(int alpha, int beta, int depth) noexcept {
    ++nodes;
    if (_limited && LimitReached()) thinking.store(false, std::memory_order_release);
    if (!thinking.load(std::memory_order_acquire)) {
        _failed = true;
        return 0;
    }
    if (depth == 0) return QuiescentSearch(alpha, beta);
    // A length equal to ply means an empty line from this node on.
    pvLength[ply] = ply;
    // The root move that would repeat the position is scored as a draw, so it is chosen only when
    // nothing better than 0 is found.
    if (ply == 1 && history[0].move == repMove) return 0;
    if (ply >= _maxPly - 1) return Evaluate();

    const bool inCheck = InCheck(side);
    if (!GeneratePlyMoves()) {
        _failed = true;
        return 0;
    }
    // The bonus for the expected move must be added before the sort, which puts that move first.
    if (followPV) SortPV();
    QuickSortMoveList(moveIndexList[ply], moveIndexList[ply + 1] - 1);

    // In check the children get the full depth instead of one less, so the evasion costs nothing;
    // the ply bound above ends long series of checks.
    const int ext = inCheck ? depth + 1 : depth;
    bool anyLegal = false;
    for (int i = moveIndexList[ply]; i < moveIndexList[ply + 1]; ++i) {
        const Move m = moveList[i].move;
        if (ply == 0 && !excludedRootMoves.empty() && Excluded(m)) continue;
        if (!Make(m)) continue;
        anyLegal = true;
        const int x = -Search(-beta, -alpha, ext - 1);
        // The move is undone before _failed is tested, so the board is back at the root position
        // when a stopped search has unwound.
        TakeBack();
        if (_failed) return 0;
        if (x > alpha) {
            // Moves that raise alpha collect weight for later ordering, more when found with
            // greater depth left.
            heuristicHistory[m.from][m.to] += ext;
            if (x >= beta) return beta;
            alpha = x;
            pvAt(ply, ply) = m;
            // The new line is this move followed by the child's line, copied one row up.
            for (int j = ply + 1; j < pvLength[ply + 1]; ++j) pvAt(ply, j) = pvAt(ply + 1, j);
            pvLength[ply] = pvLength[ply + 1];
        }
    }
    // Adding ply makes a nearer mate worse for the loser: mated at ply 1 is -9999, at ply 3 it is
    // -9997.
    if (!anyLegal) return inCheck ? -10000 + ply : 0;
    // Tested after the mate case, so a mate delivered on the hundredth half-move still counts as a
    // mate.
    if (fifty >= 100) return 0;
    return alpha;
}

int ChessEngine::QuiescentSearch(int alpha, int beta) noexcept {
    ++nodes;
    if (_limited && LimitReached()) thinking.store(false, std::memory_order_release);
    if (!thinking.load(std::memory_order_acquire)) {
        _failed = true;
        return 0;
    }
    pvLength[ply] = ply;
    // The side to move may decline every capture, so the static score serves as a lower bound.
    // There is no depth count; the search ends when captures run out or the ply bound is reached.
    int x = Evaluate();
    if (ply >= _maxPly - 1) return x;
    if (x >= beta) return beta;
    if (x > alpha) alpha = x;

    if (!GeneratePlyCaptureMoves()) {
        _failed = true;
        return 0;
    }
    if (followPV) SortPV();
    QuickSortMoveList(moveIndexList[ply], moveIndexList[ply + 1] - 1);

    for (int i = moveIndexList[ply]; i < moveIndexList[ply + 1]; ++i) {
        const Move m = moveList[i].move;
        if (!Make(m)) continue;
        x = -QuiescentSearch(-beta, -alpha);
        TakeBack();
        if (_failed) return 0;
        if (x > alpha) {
            if (x >= beta) return beta;
            alpha = x;
            pvAt(ply, ply) = m;
            for (int j = ply + 1; j < pvLength[ply + 1]; ++j) pvAt(ply, j) = pvAt(ply + 1, j);
            pvLength[ply] = pvLength[ply + 1];
        }
    }
    return alpha;
}

void ChessEngine::SortPV() noexcept {
    // Cleared first and set again only if the expected move is in this list; once the search
    // leaves the old line, the flag stays off until the next step.
    followPV = false;
    const Move want = pvAt(0, ply);
    for (int i = moveIndexList[ply]; i < moveIndexList[ply + 1]; ++i) {
        if (moveList[i].move == want) {
            followPV = true;
            moveList[i].score += 10000000;
            return;
        }
    }
}

void ChessEngine::QuickSortMoveList(int from, int to) noexcept {
    while (from < to) {
        // A range already in non-increasing order is left exactly as it is by the partitioning below
        // (each pivot is a maximum, nothing is swapped), so the quadratic walk over it can be skipped.
        int k = from;
        while (k < to && moveList[k].score >= moveList[k + 1].score) ++k;
        if (k == to) return;
        const int p = PartitionMoveList(from, to);
        // Only the left part recurses; the right part is handled by the loop.
        QuickSortMoveList(from, p - 1);
        from = p + 1;
    }
}

// Uses the first score as pivot and returns its final index, larger scores to its left. Scores 5,
// 9, 3, 7 become 5, 9, 7, 3 after one swap, then 7, 9, 5, 3, and 2 is returned.
int ChessEngine::PartitionMoveList(int from, int to) noexcept {
    const int pivot = moveList[from].score;
    int i = from + 1;
    int j = to;
    while (i <= j) {
        while (i <= j && moveList[i].score > pivot) ++i;
        while (i <= j && moveList[j].score <= pivot) --j;
        if (i < j) {
            std::swap(moveList[i], moveList[j]);
            ++i;
            --j;
        }
    }
    std::swap(moveList[from], moveList[j]);
    return j;
}

}  // namespace mailbox
