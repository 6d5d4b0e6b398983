#pragma once
// The check a FEN text from outside passes before any board reads it. The boards' own readers are
// lenient (the mailbox engine skips what it does not know, neither looks at whether the position could
// arise in a game), and a position that cannot arise sends the searches into nonsense such as capturing
// a king. One check for every board, so the UCI front end and the tools refuse the same texts.
#include <optional>
#include <string>
#include <string_view>

struct FenProblem {
    bool malformed = false;  // the text is not FEN at all; otherwise it is a position no game reaches
    std::string reason;      // short, lower case: "rank 3 has 9 squares", "White has 2 kings"
};

// Nothing when the text is a position that can arise in a game. Fields are separated by single spaces;
// with countersRequired all six fields must be there, otherwise the text may end after any field from
// the side to move on (a GUI may leave off the counters).
std::optional<FenProblem> checkFen(std::string_view fen, bool countersRequired = true);
