#pragma once
// The vocabulary every file of the rules kit shares: piece codes, square indices and move-record handles.
#include <cstdint>
#include <memory>
#include <vector>

namespace rules {

// Signed piece code: 0 empty, 1 pawn, 2 rook, 3 knight, 4 bishop, 5 queen, 6 king; negative for Black.
using PieceCode = std::int8_t;
// Square index 0..63 from a8 to h1; 65 means no square.
using SquareIndex = std::uint8_t;

constexpr PieceCode kEmpty = 0;
constexpr PieceCode kPawn = 1;
constexpr PieceCode kRook = 2;
constexpr PieceCode kKnight = 3;
constexpr PieceCode kBishop = 4;
constexpr PieceCode kQueen = 5;
constexpr PieceCode kKing = 6;

}  // namespace rules

class ktSimpleMove;
class ktCastlingMove;
class ktEnPassantMove;

// Move records are shared by reference between the history, the session and saved games.
using ktMovePtr = std::shared_ptr<ktSimpleMove>;
using ktMoveList = std::vector<ktMovePtr>;
