#pragma once
// What the game screen shows of a game's history besides the live board: every position after each
// move, replayed on a board of its own (the game's rules board is never touched), with the move's
// algebraic text, the squares it marks, the king in check and the material either side has taken.
#include <cstdint>
#include <string>
#include <vector>

#include "pgn/PgnReplay.h"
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
    // Replays `played` from the position `startFen` (the standard start when empty). Entry 0 is that
    // position; entry N the position after ply N. A history that does not replay (it always should)
    // stops at its last good move. Moves added since the last call are all that is replayed.
    void rebuild(const std::string& startFen, const ktMoveList& played);

    int plies() const { return static_cast<int>(_records.size()) - 1; }
    // The number of the first move, and whether Black makes it (a game from a position).
    int firstMoveNumber() const { return _firstMoveNumber; }
    bool blackMovesFirst() const { return _blackMovesFirst; }
    const PlyRecord& at(int ply) const { return _records[static_cast<std::size_t>(ply)]; }
    // "1. e4 e5 2. Nf3" ("80... Kd7 81. Rb2" from a position): the numbered text of the whole game, as
    // the move list reads.
    std::string numberedText() const;
    // The material after `ply` moves.
    Material materialAt(int ply) const;

    static int pieceValue(int code);

  private:
    void start(const std::string& startFen);
    bool add(const ktMovePtr& move);

    std::string _startFen;
    ktMoveList _played;  // the records replayed, as the game shares them
    pgn::Replay _replay;
    bool _started = false;
    int _firstMoveNumber = 1;
    bool _blackMovesFirst = false;
    std::vector<PlyRecord> _records{PlyRecord{}};
    std::vector<int> _captured;  // per ply: the piece code the move took, 0 for none
};
