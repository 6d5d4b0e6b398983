#pragma once
// Reads the main line of the first game of a PGN text: its tags, then its moves in standard algebraic
// notation (O-O, e8=Q, Nbd7, R1e2, with or without + and #), replayed from the start position or from
// the FEN tag. Move numbers, comments ({...} and ;...), variations (nested), NAGs ($n) and !? marks are
// skipped.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pgn {

struct PgnGame {
    std::vector<std::pair<std::string, std::string>> tags;  // in the order of the text
    std::string startFen;                                   // the FEN tag; empty for the standard start
    std::vector<std::string> moves;                         // coordinate texts (e2e4, e7e8n)
    std::vector<std::string> san;                           // the same moves as this program writes them
    std::string finalFen;                                   // the position after the last move
    // The Result tag; without one, the movetext's closing result; "*" when neither is there.
    std::string result;

    // The value of a tag, or empty text when the game has none.
    std::string tag(const std::string& name) const;
};

// Returns false when the text does not parse, with a reason that starts with the line it found the
// fault on ("line 7: illegal move 'Nf6' for Black at move 4").
bool readGame(std::string_view text, PgnGame& game, std::string& error);

}  // namespace pgn
