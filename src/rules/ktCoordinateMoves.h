#pragma once
// Coordinate move text (e2e4, e7e8q) as the tools write and read it: a record's text, and playing a list
// of texts on a board, each matched against the strict legal moves of the side to move.
#include <string>
#include <vector>

#include "rules/ktBoard.h"

namespace rules {

// From, to and the promotion letter (r, n, b, q) when one is chosen.
std::string coordinateText(const ktSimpleMove& move);

// Plays the texts in order. A text names a legal move by its squares; when the board offers promotion
// choices the letter picks one and is required, otherwise a promotion letter is accepted and the board
// makes a queen. On failure returns false, leaves the moves before it played, and sets error to a message
// naming the text and its ply ("malformed move 'e2' at ply 1 (...)", "illegal move 'e2e5' at ply 1: ...").
bool playCoordinateMoves(ktBoard& board, const std::vector<std::string>& texts, std::string& error);

}  // namespace rules
