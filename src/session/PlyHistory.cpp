/*
 * Replays a game's moves on a separate board and records each position with its move text, marked
 * squares and checked king. rebuild() fills the records and the captured codes side by side, and
 * the other methods only read them. It starts from scratch each time, so a move taken back needs
 * no handling of its own.
 */
#include "session/PlyHistory.h"

#include <algorithm>
#include <cstdlib>

#include "pgn/PgnReplay.h"
#include "pgn/PgnWriter.h"
#include "rules/ktBoard.h"

namespace {

// Gives -1 when the king is not found, the same value that stands for no check.
int kingSquare(const std::vector<std::int8_t>& squares, bool white) {
    const int king = white ? 6 : -6;
    for (int i = 0; i < static_cast<int>(squares.size()) && i < 64; ++i)
        if (squares[i] == king) return i;
    return -1;
}

}  // namespace

// The sign, which is the colour, is ignored; a king or an empty square counts 0.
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

void PlyHistory::rebuild(const ktMoveList& history) {
    // The blank entry 0 goes in first, so plies() is 0 and at(0) is valid even if the replay
    // cannot start.
    _records.assign(1, PlyRecord{});
    _captured.clear();
    pgn::Replay replay;
    std::string error;
    if (!replay.start("", error)) return;
    _records[0].squares = replay.board().squares;
    for (const std::string& text : pgn::coordinateMoves(history)) {
        const ktMovePtr m = pgn::findCoordinateMove(replay, text, error);
        if (!m) break;
        PlyRecord r;
        r.san = replay.play(m);
        r.squares = replay.board().squares;
        r.moveSquares = {m->from, m->to};
        if (m->kind() == ktMoveKind::Castling) {
            const auto& castle = static_cast<const ktCastlingMove&>(*m);
            r.moveSquares.push_back(castle.secondFrom);
            r.moveSquares.push_back(castle.secondTo);
        }
        // Read after the move is played, so this is the opponent of the side that moved.
        const bool whiteToMove = replay.whiteToMove();
        if (replay.board().isChecked(whiteToMove)) r.checkedKing = kingSquare(r.squares, whiteToMove);
        // Pushed together with the record: _captured[i] belongs to ply i + 1.
        _captured.push_back(m->capturedType);
        _records.push_back(std::move(r));
    }
}

std::string PlyHistory::numberedText() const {
    std::string out;
    for (int ply = 1; ply <= plies(); ++ply) {
        if (!out.empty()) out += ' ';
        if (ply % 2 == 1) out += std::to_string((ply + 1) / 2) + ". ";
        out += at(ply).san;
    }
    return out;
}

Material PlyHistory::materialAt(int ply) const {
    Material m;
    // Keeps at() and the loop below within the records.
    ply = std::clamp(ply, 0, plies());
    for (int i = 0; i < ply; ++i) {
        const int taken = _captured[static_cast<std::size_t>(i)];
        if (taken > 0) m.takenByBlack.push_back(taken);
        if (taken < 0) m.takenByWhite.push_back(taken);
    }
    const auto strongestFirst = [](int a, int b) {
        // Equal values fall back on the code, so pieces 3 and 4, both worth 3, stay in separate
        // groups.
        return pieceValue(a) != pieceValue(b) ? pieceValue(a) > pieceValue(b) : std::abs(a) > std::abs(b);
    };
    std::sort(m.takenByWhite.begin(), m.takenByWhite.end(), strongestFirst);
    std::sort(m.takenByBlack.begin(), m.takenByBlack.end(), strongestFirst);
    // From the board itself, so that a promoted pawn counts as the piece it became.
    for (std::int8_t code : at(ply).squares) m.whiteLead += code > 0 ? pieceValue(code) : -pieceValue(code);
    return m;
}
