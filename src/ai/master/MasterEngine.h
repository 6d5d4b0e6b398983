#pragma once
// The Master level's search. It plays on the mailbox engine's position with that engine's move
// generation and evaluation, under a search of its own: iterative deepening of a principal-variation
// search with a transposition table, ordered moves (hash move, captures by victim then attacker, killers,
// history), null-move and late-move reductions, check extension, quiescence and mate scores. A request
// is bounded by depth, nodes, time on an injectable clock, and a stop flag; whichever comes first ends it
// with the best move found so far.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ai/mailbox/ChessEngine.h"

namespace master {

inline constexpr int kMateScore = 30000;
// Plies of one search line; the mailbox position's own stacks are this deep.
inline constexpr int kMaxPly = 32;
inline constexpr int kMaxDepth = kMaxPly - 2;

struct Limits {
    int depth = kMaxDepth;         // iterations, clamped to 1..kMaxDepth
    std::uint64_t nodes = 0;       // stop after about this many nodes; 0: no limit
    std::int64_t timeMs = 0;       // stop after this long; 0: no limit
    std::int64_t softTimeMs = 0;   // start no new iteration after this long; 0: none
    const std::atomic<bool>* stop = nullptr;  // set from any thread to stop now
    std::vector<std::string> excludedRootMoves;  // coordinate texts ("e2e4", "e7e8q") not to play
    std::function<std::int64_t()> clockMs;       // monotonic milliseconds; empty: the steady clock
    bool useBook = true;                         // the opening book for the first moves, as Expert uses it
};

// What a finished iteration (or the whole request) found. Scores are in centipawns from the side to
// move; `mate` counts moves: positive when the side to move mates, negative when it is mated.
struct Info {
    int depth = 0;
    int score = 0;
    std::optional<int> mate;
    std::uint64_t nodes = 0;
    std::int64_t timeMs = 0;
    std::vector<std::string> pv;
};

struct Result : Info {
    std::optional<std::string> move;  // none only for an unreadable FEN or no legal (unexcluded) move
    bool fromBook = false;
    bool stopped = false;  // a limit other than depth ended the search
};

class MasterEngine {
  public:
    using OnIteration = std::function<void(const Info&)>;

    MasterEngine();
    explicit MasterEngine(std::uint32_t bookSeed);
    ~MasterEngine();
    MasterEngine(const MasterEngine&) = delete;
    MasterEngine& operator=(const MasterEngine&) = delete;

    // The best move for the side to move of `fen`. `history` holds the FENs of the game's earlier
    // positions since its last capture or pawn move, oldest first: a line that comes back to one of
    // them (or to its own earlier position) scores as a draw. One request at a time per engine.
    Result search(std::string_view fen, const Limits& limits, const std::vector<std::string>& history = {},
                  const OnIteration& onIteration = {});

    // Forgets the transposition table, killers and history (a new game).
    void clear();

    // The position key this engine uses, for a FEN (0 when it cannot be read); exposed for tests.
    std::uint64_t keyOf(std::string_view fen);

  private:
    struct Entry {
        std::uint64_t key = 0;
        std::int16_t score = 0;
        std::uint16_t move = 0;
        std::int8_t depth = -1;
        std::uint8_t bound = 0;
        std::uint8_t generation = 0;
    };
    struct Undo;

    int searchNode(int alpha, int beta, int depth, bool pvNode, bool nullAllowed);
    int quiescence(int alpha, int beta);
    int rootSearch(int alpha, int beta, int depth);
    int evaluate();
    bool limitReached();
    void scoreMoves(int begin, int end, std::uint16_t hashMove);
    static void pickNext(mailbox::ValuedMove* list, int i, int end);
    bool make(mailbox::Move m);
    void takeBack();
    bool repeated() const;
    bool mated();
    std::uint64_t fullKey() const;
    std::uint64_t epKey() const;
    std::vector<std::string> pvTexts() const;
    std::int64_t now() const;

    std::unique_ptr<mailbox::ChessEngine> _e;
    std::vector<Entry> _table;
    std::uint8_t _generation = 0;
    std::array<std::array<mailbox::Move, 2>, kMaxPly> _killers{};
    std::array<std::array<std::array<int, 64>, 64>, 2> _history{};
    std::array<std::array<mailbox::Move, kMaxPly>, kMaxPly> _pv{};
    std::array<int, kMaxPly> _pvLength{};
    // Keys of the game's earlier positions, then of the line being searched; _keys.back() is the
    // current position's.
    std::vector<std::uint64_t> _keys;
    std::vector<int> _fiftyAt;  // per key: plies since the last capture or pawn move

    // The request being searched.
    const Limits* _limits = nullptr;
    std::int64_t _start = 0;
    std::uint64_t _nodes = 0;
    bool _stopped = false;
    std::vector<mailbox::ValuedMove> _rootMoves;
    mailbox::Move _rootBest;
    int _rootBestScore = 0;
};

// A packed move: from (6 bits), to (6 bits), promotion piece (3 bits).
std::uint16_t packMove(mailbox::Move m);
// Moves needed to mate for a mate score (positive: the side to move mates), none for other scores.
std::optional<int> mateIn(int score);

}  // namespace master
