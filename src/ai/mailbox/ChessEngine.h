#pragma once
// The mailbox engine of the upper computer levels: its own position (two arrays of 64 squares read
// from FEN), pseudo-legal move generation on a 10x12 mailbox, an iterative-deepening negamax search
// with quiescence, and a compiled-in opening book. It answers a FEN with a move text.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ai/mailbox/Move.h"
#include "ai/mailbox/OBookMem.h"

namespace mailbox {

inline constexpr int LIGHT = 0;
inline constexpr int DARK = 1;
inline constexpr int PAWN = 0;
inline constexpr int KNIGHT = 1;
inline constexpr int BISHOP = 2;
inline constexpr int ROOK = 3;
inline constexpr int QUEEN = 4;
inline constexpr int KING = 5;
inline constexpr int EMPTY = 6;
inline constexpr int SQUARE_NO = 64;
inline constexpr int PIECE_TYPE_NO = 12;
// clang-format off
inline constexpr int A8 = 0, B8 = 1, C8 = 2, D8 = 3, E8 = 4, F8 = 5, G8 = 6, H8 = 7;
inline constexpr int A1 = 56, B1 = 57, C1 = 58, D1 = 59, E1 = 60, F1 = 61, G1 = 62, H1 = 63;
// clang-format on

inline constexpr int DOUBLED_PAWN_PENALTY = 10;
inline constexpr int ISOLATED_PAWN_PENALTY = 20;
inline constexpr int BACKWARDS_PAWN_PENALTY = 8;
inline constexpr int PASSED_PAWN_BONUS = 20;
inline constexpr int ROOK_SEMI_OPEN_FILE_BONUS = 10;
inline constexpr int ROOK_OPEN_FILE_BONUS = 15;
inline constexpr int ROOK_ON_SEVENTH_BONUS = 20;

inline constexpr int Settings_Default_ChessEngineMaxDepth = 10;
inline constexpr int Settings_Default_OpeningBookMaxMoveNo = 5;

// Answers "has the caller asked to cancel?"; an empty function means no caller to ask.
using CancelRequested = std::function<bool()>;

// What a search without the book reports (tools and benchmarks).
struct ThinkReport {
    std::optional<std::string> move;  // pv[0][0] as text
    int score = 0;                    // of the last completed iteration
    std::uint64_t nodes = 0;          // one per Search and one per QuiescentSearch call
};

class ChessEngine {
  public:
    // Process-wide limits; read when an engine is constructed, which sizes its tables by them.
    static inline int MAX_PLY = 32;
    static inline int MAX_MOV = 1280;

    static const std::array<int, 120> mailbox;
    static const std::array<int, 64> mailbox64;
    static const std::array<int, 6> offsets;
    static const std::array<std::array<int, 8>, 6> offset;
    static const std::array<bool, 6> slide;
    static const std::array<int, 64> castleMask;
    static const std::array<std::int64_t, 789> zobristKeys;
    static const std::array<int, 6> pieceValue;
    static const std::array<int, 64> flip;
    static const std::array<int, 64> pawnPcSq;
    static const std::array<int, 64> knightPcSq;
    static const std::array<int, 64> bishopPcSq;
    static const std::array<int, 64> kingPcSq;
    static const std::array<int, 64> kingEndgamePcSq;

    ChessEngine();
    explicit ChessEngine(std::uint32_t bookSeed);
    ChessEngine(const ChessEngine&) = delete;
    ChessEngine& operator=(const ChessEngine&) = delete;

    // --- position and moves ---
    // False when the FEN cannot be read.
    bool Initialize(std::string_view fen);
    bool ParseFEN(std::string_view fen);
    // Both false when the move list would overflow MAX_MOV (the moves added so far stay).
    bool GeneratePlyMoves() noexcept;
    bool GeneratePlyCaptureMoves() noexcept;
    bool AddPlyMove(int from, int to, int bits) noexcept;
    bool AddPlyEnPassantMoves() noexcept;
    bool AddPlyPromotionMove(int from, int to, int bits) noexcept;
    bool Make(Move move) noexcept;
    void TakeBack() noexcept;
    bool InCheck(int s) const noexcept;
    bool Attacks(int square, int s) const noexcept;
    std::int32_t GetHashCode() const noexcept;

    // --- search ---
    // The engine's answer for a FEN: a book move while the full-move number is at most 5, else the best
    // move of an iterative deepening to `depth` (clamped to 1..10). No move for an unreadable FEN, a side
    // without legal moves, a cancellation seen before a deepening step (bgw answers true), or a call
    // while this engine is already searching. `repetitionMoveCandidate` names a root move that scores 0.
    std::optional<std::string> GetNextMove(std::string_view fen,
                                           std::optional<std::string_view> repetitionMoveCandidate, int depth,
                                           const CancelRequested& bgw = {});
    void Think(int depth, const CancelRequested& bgw = {});
    int Search(int alpha, int beta, int depth) noexcept;
    int QuiescentSearch(int alpha, int beta) noexcept;
    void SortPV() noexcept;
    void QuickSortMoveList(int from, int to) noexcept;
    int PartitionMoveList(int from, int to) noexcept;
    // Stops a running search at its next node; callable from any thread.
    void AbortMove() { thinking.store(false, std::memory_order_seq_cst); }
    // Ends the search of the current request at its next node, keeping the best root move found so far.
    // Unlike AbortMove it is not lost when it comes before the search has begun (GetNextMove sets
    // `thinking` on entry). Callable from any thread; the owner calls ClearStop before the next request.
    void StopMove() {
        _stopRequested.store(true, std::memory_order_seq_cst);
        thinking.store(false, std::memory_order_seq_cst);
    }
    void ClearStop() { _stopRequested.store(false, std::memory_order_seq_cst); }

