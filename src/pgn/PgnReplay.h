#pragma once
// The board a PGN game is written from or read onto: the standard start or a FEN position, promotions to
// any piece, and the number of the move to make.
#include <memory>
#include <string>

#include "rules/ktBoard.h"

namespace pgn {

// The one check of a position a game begins from (a PGN file's FEN tag, `chess --fen`): FEN text (its
// counters may be left off) of a position a game reaches, which the rules board holds. The board, or
// null with the reason ("not FEN text: ...", "not a position a game reaches: ...").
std::unique_ptr<ktBoard> startBoard(const std::string& fen, std::string& error);

// The strict legal moves of the side to move; a king is never taken, whatever the board offers.
ktMoveList legalMovesOf(ktBoard& board);

class Replay {
  public:
    // Sets up the start position, or fen when it is not empty. Returns false with startBoard's reason
    // when the text is not a position to begin from.
    bool start(const std::string& fen, std::string& error);

    ktBoard& board() { return *_board; }
    bool whiteToMove() const { return _board->whiteTurnToMove(); }
    // The full-move number of the move the side to move is about to make.
    int moveNumber() const { return _fullmove; }
    int plies() const { return _plies; }

    ktMoveList legalMoves() { return legalMovesOf(*_board); }
    // Plays one of legalMoves() and returns its algebraic text with "+" or "#" when it gives check.
    std::string play(const ktMovePtr& legalMove);
    // The position as FEN text, with the counters of this game.
    std::string fen() const { return _board->boardToFEN(); }

  private:
    std::unique_ptr<ktBoard> _board;
    int _fullmove = 1;
    int _plies = 0;
};

// The legal move of the side to move that a coordinate text names, as written (e2e4, e7e8n; a promotion
// without a letter makes a queen), on a board that offers promotion choices (promotionToAny). Null with
// a reason naming the text and its ply when the text is malformed or names no legal move ("illegal move
// 'e1e3' at ply 3: not a legal move for White").
ktMovePtr findWrittenMove(ktBoard& board, const std::string& text, int ply, std::string& error);
// The same on the replay's board, at its next ply.
ktMovePtr findCoordinateMove(Replay& replay, const std::string& text, std::string& error);

}  // namespace pgn
