#pragma once
// What the agent decides around the engines' searches: the game's positions so far (to see a repetition
// coming), the rule that a won game is not thrown away by a third repetition or a stalemate, the deeper
// search against a bare king, and the checks that every move played is one the rules board allows.
#include <chrono>
#include <functional>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ai/mailbox/ChessEngine.h"
#include "rules/ktBoard.h"
#include "rules/ktDrawRules.h"

class PelkorManager;
namespace master {
class MasterEngine;
}

namespace agent {

// How often each position of the game occurred, the current one included. A position is the rules'
// repetition key: the placement, the side to move, the castling rights and a usable en passant square.
using PositionCounts = std::unordered_map<rules::PositionKey, int, rules::PositionKeyHash>;
rules::PositionKey positionKey(const ktBoard& board);

// Material of `white`'s side less the other's: pawn 1, knight and bishop 3, rook 5, queen 9.
int materialLead(const ktBoard& board, bool white);
// True when `white`'s side has its king alone or with one knight or bishop.
bool bareKingOrMinor(const ktBoard& board, bool white);

// A lead of this many points is kept: no repetition and no stalemate while another move keeps it.
inline constexpr int kWinningLead = 3;
// A search that scores the side to move this far ahead (centipawns) counts as a winning lead too.
inline constexpr int kWinningScore = 300;
// A searched alternative keeps the lead while its score (centipawns, side to move) is at least this.
inline constexpr int kLeadKeptScore = 200;

// Checks of the side behind looked through after a move: a queen's or rook's checks mostly come round
// in two or three.
inline constexpr int kChecksSeen = 3;

// True when playing `move` (a strict legal move of board's side to move) stalemates the other side or lets
// the game be drawn: it leaves no one the material to mate, or reaches a position seen before; or the
// other side can answer with one seen twice, or with a capture that leaves no one the material to mate;
// or it can check, up to kChecksSeen times, until every answer draws so (or stalemates it, or comes back
// to a position of those checks).
// The board is left as it was.
bool drawsTheGame(ktBoard& board, const ktMovePtr& move, const PositionCounts& seen);

// The FENs of the positions before the board's current one, back to the last capture or pawn move (no
// earlier one can come back), oldest first.
std::vector<std::string> earlierPositions(const ktBoard& board);

// The checks above see a draw a few checks deep; a perpetual check from further away, or one whose ways
// out cost the side ahead a piece, shows in a short search of Master's from the position after the move,
// which knows the game's positions: when the side behind scores a draw there or better, the move gives
// the win away. A few such searches a request, each bounded by nodes; none in a request that UCI bounds
// by nodes or time.
inline constexpr int kProbeDepth = 7;
#ifdef __EMSCRIPTEN__
// The page searches between its frames.
inline constexpr std::uint64_t kProbeNodes = 8000;
#else
inline constexpr std::uint64_t kProbeNodes = 60000;
#endif
inline constexpr int kProbesPerRequest = 3;
// True when that search finds the side behind holding at least a draw after `move`; `earlier` holds
// the FENs before board's position (earlierPositions). The board is left as it was.
bool probeSeesTheOtherSideHold(master::MasterEngine& probe, ktBoard& board, const ktMovePtr& move,
                               const std::vector<std::string>& earlier);

// True when `move` captures down to material no one can mate with while leaving its side ahead by
// kWinningLead or more: the game ends drawn where keeping the other side's last pawn or piece on the
// board was the only way to mate. A side short of a winning lead before it plays another move that its
// search scores above the draw. The board is left as it was.
bool capturesIntoDeadDraw(ktBoard& board, const ktMovePtr& move);

// The strict legal move of board's side to move that a move text names, or null.
ktMovePtr moveFromText(ktBoard& board, const std::string& moveText);

// Bounds of one request beyond the level's own (UCI's go). Empty: the level decides.
struct Limits {
    int depth = 0;                               // plies, 1 to 10; 0: the level's depth
    std::uint64_t nodes = 0;                     // 0: no budget
    std::optional<std::chrono::milliseconds> time;
    std::vector<std::string> searchMoves;        // root moves to choose from; empty: all
};

// What the search behind an answer found.
struct Report {
    bool book = false;
    int depth = 0;    // of the last completed deepening step
    int score = 0;    // centipawns for the side to move
    std::optional<int> mate;  // moves to mate, negative when mated
    std::uint64_t nodes = 0;
    std::vector<std::string> pv;
};
// Moves to mate (negative: to be mated) that a mailbox engine's score announces, or none.
std::optional<int> mateIn(int score);

// Against a bare king (or a king with one minor piece) Hard and Expert look this deep, and Medium a little
// deeper than its one ply, so that it sees the mates; always within these bounds (the desktop's move time).
inline constexpr int kBareKingDepth = 10;
inline constexpr int kMediumBareKingDepth = 4;
inline constexpr std::uint64_t kBareKingNodes = 3000000;
#ifdef __EMSCRIPTEN__
// The web page searches between its frames: a shorter step keeps it answering taps.
inline constexpr std::chrono::milliseconds kBareKingTime{40};
#else
inline constexpr std::chrono::milliseconds kBareKingTime{150};
#endif

// One request of a mailbox level, owned by the worker that runs it.
struct Job {
    std::shared_ptr<ktBoard> board;  // a copy of the game's board
    PositionCounts seen;
    int depth = 1;                  // the level's depth
    int bareKingDepth = 0;          // the depth against a bare king (or king and minor); 0: the level's
    Limits limits;
    std::vector<std::string> earlier;  // Master: the FENs of the earlier positions that can come back
    // The search that looks for a win given away by a move (made when first asked for); empty: no look.
    std::function<master::MasterEngine&()> probe;
};
struct Choice {
    std::optional<std::string> move;  // a strict legal move of the job's board, or none
    Report report;
};

// One search of a request: root moves not to play (coordinate texts, a four-character promotion standing
// for every piece) and whether the request's bounds have run out (a search again then looks only as deep
// as the level itself). Returns the engine's move text, or none, and fills the report.
struct SearchCall {
    std::vector<std::string> excluded;
    bool exhausted = false;
};
using Searcher = std::function<std::optional<std::string>(const SearchCall&, Report&)>;

// The decision around the searches: a move the rules board refuses is logged and searched again without,
// and so is one that draws a won game while another keeps the lead (by the checks above, and the job's
// probe when it has one). No move only when the side has none, or on cancellation.
Choice decide(Job& job, const Searcher& search, const mailbox::CancelRequested& cancel);

// decide with the mailbox engine (the levels' depth; deeper against a bare king when the job says so),
// the repetition move and the excluded root moves as its inputs.
Choice choose(mailbox::ChessEngine& engine, Job& job, const mailbox::CancelRequested& cancel);
// decide with Master's search, under its level's limits unless the job's limits say otherwise.
Choice chooseMaster(PelkorManager& manager, Job& job, const mailbox::CancelRequested& cancel);

// Of the easiest level's valued root moves (best first, values in thousandths of a pawn from White's
// side), the one to play under the same rule.
ktMovePtr chooseFromList(const ktBoard& board, const ktMoveList& valued, const PositionCounts& seen);

}  // namespace agent
