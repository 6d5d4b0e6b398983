#pragma once
// The board a PGN game is written from or read onto: the standard start or a FEN position, promotions to
// any piece, and the move counters the rules board does not keep for a position set up from text.
#include <memory>
#include <string>

#include "rules/ktBoard.h"

namespace pgn {

class Replay {
  public:
    // Sets up the start position, or fen when it is not empty. Returns false with a reason when the text
    // is not a position the board can hold.
    bool start(const std::string& fen, std::string& error);

    ktBoard& board() { return *_board; }
    bool whiteToMove() const { return _board->whiteTurnToMove(); }
    // The full-move number of the move the side to move is about to make.
    int moveNumber() const { return _fullmove; }
    int plies() const { return _plies; }

    ktMoveList legalMoves() { return _board->findStrictLegalMoves(_board->whiteTurnToMove()); }
    // Plays one of legalMoves() and returns its algebraic text with "+" or "#" when it gives check.
    std::string play(const ktMovePtr& legalMove);
    // The position as FEN text, with the counters of this game.
    std::string fen() const;

  private:
    std::unique_ptr<ktBoard> _board;
    int _halfmove = 0;
    int _fullmove = 1;
    int _plies = 0;
};

// The legal move of the side to move that a coordinate text names (e2e4, e7e8n; a promotion without a
// letter makes a queen). Null with a reason when the text is malformed or names no legal move.
ktMovePtr findCoordinateMove(Replay& replay, const std::string& text, std::string& error);

}  // namespace pgn
