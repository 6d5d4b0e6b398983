#include "ai/master/MasterEngine.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace master {

using mailbox::BISHOP;
using mailbox::ChessEngine;
using mailbox::DARK;
using mailbox::EMPTY;
using mailbox::KING;
using mailbox::KNIGHT;
using mailbox::LIGHT;
using mailbox::Move;
using mailbox::PAWN;
using mailbox::QUEEN;
using mailbox::ROOK;
using mailbox::ValuedMove;

namespace {

constexpr int kInfinity = kMateScore + 1;
// Scores beyond this are mates found within the line.
constexpr int kMateBound = kMateScore - 2 * kMaxPly;
constexpr int kTableBits = 18;  // 2^18 entries of 16 bytes: 4 MB
constexpr std::uint8_t kExact = 1, kLower = 2, kUpper = 3;

// Order keys of the move list: the hash move, then captures and promotions, then killers, then the
// history counters (kept below the killers).
constexpr std::int32_t kHashMoveKey = 1 << 30;
constexpr std::int32_t kCaptureKey = 1 << 28;
constexpr std::int32_t kKillerKey = 1 << 27;
constexpr int kHistoryCap = (1 << 26);

std::uint64_t pieceKey(int c, int t, int s) {
    return static_cast<std::uint64_t>(ChessEngine::zobristKeys[t * 64 + s + (c == DARK ? 384 : 0)]);
}
std::uint64_t sideKey() {
    return static_cast<std::uint64_t>(ChessEngine::zobristKeys[768]);
}
std::uint64_t castleKey(int castle) {
    std::uint64_t k = 0;
    for (int b = 0; b < 4; ++b)
        if (castle & (1 << b)) k ^= static_cast<std::uint64_t>(ChessEngine::zobristKeys[769 + b]);
    return k;
}

int centreDistance(int s) {
    const int f = s % 8, r = s / 8;
    return std::max(3 - f, f - 4) + std::max(3 - r, r - 4);
}
int kingDistance(int a, int b) {
    return std::max(std::abs(a % 8 - b % 8), std::abs(a / 8 - b / 8));
}

// Mate scores are stored relative to the node, so the same entry means the same mate at any ply.
int toTable(int score, int ply) {
    if (score >= kMateBound) return score + ply;
    if (score <= -kMateBound) return score - ply;
    return score;
}
int fromTable(int score, int ply) {
    if (score >= kMateBound) return score - ply;
    if (score <= -kMateBound) return score + ply;
    return score;
}

bool isCapture(const ChessEngine& e, Move m) {
    return e.color[m.to] != EMPTY || (m.bits & mailbox::MOVE_EN_PASSANT);
}

}  // namespace

std::uint16_t packMove(Move m) {
    return static_cast<std::uint16_t>(m.from | (m.to << 6) | (m.promote << 12));
}

std::optional<int> mateIn(int score) {
    if (score >= kMateBound) return (kMateScore - score + 1) / 2;
    if (score <= -kMateBound) return -((kMateScore + score + 1) / 2);
    return std::nullopt;
}

MasterEngine::MasterEngine() : MasterEngine(0) {}

MasterEngine::MasterEngine(std::uint32_t bookSeed)
    : _e(bookSeed ? std::make_unique<ChessEngine>(bookSeed) : std::make_unique<ChessEngine>()),
      _table(std::size_t{1} << kTableBits) {}

MasterEngine::~MasterEngine() = default;

void MasterEngine::clear() {
    std::fill(_table.begin(), _table.end(), Entry{});
    for (auto& k : _killers) k.fill(Move::Empty);
    for (auto& bySide : _history)
        for (auto& row : bySide) row.fill(0);
}

