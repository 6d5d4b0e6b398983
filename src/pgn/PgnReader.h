#pragma once
// Reads the main line of the first game of a PGN text: its tags, then its moves in standard algebraic
// notation (O-O, e8=Q, Nbd7, R1e2, with or without + and #), replayed from the start position or from
// the FEN tag. Move numbers, comments ({...} and ;...), variations (nested), NAGs ($n) and !? marks are
// skipped, and so is a UTF-8 byte order mark. The text is read as a stream up to the end of the first
// game: what follows it is never read.
#include <cstddef>
#include <istream>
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
    // Where the file disagrees with its own moves without being wrong about them: a "+" or "#" the move
    // does not earn or leaves out, a result the final position rules out. Each starts with its line.
    std::vector<std::string> warnings;

    // The value of a tag, or empty text when the game has none.
    std::string tag(const std::string& name) const;
};

// The longest game read: a main line of more plies is refused.
constexpr std::size_t kMaxPlies = 12000;

// Returns false when the text does not parse, with a reason that starts with the line it found the
// fault on ("line 7: illegal move 'Nf6' for Black at move 4"). A FEN tag must pass startBoard's check.
bool readGame(std::istream& in, PgnGame& game, std::string& error);
bool readGame(std::string_view text, PgnGame& game, std::string& error);

}  // namespace pgn
