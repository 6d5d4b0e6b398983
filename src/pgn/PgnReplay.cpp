/*
 * Holds the board a game is played through on and turns coordinate texts into legal moves.
 * Replay::start must succeed before anything else is called, since it creates the board. Callers
 * then pick a move from the legal ones and hand it to Replay::play, which moves the board and
 * keeps both counters in step.
 */
#include "pgn/PgnReplay.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "rules/RulesFen.h"
#include "rules/ktNotation.h"

namespace pgn {
namespace {

// Needs two characters from at on; findWrittenMove checks the length first.
int squareIndex(const std::string& text, std::size_t at) {
    const char f = text[at];
    const char r = text[at + 1];
    if (f < 'a' || f > 'h' || r < '1' || r > '8') return -1;
    return 8 * ('8' - r) + (f - 'a');
}

}  // namespace

std::unique_ptr<ktBoard> startBoard(const std::string& fen, std::string& error) {
    FenReading read = readFen(fen, false);
    if (!read.board)
        error = (read.problem.malformed ? "not FEN text: " : "not a position a game reaches: ") +
                read.problem.reason;
    return std::move(read.board);
}

bool Replay::start(const std::string& fen, std::string& error) {
    _plies = 0;
    if (fen.empty()) {
        _board = std::make_unique<ktBoard>();
        _fullmove = 1;
    } else {
        _board = startBoard(fen, error);
        if (!_board) return false;
        // Integer division drops the half move: after 5 plies, 5 / 2 + 1 = 3, with Black to make
        // move 3.
        _fullmove = static_cast<int>((_board->_pliesBeforeHistory + _board->moves.size()) / 2 + 1);
    }
    _board->promotionToAny = true;
    return true;
}

ktMoveList legalMovesOf(ktBoard& board) {
    ktMoveList moves = board.findStrictLegalMoves(board.whiteTurnToMove());
    std::erase_if(moves, [&board](const ktMovePtr& m) {
        return m->to < board.squares.size() && std::abs(board.squares[m->to]) == rules::kKing;
    });
    return moves;
}

std::string Replay::play(const ktMovePtr& legalMove) {
    ktBoard& b = *_board;
    const bool white = b.whiteTurnToMove();
    // The text is made from the position before the move and the check sign from the one after it,
    // so these steps cannot be swapped.
    std::string san = ktNotation::algebraic(b, *legalMove);
    b.move(legalMove);
    san += ktNotation::checkSign(b);
    if (!white) ++_fullmove;
    ++_plies;
    return san;
}

ktMovePtr findWrittenMove(ktBoard& board, const std::string& text, int ply, std::string& error) {
    const std::string where = "move '" + text + "' at ply " + std::to_string(ply);
    const int from = text.size() == 4 || text.size() == 5 ? squareIndex(text, 0) : -1;
    const int to = from >= 0 ? squareIndex(text, 2) : -1;
    int kind = 0;  // the promotion piece a fifth letter names; -1 for a letter that names none
    if (text.size() == 5) {
        const std::string letters = "rnbq";  // piece codes 2 to 5
        const auto at = letters.find(text[4]);
        // "n" is found at 1 and gives code 3.
        kind = at == std::string::npos ? -1 : static_cast<int>(at) + 2;
    }
    if (from < 0 || to < 0 || kind < 0) {
        error = "malformed " + where + " (expected coordinates such as e2e4 or e7e8q)";
        return nullptr;
    }
    for (const auto& m : legalMovesOf(board)) {
        if (m->from != from || m->to != to) continue;
        // "e7e8" matches the queen, code 5, while "e2e4q" matches nothing because a piece is named
        // without a promotion.
        if (m->canBePromoted ? std::abs(m->promotionTo) == (kind ? kind : 5) : kind == 0) return m;
    }
    error = "illegal " + where + ": not a legal move for " + (board.whiteTurnToMove() ? "White" : "Black");
    return nullptr;
}

ktMovePtr findCoordinateMove(Replay& replay, const std::string& text, std::string& error) {
    return findWrittenMove(replay.board(), text, replay.plies() + 1, error);
}

}  // namespace pgn
