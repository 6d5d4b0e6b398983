#pragma once
// FEN text from outside (the UCI front end, the tools' --fen, a PGN game's FEN tag, a game started from a
// position) read onto a rules board. The text is checked before the board takes it: a position that
// cannot arise in a game sends the searches into nonsense such as capturing a king, so every reader
// refuses the same texts. The mailbox engine reads its own FEN, the rules board's own writing.
//
// The board keeps the text's halfmove clock and move number: its FEN text and draw rules go on from
// them. The en passant square is kept as the double step that allowed it.
#include <memory>
#include <string>
#include <string_view>

#include "rules/ktBoard.h"

struct FenProblem {
    bool malformed = false;  // the text is not FEN at all; otherwise it is a position no game reaches
    std::string reason;      // short, lower case: "rank 3 has 9 squares", "White has 2 kings"
};

struct FenReading {
    std::unique_ptr<ktBoard> board;  // null when the text is refused
    FenProblem problem;              // why it was refused
};

// The board of a position that can arise in a game, or why the text is refused. Fields are separated by
// single spaces; with countersRequired all six fields must be there, otherwise the text may end after any
// field from the side to move on (a GUI may leave off the counters).
FenReading readFen(std::string_view fen, bool countersRequired = true);
