/*
 * Replays a game's moves on a board of its own and keeps, for the start and after every ply, the
 * squares, the move's text and a checked king's square. rebuild() is the way in for a whole move
 * list: it calls start() when the list no longer extends what was replayed, then add() for the
 * rest. numberedText() and materialAt() read only those stored results, so they need no replay.
 */
#include "session/game/PlyHistory.h"

#include <algorithm>
#include <cstdlib>

#include "rules/MovedPieces.h"
#include "rules/ktBoard.h"
#include "rules/ktCoordinateMoves.h"

namespace {

// Codes above zero are White's and below zero Black's; the result is -1 when that king is not on
// the board.
int kingSquare(const std::vector<std::int8_t>& squares, bool white) {
    const int king = white ? 6 : -6;
    for (int i = 0; i < static_cast<int>(squares.size()) && i < 64; ++i)
        if (squares[i] == king) return i;
    return -1;
}

}  // namespace

// The sign is ignored, and the king and an empty square count 0, so sums over a whole board need
// no special cases.
int PlyHistory::pieceValue(int code) {
    switch (std::abs(code)) {
        case 1:
            return 1;
        case 2:
            return 5;
        case 3:
        case 4:
            return 3;
        case 5:
            return 9;
        default:
            return 0;
    }
}

void PlyHistory::start(const std::string& startFen) {
    _startFen = startFen;
    _played.clear();
    // Record 0 is the start position, so record n is the one after ply n; it stays blank when the
    // start position is refused.
    _records.assign(1, PlyRecord{});
    _captured.clear();
    std::string error;
    _started = _replay.start(startFen, error);
    if (!_started) return;
    _firstMoveNumber = _replay.moveNumber();
    _blackMovesFirst = !_replay.whiteToMove();
    PlyRecord& first = _records[0];
    first.squares = _replay.board().squares;
    if (_replay.board().isChecked(!_blackMovesFirst))
        first.checkedKing = kingSquare(first.squares, !_blackMovesFirst);
}

// The move is looked up again by its coordinates because it belongs to another board. A move not
// found returns false before anything is changed, which keeps the three lists in step.
bool PlyHistory::add(const ktMovePtr& move) {
    std::string error;
    const ktMovePtr m = pgn::findCoordinateMove(_replay, rules::coordinateText(*move), error);
    if (!m) return false;
    PlyRecord r;
    r.san = _replay.play(m);
    r.squares = _replay.board().squares;
    r.moveSquares = rules::movedPieces(*m).squares();
    const bool whiteToMove = _replay.whiteToMove();
    if (_replay.board().isChecked(whiteToMove)) r.checkedKing = kingSquare(r.squares, whiteToMove);
    _captured.push_back(m->capturedType);
    _records.push_back(std::move(r));
    // The caller's pointer is kept, not the replay's, because rebuild() compares against it.
    _played.push_back(move);
    return true;
}

void PlyHistory::rebuild(const std::string& startFen, const ktMoveList& played) {
    // A game that only went on keeps what was replayed; one taken back or begun anew starts over.
    const bool goesOn = _started && startFen == _startFen && played.size() >= _played.size() &&
                        std::equal(_played.begin(), _played.end(), played.begin());
    if (!goesOn) start(startFen);
    if (!_started) return;
    for (std::size_t i = _played.size(); i < played.size(); ++i)
        if (!add(played[i])) break;
}

std::string PlyHistory::numberedText() const {
    std::string out;
    for (int ply = 1; ply <= plies(); ++ply) {
        if (!out.empty()) out += ' ';
        // Counted from White's move of the first move number, as the game's own plies are.
        const int half = ply - 1 + (_blackMovesFirst ? 1 : 0);
        // With Black to move first at move 12, ply 1 has half 1 and gives "12... ", and ply 2 has
        // half 2 and gives "13. ".
        if (half % 2 == 0)
            out += std::to_string(_firstMoveNumber + half / 2) + ". ";
        else if (ply == 1)
            out += std::to_string(_firstMoveNumber) + "... ";
        out += at(ply).san;
    }
    return out;
}

Material PlyHistory::materialAt(int ply) const {
    Material m;
    ply = std::clamp(ply, 0, plies());
    for (int i = 0; i < ply; ++i) {
        const int taken = _captured[static_cast<std::size_t>(i)];
        if (taken > 0) m.takenByBlack.push_back(taken);
        if (taken < 0) m.takenByWhite.push_back(taken);
    }
    // Equal values fall back to the code, so code 4 comes before code 3 and like pieces stay
    // together.
    const auto strongestFirst = [](int a, int b) {
        return pieceValue(a) != pieceValue(b) ? pieceValue(a) > pieceValue(b) : std::abs(a) > std::abs(b);
    };
    std::sort(m.takenByWhite.begin(), m.takenByWhite.end(), strongestFirst);
    std::sort(m.takenByBlack.begin(), m.takenByBlack.end(), strongestFirst);
    // From the board itself, so that a promoted pawn counts as the piece it became.
    for (std::int8_t code : at(ply).squares) m.whiteLead += code > 0 ? pieceValue(code) : -pieceValue(code);
    return m;
}
