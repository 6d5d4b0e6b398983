#pragma once
// Coordinate move text (e2e4, e7e8q) as the tools write and read it: a record's text, the one reader of
// such a text, and playing a list of texts on a board, each matched against the strict legal moves of
// the side to move.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/ktBoard.h"
#include "rules/types.h"

namespace rules {

// From, to and the promotion letter (r, n, b, q) when one is chosen.
std::string coordinateText(const ktSimpleMove& move);

// The square a name "a8" .. "h1" names, or kNoSquare.
SquareIndex squareFromName(std::string_view name) noexcept;

// What a coordinate text names: two squares and the kind of the promotion letter (kEmpty without one).
struct CoordinateMove {
    SquareIndex from = kNoSquare;
    SquareIndex to = kNoSquare;
    PieceCode promotion = kEmpty;
};

// Reads "e2e4" or "e7e8q" (letter n, b, r or q); nullopt for anything else. It says nothing about
// whether the move is legal anywhere.
std::optional<CoordinateMove> readCoordinateMove(std::string_view text) noexcept;

// Plays the texts in order. A text names a legal move by its squares; when the board offers promotion
// choices the letter picks one and is required, otherwise a promotion letter is accepted and the board
// makes a queen. On failure returns false, leaves the moves before it played, and sets error to a message
// naming the text and its ply ("malformed move 'e2' at ply 1 (...)", "illegal move 'e2e5' at ply 1: ...").
bool playCoordinateMoves(ktBoard& board, const std::vector<std::string>& texts, std::string& error);

}  // namespace rules
