#pragma once
// A finished (or unfinished) game as PGN text: the seven standard tags plus Termination, PlyCount and,
// for a game that began from a position, SetUp and FEN; the moves in standard algebraic notation with
// check and mate signs, lines kept under 80 characters.
#include <string>
#include <vector>

#include "rules/types.h"

namespace pgn {

enum class Result { WhiteWins, BlackWins, Draw, Unfinished };

// "1-0", "0-1", "1/2-1/2" or "*".
const char* resultText(Result result);

struct GameRecord {
    std::string event = "Casual game";
    std::string site = "Chess";
    std::string date;  // YYYY.MM.DD; the local date of today when empty
    std::string white = "Player 1";
    std::string black = "Player 2";
    std::string startFen;            // the position the game began from; empty for the standard start
    std::vector<std::string> moves;  // coordinate texts (e2e4, e7e8n), from the start position or startFen
    Result result = Result::Unfinished;
    // The standard's Termination value: "normal" for mate, draws and resignation, "unterminated" for a
    // game still in progress, "time forfeit", "abandoned".
    std::string termination = "normal";
    std::string reason;  // written as a comment before the result ("Threefold repetition"); none when empty
};

// The coordinate texts of a board's history, for GameRecord::moves.
std::vector<std::string> coordinateMoves(const ktMoveList& history);

// The standard algebraic text of each move, with "+" and "#". Returns false with a reason naming the
// move when startFen is not a position or a move is not legal where it is played.
bool sanMoves(const std::string& startFen, const std::vector<std::string>& moves,
              std::vector<std::string>& san, std::string& error);

// The whole PGN text, ending with a line break. Returns false with a reason as sanMoves does.
bool writeGame(const GameRecord& game, std::string& text, std::string& error);

}  // namespace pgn
