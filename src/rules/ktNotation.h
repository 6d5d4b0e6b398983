#pragma once
// A game as text: writes the moves of a board's history in algebraic or coordinate notation, optionally
// as PGN with its header tags, and reads such text back into move records.
#include <string>

#include "rules/ktBoard.h"
#include "rules/types.h"

class ktNotation {
  public:
    enum NotationType { Algebraic = 0, Coordinate = 1 };
    enum FormatType { None = 0, PGN = 1 };

    ktMoveList moves;
    ktBoard* board = nullptr;  // borrowed; the game whose history this notation writes

    ktNotation() = default;
    explicit ktNotation(ktBoard& fromBoard);

    void AddMove(const ktMovePtr& move);
    // Coordinate texts such as "e2-e4" add a record; castling texts and other notations are ignored.
    void AddMove(const std::string& move, NotationType notationType);

    std::string writeFullNotation(NotationType type, FormatType formatType) const;
    std::string getLogFriendlyNotation() const;
    // Parses algebraic or coordinate move text (tags, comments, move numbers and marks skipped), replaying
    // it from the start position; stops at the first move that is not legal there. Returns the moves read.
    int Read(const std::string& curgame);

    // The algebraic text of a strict legal move of the side to move on b (before it is played).
    static std::string algebraic(ktBoard& b, const ktSimpleMove& m);
    // What follows a move's algebraic text, asked of the board just after it: "#" when the side to move
    // is mated, "+" when it is in check, else nothing.
    static const char* checkSign(ktBoard& b);
    static std::string coordinate(const ktSimpleMove& m);
    // Today's date as a PGN Date tag's value, "2026.12.24" (local time).
    static std::string pgnDate();
};