    // Inputs of the next requests besides the FEN, the repetition move and the depth. Left as they are
    // built (empty, zero, none, off) they change nothing, node for node.
    // Root moves the search does not play (nor the book): moves the caller refused or left out.
    std::vector<Move> excludedRootMoves;
    // A request stops once it has searched this many nodes (0: no budget) or at the deadline, keeping
    // the best root move found so far, as a stop does.
    std::uint64_t nodeLimit = 0;
    std::optional<std::chrono::steady_clock::time_point> deadline;
    // Adds the mop-up term to the evaluation: against a bare king, the lone king is driven to the edge
    // and the other king toward it. Zero while both sides have more than their king.
    bool mopUp = false;

    // --- evaluation ---
    int Evaluate() noexcept;
    int EvalLightPawn(int sq) noexcept;
    int EvalDarkPawn(int sq) noexcept;
    int EvalLightKing(int sq) noexcept;
    int EvalDarkKing(int sq) noexcept;
    int EvalLightKingPawn(int f) noexcept;
    int EvalDarkKingPawn(int f) noexcept;

    // --- tools ---
    // Leaf count of the pseudo-legal moves filtered by Make, from the current position.
    std::uint64_t Perft(int depth);
    // Initialize + Think at a depth, without the book and without cancellation; an empty report for an
    // unreadable FEN or while the engine is searching. Perft and Evaluate work on the position that
    // Initialize set.
    ThinkReport Analyze(std::string_view fen, int depth);
    // Score of the last completed deepening step of the latest search.
    int LastScore() const { return _lastScore; }
    // Depth of that step (0 when none completed).
    int LastDepth() const { return _lastDepth; }
    // The best line of the latest search: the root move played, then the replies it expects.
    std::vector<Move> PrincipalVariation();
    // The mop-up term for the side to move (see mopUp).
    int MopUp() const noexcept;
    // The legal moves of the side to move (generated at the current ply, filtered by Make).
    std::vector<Move> LegalMoves();
    // The generated move of the current position with this from/to/promote that Make accepts, or Empty.
    Move FindLegalMove(Move wanted);

    // Moves of ply p occupy moveList[moveIndexList[p] .. moveIndexList[p + 1]).
    ValuedMove* PlyMovesBegin() { return &moveList[moveIndexList[ply]]; }
    ValuedMove* PlyMovesEnd() { return &moveList[moveIndexList[ply + 1]]; }
    Move& pvAt(int row, int col) { return pv[static_cast<std::size_t>(row) * _maxPly + col]; }

    // Position. Read freely; change it only through ParseFEN, Make and TakeBack, which keep the
    // bitboards below in step.
    std::array<int, 64> color{};
    std::array<int, 64> piece{};
    int side = LIGHT;
    int xside = DARK;
    int castle = 0;
    int ep = -1;
    int fifty = 0;
    int ply = 0;
    int moves = 1;
    std::vector<HistoryMove> history;

    // Search.
    std::vector<ValuedMove> moveList;
    std::vector<int> moveIndexList;
    std::vector<Move> pv;  // _maxPly x _maxPly, row-major; use pvAt
    std::vector<int> pvLength;
    bool followPV = false;
    std::atomic<bool> thinking{false};
    std::array<std::array<int, 64>, 64> heuristicHistory{};
    Move repMove;
    std::uint64_t nodes = 0;

    // Evaluation working fields.
    std::array<std::array<int, 10>, 2> pawnRank{};
    std::array<int, 2> pieceMat{};
    std::array<int, 2> pawnMat{};

    OBookMem oBook;

  private:
    // Bitboards kept in step with color/piece by ParseFEN, Make and TakeBack, so the hot loops visit
    // occupied squares only and find blockers without walking. The two arrays stay the position's truth.
    void RebuildCaches();
    void put(int s, int c, int t) {
        color[s] = c;
        piece[s] = t;
        _occupied[c] |= 1ULL << s;
        _pieces[c][t] |= 1ULL << s;
        ++_count[c][t];
    }
    void clear(int s) {
        const int c = color[s];
        if (c == LIGHT || c == DARK) {
            _occupied[c] &= ~(1ULL << s);
            _pieces[c][piece[s]] &= ~(1ULL << s);
            --_count[c][piece[s]];
        }
        color[s] = EMPTY;
        piece[s] = EMPTY;
    }
    std::array<std::uint64_t, 2> _occupied{};
    std::array<std::array<std::uint64_t, 6>, 2> _pieces{};
    std::array<std::array<int, 6>, 2> _count{};

    // The pawn terms depend on the two pawn sets alone and these rarely change inside a search, so
    // their sums are remembered per pawn structure (a fixed table, allocated with the engine).
    struct PawnEntry {
        std::uint64_t white = 0, black = 0;
        int light = 0, dark = 0;
        bool valid = false;
    };
    static constexpr int PAWN_TABLE_BITS = 12;
    std::vector<PawnEntry> _pawnTable;

    int _maxPly;
    int _maxMov;
    bool _failed = false;  // the running search was aborted or overflowed the move list
    int _lastScore = 0;
    int _lastDepth = 0;
    // Whether a node budget or a deadline applies to the running request, and where its count began.
    bool _limited = false;
    std::uint64_t _nodeBase = 0;
    bool LimitReached() noexcept;
    bool Excluded(const Move& m) const noexcept;
    std::atomic<bool> _busy{false};
    std::atomic<bool> _stopRequested{false};
};

}  // namespace mailbox
