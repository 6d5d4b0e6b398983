#pragma once
// A rules board set up from FEN text, for positions that were not played from the start (the UCI front
// end, PGN games with a FEN tag, tests). Its halfmove clock and move number are kept: the board's FEN text
// and draw rules go on from them. The en passant square is kept as the double step that allowed it.
#include <memory>
#include <string_view>

#include "rules/ktBoard.h"

// Null when the text is not a position the rules board can hold (one king a side, pawns off the edge
// ranks, eight squares per rank).
std::unique_ptr<ktBoard> rulesBoardFromFEN(std::string_view fen);
