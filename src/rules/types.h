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

// The kind of a piece whatever its side (kEmpty stays kEmpty).
constexpr PieceCode pieceType(PieceCode code) noexcept {
    return static_cast<PieceCode>(code < 0 ? -code : code);
}
constexpr bool isWhite(PieceCode code) noexcept {
    return code > 0;
}
// The code of a kind for one side.
constexpr PieceCode pieceOf(PieceCode type, bool white) noexcept {
    return white ? type : static_cast<PieceCode>(-type);
}
// Rooks, bishops and queens move along rays that another piece can block.
constexpr bool isSlider(PieceCode type) noexcept {
    return type == kRook || type == kBishop || type == kQueen;
}

constexpr int kBoardWidth = 8;
constexpr int kSquareCount = 64;
// The 8x8 board's "no square" (its square count plus one); the placeholder for no move uses it for both
// of its squares.
constexpr SquareIndex kNoSquare = 65;

// The corner and king squares the castling rules start from.
constexpr SquareIndex kA8 = 0;
constexpr SquareIndex kE8 = 4;
constexpr SquareIndex kH8 = 7;
constexpr SquareIndex kA1 = 56;
constexpr SquareIndex kE1 = 60;
constexpr SquareIndex kH1 = 63;

}  // namespace rules

class ktSimpleMove;
class ktCastlingMove;
class ktEnPassantMove;

// Move records are shared by reference between the history, the session and saved games.
using ktMovePtr = std::shared_ptr<ktSimpleMove>;
using ktMoveList = std::vector<ktMovePtr>;
