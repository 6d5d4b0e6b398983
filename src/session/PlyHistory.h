#pragma once
// What the game screen shows of a game's history besides the live board: every position after each
// move, replayed on a board of its own (the game's rules board is never touched), with the move's
// algebraic text, the squares it marks, the king in check and the material either side has taken.
#include <cstdint>
#include <string>
#include <vector>

#include "rules/types.h"

struct PlyRecord {
    std::string san;                   // "Nf3", "exd6", "O-O", "e8=Q#"; empty for the start position
    std::vector<std::int8_t> squares;  // the position after the move
    std::vector<int> moveSquares;      // from, to (and the rook's two squares of a castling)
    int checkedKing = -1;              // the square of the side to move's king when it is in check
};

struct Material {
    // Piece codes each side has taken, strongest first (White's list holds black codes).
    std::vector<int> takenByWhite;
    std::vector<int> takenByBlack;
    // White's material on the board less Black's: pawn 1, knight and bishop 3, rook 5, queen 9.
    int whiteLead = 0;
};

class PlyHistory {
  public:
    // Replays `history` from the standard start. Entry 0 is the start position; entry N the position
    // after ply N. A history that does not replay (it always should) stops at its last good move.
    void rebuild(const ktMoveList& history);

    int plies() const { return static_cast<int>(_records.size()) - 1; }
    const PlyRecord& at(int ply) const { return _records[static_cast<std::size_t>(ply)]; }
    // "1. e4 e5 2. Nf3": the numbered text of the whole game, as the move list reads.
    std::string numberedText() const;
    // The material after `ply` moves.
    Material materialAt(int ply) const;

    static int pieceValue(int code);

  private:
    std::vector<PlyRecord> _records{PlyRecord{}};
    std::vector<int> _captured;  // per ply: the piece code the move took, 0 for none
};
