#pragma once
// The draws of the rules of chess that the board's own outcome test leaves out: a position on the
// board for the third time, a hundred plies without a capture or a pawn move, and material with which
// neither side can mate. Read from a board and its history; the board itself is not changed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rules/types.h"

class ktBoard;

namespace rules {

enum class DrawRule { None, ThreefoldRepetition, FiftyMoveRule, InsufficientMaterial };

// What makes two positions the same one for repetition: placement, side to move, castling rights and
// the en passant square, the latter only when such a capture is really possible.
struct PositionKey {
    std::array<PieceCode, 64> squares{};
    bool whiteToMove = true;
    std::uint8_t castling = 0;   // bits: white long, white short, black long, black short
    SquareIndex enPassant = 65;  // 65: no en passant capture available
    bool operator==(const PositionKey&) const = default;
};

// For keeping positions in hashed containers (the agent counts the game's positions).
struct PositionKeyHash {
    std::size_t operator()(const PositionKey& key) const {
        std::uint64_t h = 1469598103934665603ULL;
        for (const PieceCode code : key.squares) h = (h ^ static_cast<std::uint8_t>(code)) * 1099511628211ULL;
        for (const std::uint8_t v : {std::uint8_t(key.whiteToMove), key.castling, std::uint8_t(key.enPassant)})
            h = (h ^ v) * 1099511628211ULL;
        return static_cast<std::size_t>(h);
    }
};

// The key of the board's current position (it asks the board for its legal moves when the last move
// was a double pawn step).
PositionKey positionKeyOf(ktBoard& board);

// King against king, king and one knight or bishop against king, or kings and bishops only with every
// bishop on squares of one colour.
bool insufficientMaterial(const std::vector<PieceCode>& squares);

// Plies without a capture or a pawn move: those at the end of the history, plus the clock of a FEN
// start when the history has none.
int pliesSinceCaptureOrPawnMove(const ktBoard& board);

// The draw by rule that holds in the board's current position, if any; stalemate and mate are the
// board's own tests. Repetition looks back only to the last capture or pawn move: no position before
// one can come back.
DrawRule drawByRule(const ktBoard& board);

}  // namespace rules