std::int64_t MasterEngine::now() const {
    if (_limits && _limits->clockMs) return _limits->clockMs();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The en passant square counts only when a pawn of the side to move can take there, so a position reads
// the same whether or not its FEN named a square nobody can use.
std::uint64_t MasterEngine::epKey() const {
    const ChessEngine& e = *_e;
    const int ep = e.ep;
    if (ep < 0) return 0;
    const int f = ep % 8;
    bool can = false;
    if (e.side == LIGHT) {
        can = (f != 0 && ep + 7 < 64 && e.color[ep + 7] == LIGHT && e.piece[ep + 7] == PAWN) ||
              (f != 7 && ep + 9 < 64 && e.color[ep + 9] == LIGHT && e.piece[ep + 9] == PAWN);
    } else {
        can = (f != 0 && ep - 9 >= 0 && e.color[ep - 9] == DARK && e.piece[ep - 9] == PAWN) ||
              (f != 7 && ep - 7 >= 0 && e.color[ep - 7] == DARK && e.piece[ep - 7] == PAWN);
    }
    return can ? static_cast<std::uint64_t>(ChessEngine::zobristKeys[773 + f]) : 0;
}

std::uint64_t MasterEngine::fullKey() const {
    const ChessEngine& e = *_e;
    std::uint64_t k = 0;
    for (int s = 0; s < 64; ++s)
        if (e.color[s] == LIGHT || e.color[s] == DARK) k ^= pieceKey(e.color[s], e.piece[s], s);
    if (e.side == LIGHT) k ^= sideKey();
    return k ^ castleKey(e.castle) ^ epKey();
}

std::uint64_t MasterEngine::keyOf(std::string_view fen) {
    if (!_e->Initialize(fen)) return 0;
    return fullKey();
}

bool MasterEngine::make(Move m) {
    ChessEngine& e = *_e;
    const int c = e.side;
    const int moving = e.piece[m.from];
    const int captured = e.piece[m.to];
    const int oldCastle = e.castle;
    const std::uint64_t oldEp = epKey();
    if (!e.Make(m)) return false;
    std::uint64_t k = _keys.back() ^ sideKey() ^ oldEp ^ castleKey(oldCastle) ^ castleKey(e.castle) ^ epKey();
    k ^= pieceKey(c, moving, m.from) ^ pieceKey(c, (m.bits & mailbox::MOVE_PROMOTE) ? m.promote : moving, m.to);
    if (captured != EMPTY) k ^= pieceKey(c ^ 1, captured, m.to);
    if (m.bits & mailbox::MOVE_EN_PASSANT) k ^= pieceKey(c ^ 1, PAWN, c == LIGHT ? m.to + 8 : m.to - 8);
    if (m.bits & mailbox::MOVE_CASTLE) {
        const int rookFrom = m.to > m.from ? m.from + 3 : m.from - 4;
        const int rookTo = m.to > m.from ? m.from + 1 : m.from - 1;
        k ^= pieceKey(c, ROOK, rookFrom) ^ pieceKey(c, ROOK, rookTo);
    }
    _keys.push_back(k);
    _fiftyAt.push_back(e.fifty == 0 ? 0 : _fiftyAt.back() + 1);
    return true;
}

void MasterEngine::takeBack() {
    _e->TakeBack();
    _keys.pop_back();
    _fiftyAt.pop_back();
}

// The side to move is in check and has no legal move. Its moves are generated where the node's own
// would go and nothing is kept.
bool MasterEngine::mated() {
    ChessEngine& e = *_e;
    if (!e.InCheck(e.side) || !e.GeneratePlyMoves()) return false;
    for (int i = e.moveIndexList[e.ply]; i < e.moveIndexList[e.ply + 1]; ++i) {
        if (!e.Make(e.moveList[i].move)) continue;
        e.TakeBack();
        return false;
    }
    return true;
}

// A position met before within the reach of the half-move clock, with the same side to move.
bool MasterEngine::repeated() const {
    const int n = static_cast<int>(_keys.size()) - 1;
    const int reach = std::min(n, _fiftyAt.back());
    for (int back = 4; back <= reach; back += 2)
        if (_keys[n - back] == _keys[n]) return true;
    return false;
}

int MasterEngine::evaluate() {
    ChessEngine& e = *_e;
    int v = e.Evaluate();
    const int us = e.side, them = e.xside;
    // Too little to mate with: no pawns and at most a minor piece each.
    if (e.pawnMat[LIGHT] + e.pawnMat[DARK] == 0 && e.pieceMat[LIGHT] <= 300 && e.pieceMat[DARK] <= 300) return 0;
    // Against a bare king the table terms alone let the winner wander; drive that king to the edge and
    // bring the other king close.
    for (int strong : {us, them}) {
        const int weak = strong ^ 1;
        if (e.pieceMat[weak] + e.pawnMat[weak] != 0 || e.pieceMat[strong] < 500) continue;
        int weakKing = -1, strongKing = -1;
        for (int s = 0; s < 64; ++s)
            if (e.piece[s] == KING) (e.color[s] == weak ? weakKing : strongKing) = s;
        if (weakKing < 0 || strongKing < 0) break;
        const int bonus = 20 * centreDistance(weakKing) + 10 * (7 - kingDistance(weakKing, strongKing));
        v += strong == us ? bonus : -bonus;
        break;
    }
    return v;
}

bool MasterEngine::limitReached() {
    if (_stopped) return true;
    if ((_nodes & 1023) != 0) return false;
    const Limits& l = *_limits;
    if ((l.stop && l.stop->load(std::memory_order_relaxed)) || (l.nodes && _nodes >= l.nodes) ||
        (l.timeMs > 0 && now() - _start >= l.timeMs))
        _stopped = true;
    return _stopped;
}

void MasterEngine::scoreMoves(int begin, int end, std::uint16_t hashMove) {
    ChessEngine& e = *_e;
    const int ply = e.ply;
    for (int i = begin; i < end; ++i) {
        ValuedMove& vm = e.moveList[i];
        const Move m = vm.move;
        if (hashMove && packMove(m) == hashMove) {
            vm.score = kHashMoveKey;
        } else if (isCapture(e, m) || (m.bits & mailbox::MOVE_PROMOTE)) {
            const int victim = e.color[m.to] != EMPTY ? e.piece[m.to] : PAWN;
            vm.score = kCaptureKey + 64 * (victim + (m.bits & mailbox::MOVE_PROMOTE ? m.promote : 0)) -
                       e.piece[m.from];
        } else if (m == _killers[ply][0]) {
            vm.score = kKillerKey + 1;
        } else if (m == _killers[ply][1]) {
            vm.score = kKillerKey;
        } else {
            vm.score = _history[e.side][m.from][m.to];
        }
    }
}

// Brings the best remaining move to position i: most nodes cut off after a move or two, so a full sort
// would be wasted.
void MasterEngine::pickNext(ValuedMove* list, int i, int end) {
    int best = i;
    for (int j = i + 1; j < end; ++j)
        if (list[j].score > list[best].score) best = j;
    if (best != i) std::swap(list[i], list[best]);
}

int MasterEngine::quiescence(int alpha, int beta) {
    ChessEngine& e = *_e;
    ++_nodes;
    if (limitReached()) return 0;
    const int ply = e.ply;
    _pvLength[ply] = ply;
    const int standPat = evaluate();
    if (ply >= kMaxPly - 2) return standPat;
    if (standPat >= beta) return standPat;
    if (standPat > alpha) alpha = standPat;

    if (!e.GeneratePlyCaptureMoves()) return standPat;
    const int begin = e.moveIndexList[ply], end = e.moveIndexList[ply + 1];
    scoreMoves(begin, end, 0);
    int best = standPat;
    for (int i = begin; i < end; ++i) {
        pickNext(e.moveList.data(), i, end);
        const Move m = e.moveList[i].move;
        // A capture that cannot lift the score near alpha even when the piece comes free is skipped.
        if (!(m.bits & mailbox::MOVE_PROMOTE) && e.color[m.to] != EMPTY &&
            standPat + ChessEngine::pieceValue[e.piece[m.to]] + 200 < alpha)
            continue;
        if (!e.Make(m)) continue;
        const int v = -quiescence(-beta, -alpha);
        e.TakeBack();
        if (_stopped) return 0;
        if (v > best) {
            best = v;
            if (v > alpha) {
                alpha = v;
                if (v >= beta) break;
            }
        }
    }
    return best;
}

int MasterEngine::searchNode(int alpha, int beta, int depth, bool pvNode, bool nullAllowed) {
    ChessEngine& e = *_e;
    const int ply = e.ply;
    _pvLength[ply] = ply;
    if (repeated()) return 0;
    // The hundredth ply draws unless it mates: a mate on it still wins.
    if (e.fifty >= 100) return mated() ? -kMateScore + ply : 0;
    // No mate found further down can beat one already certain nearer the root.
    alpha = std::max(alpha, -kMateScore + ply);
    beta = std::min(beta, kMateScore - ply - 1);
    if (alpha >= beta) return alpha;

    const bool inCheck = e.InCheck(e.side);
    if (inCheck) ++depth;
    if (depth <= 0) return quiescence(alpha, beta);
    ++_nodes;
    if (limitReached()) return 0;
    if (ply >= kMaxPly - 2) return evaluate();

    const std::uint64_t key = _keys.back();
    Entry& entry = _table[key & (_table.size() - 1)];
    std::uint16_t hashMove = 0;
    if (entry.key == key) {
        hashMove = entry.move;
        if (!pvNode && entry.depth >= depth) {
            const int s = fromTable(entry.score, ply);
            if (entry.bound == kExact || (entry.bound == kLower && s >= beta) || (entry.bound == kUpper && s <= alpha))
                return s;
        }
    }

    const int staticEval = inCheck ? -kInfinity : evaluate();
    if (!pvNode && !inCheck && std::abs(beta) < kMateBound) {
        // Far above beta near the leaves: the opponent will not allow this line.
        if (depth <= 3 && staticEval - 120 * depth >= beta) return staticEval;
        // Passing the move and still holding beta: a real move will too. Not with pawns alone, where
        // passing can be the only bad move (zugzwang).
        if (nullAllowed && depth >= 3 && staticEval >= beta && e.pieceMat[e.side] > 0) {
            const int reduction = 3 + depth / 6;
            // The child's move list starts where this node's would: nothing of the parent's is overwritten.
            e.moveIndexList[ply + 1] = e.moveIndexList[ply];
            const int oldEp = e.ep;
            const std::uint64_t oldEpKey = epKey();
            std::swap(e.side, e.xside);
            e.ep = -1;
            ++e.ply;
            _keys.push_back(_keys.back() ^ sideKey() ^ oldEpKey);
            _fiftyAt.push_back(0);
            const int v = -searchNode(-beta, -beta + 1, depth - reduction, false, false);
            _keys.pop_back();
            _fiftyAt.pop_back();
            --e.ply;
            e.ep = oldEp;
            std::swap(e.side, e.xside);
            if (_stopped) return 0;
            if (v >= beta) return v >= kMateBound ? beta : v;
        }
    }

    if (!e.GeneratePlyMoves()) return staticEval == -kInfinity ? 0 : staticEval;
    const int begin = e.moveIndexList[ply], end = e.moveIndexList[ply + 1];
    scoreMoves(begin, end, hashMove);

    const int alphaIn = alpha;
    int best = -kInfinity;
    Move bestMove = Move::Empty;
    int legal = 0;
    for (int i = begin; i < end; ++i) {
        pickNext(e.moveList.data(), i, end);
        const ValuedMove vm = e.moveList[i];
        const Move m = vm.move;
        const bool quiet = !isCapture(e, m) && !(m.bits & mailbox::MOVE_PROMOTE);
        if (!make(m)) continue;
        ++legal;
        int v;
        if (legal == 1) {
            v = -searchNode(-beta, -alpha, depth - 1, pvNode, true);
        } else {
            int reduction = 0;
            if (depth >= 3 && quiet && !inCheck && legal > 3 && vm.score < kKillerKey && !e.InCheck(e.side)) {
                reduction = 1 + (legal > 8 ? 1 : 0) + (depth > 7 ? 1 : 0);
                reduction = std::min(reduction, depth - 2);
            }
            v = -searchNode(-alpha - 1, -alpha, depth - 1 - reduction, false, true);
            if (v > alpha && reduction > 0) v = -searchNode(-alpha - 1, -alpha, depth - 1, false, true);
            if (v > alpha && v < beta && pvNode) v = -searchNode(-beta, -alpha, depth - 1, true, true);
        }
        takeBack();
        if (_stopped) return 0;
        if (v > best) {
            best = v;
            bestMove = m;
            if (v > alpha) {
                alpha = v;
                _pv[ply][ply] = m;
                for (int j = ply + 1; j < _pvLength[ply + 1]; ++j) _pv[ply][j] = _pv[ply + 1][j];
                _pvLength[ply] = std::max(_pvLength[ply + 1], ply + 1);
                if (v >= beta) {
                    if (quiet) {
                        if (!(m == _killers[ply][0])) {
                            _killers[ply][1] = _killers[ply][0];
                            _killers[ply][0] = m;
                        }
                        int& h = _history[e.side][m.from][m.to];
                        h += depth * depth;
                        if (h > kHistoryCap)
                            for (auto& row : _history[e.side])
                                for (int& x : row) x /= 2;
                    }
                    break;
                }
            }
        }
    }
    if (legal == 0) return inCheck ? -kMateScore + ply : 0;

    if (entry.key != key || entry.generation != _generation || depth >= entry.depth) {
        entry.key = key;
        entry.score = static_cast<std::int16_t>(toTable(best, ply));
        entry.move = packMove(bestMove);
        entry.depth = static_cast<std::int8_t>(depth);
        entry.bound = best >= beta ? kLower : best > alphaIn ? kExact : kUpper;
        entry.generation = _generation;
    }
    return best;
}

// The root: its legal moves are fixed for the request (excluded ones left out) and kept in the order of
// the previous iteration's scores, best first, so a stopped iteration still leaves a sound choice.
int MasterEngine::rootSearch(int alpha, int beta, int depth) {
    ChessEngine& e = *_e;
    ++_nodes;
    _pvLength[0] = 0;
    const bool inCheck = e.InCheck(e.side);
    if (inCheck) ++depth;
    int best = -kInfinity;
    for (std::size_t i = 0; i < _rootMoves.size(); ++i) {
        const Move m = _rootMoves[i].move;
        make(m);
        int v;
        if (i == 0) {
            v = -searchNode(-beta, -alpha, depth - 1, true, true);
        } else {
            v = -searchNode(-alpha - 1, -alpha, depth - 1, false, true);
            if (v > alpha && v < beta) v = -searchNode(-beta, -alpha, depth - 1, true, true);
        }
        takeBack();
        if (_stopped) break;
        _rootMoves[i].score = v;
        if (v > best) {
            best = v;
            if (v > alpha) {
                alpha = v;
                _rootBest = m;
                _rootBestScore = v;
                _pv[0][0] = m;
                for (int j = 1; j < _pvLength[1]; ++j) _pv[0][j] = _pv[1][j];
                _pvLength[0] = std::max(_pvLength[1], 1);
                // The best move leads the next iteration.
                std::rotate(_rootMoves.begin(), _rootMoves.begin() + static_cast<std::ptrdiff_t>(i),
                            _rootMoves.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                if (v >= beta) break;
            }
        }
    }
    return best;
}

std::vector<std::string> MasterEngine::pvTexts() const {
    std::vector<std::string> out;
    for (int j = 0; j < _pvLength[0]; ++j) {
        const auto text = _pv[0][j].ToString();
        if (!text) break;
        out.push_back(*text);
    }
    if (out.empty())
        if (const auto text = _rootBest.ToString()) out.push_back(*text);
    return out;
}

Result MasterEngine::search(std::string_view fen, const Limits& limits, const std::vector<std::string>& history,
                            const OnIteration& onIteration) {
    Result result;
    _limits = &limits;
    _start = now();
    _nodes = 0;
    _stopped = false;
    ++_generation;
    ChessEngine& e = *_e;

    _keys.clear();
    _fiftyAt.clear();
    for (const std::string& earlier : history) {
        if (!e.Initialize(earlier)) continue;
        _keys.push_back(fullKey());
        _fiftyAt.push_back(0);  // only the current position's reach is read
    }
    if (!e.Initialize(fen)) {
        _limits = nullptr;
        return result;
    }
    _keys.push_back(fullKey());
    // The history reaches back to the last capture or pawn move, whatever the FEN's clock says.
    _fiftyAt.push_back(std::max(e.fifty, static_cast<int>(_keys.size()) - 1));

    _rootMoves.clear();
    for (const Move m : e.LegalMoves()) {
        const auto text = m.ToString();
        if (text && std::find(limits.excludedRootMoves.begin(), limits.excludedRootMoves.end(), *text) !=
                        limits.excludedRootMoves.end())
            continue;
        _rootMoves.push_back(ValuedMove{m, 0});
    }
    if (_rootMoves.empty()) {
        _limits = nullptr;
        return result;
    }

    if (limits.useBook && e.moves <= mailbox::Settings_Default_OpeningBookMaxMoveNo) {
        const std::int16_t value = e.oBook.OBookGet(e.GetHashCode());
        if (value >= 1) {
            const Move wanted{static_cast<std::uint8_t>(value / 256), static_cast<std::uint8_t>(value % 256), 0, 0};
            for (const ValuedMove& vm : _rootMoves)
                if (vm.move == wanted && vm.move.promote == 0) {
                    result.move = vm.move.ToString();
                    result.pv = {*result.move};
                    result.fromBook = true;
                    _limits = nullptr;
                    return result;
                }
        }
    }

    // Root order before the first iteration: captures first, as everywhere.
    const std::uint64_t key = _keys.back();
    const Entry& entry = _table[key & (_table.size() - 1)];
    const std::uint16_t hashMove = entry.key == key ? entry.move : 0;
    for (ValuedMove& vm : _rootMoves) {
        const Move m = vm.move;
        vm.score = hashMove && packMove(m) == hashMove ? kHashMoveKey
                   : isCapture(e, m) ? kCaptureKey + 64 * (e.color[m.to] != EMPTY ? e.piece[m.to] : PAWN) - e.piece[m.from]
                                     : 0;
    }
    std::stable_sort(_rootMoves.begin(), _rootMoves.end(),
                     [](const ValuedMove& a, const ValuedMove& b) { return a.score > b.score; });

    _rootBest = _rootMoves.front().move;
    result.move = _rootBest.ToString();
    result.pv = {*result.move};
    const int maxDepth = std::clamp(limits.depth, 1, kMaxDepth);
    int previous = 0;
    for (int depth = 1; depth <= maxDepth; ++depth) {
        const Move bestBefore = _rootBest;
        int score;
        // Near the previous score first; a result outside the window is searched again in full.
        if (depth >= 4 && std::abs(previous) < kMateBound) {
            int delta = 40;
            int lo = previous - delta, hi = previous + delta;
            for (;;) {
                score = rootSearch(lo, hi, depth);
                if (_stopped) break;
                if (score <= lo) {
                    lo = std::max(-kInfinity, lo - delta * 4);
                } else if (score >= hi) {
                    hi = std::min(kInfinity, hi + delta * 4);
                } else {
                    break;
                }
                delta *= 4;
                if (delta > 1000) lo = -kInfinity, hi = kInfinity;
            }
        } else {
            score = rootSearch(-kInfinity, kInfinity, depth);
        }
        if (_stopped) {
            // An iteration cut short still counts its best move if it beat the previous one's score.
            if (!(_rootBest == bestBefore)) {
                result.move = _rootBest.ToString();
                result.pv = pvTexts();
                result.score = _rootBestScore;
                result.mate = mateIn(_rootBestScore);
            }
            break;
        }
        previous = score;
        result.depth = depth;
        result.score = score;
        result.mate = mateIn(score);
        result.move = _rootBest.ToString();
        result.pv = pvTexts();
        result.nodes = _nodes;
        result.timeMs = now() - _start;
        if (onIteration) onIteration(result);
        // A mate found is the shortest within the depth searched; deeper only repeats it.
        if (result.mate && depth >= 2 * std::abs(*result.mate)) break;
        if (_rootMoves.size() == 1 && depth >= 4) break;
        if (limits.softTimeMs > 0 && now() - _start >= limits.softTimeMs) break;
    }
    result.stopped = _stopped;
    result.nodes = _nodes;
    result.timeMs = now() - _start;
    _limits = nullptr;
    return result;
}

}  // namespace master
