#include "pgn/PgnReplay.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "rules/RulesFen.h"
#include "rules/ktNotation.h"

namespace pgn {
namespace {

// A counter field of a FEN text, or fallback when it is absent or not a plain number.
int counterField(const std::vector<std::string>& fields, std::size_t at, int fallback) {
    if (fields.size() <= at || fields[at].empty() || fields[at].size() > 6) return fallback;
    int value = 0;
    for (char c : fields[at]) {
        if (c < '0' || c > '9') return fallback;
        value = value * 10 + (c - '0');
    }
    return value;
}

int squareIndex(const std::string& text, std::size_t at) {
    const char f = text[at];
    const char r = text[at + 1];
    if (f < 'a' || f > 'h' || r < '1' || r > '8') return -1;
    return 8 * ('8' - r) + (f - 'a');
}

}  // namespace

bool Replay::start(const std::string& fen, std::string& error) {
    _plies = 0;
    if (fen.empty()) {
        _board = std::make_unique<ktBoard>();
        _halfmove = 0;
        _fullmove = 1;
    } else {
        _board = rulesBoardFromFEN(fen);
        if (!_board) {
            error = "'" + fen + "' is not a position this board can hold";
            return false;
        }
        std::istringstream in(fen);
        std::vector<std::string> fields;
        for (std::string f; in >> f;) fields.push_back(f);
        _halfmove = counterField(fields, 4, 0);
        _fullmove = std::max(1, counterField(fields, 5, 1));
    }
    _board->promotionToAny = true;
    return true;
}

std::string Replay::play(const ktMovePtr& legalMove) {
    ktBoard& b = *_board;
    const bool white = b.whiteTurnToMove();
    const bool resets = std::abs(b.squares[legalMove->from]) == 1 || b.squares[legalMove->to] != 0 ||
                        legalMove->kind() == ktMoveKind::EnPassant;
    std::string san = ktNotation::algebraic(b, *legalMove);
    b.move(legalMove);
    const bool opponent = b.whiteTurnToMove();
    if (b.isChecked(opponent)) san += b.findStrictLegalMoves(opponent).empty() ? '#' : '+';
    _halfmove = resets ? 0 : _halfmove + 1;
    if (!white) ++_fullmove;
    ++_plies;
    return san;
}

std::string Replay::fen() const {
    // The first four fields come from the board; its counters assume a game played from the start.
    std::string text = _board->boardToFEN();
    std::size_t cut = text.size();
    for (int spaces = 0; spaces < 2 && cut > 0;) {
        if (text[--cut] == ' ') ++spaces;
    }
    return text.substr(0, cut) + ' ' + std::to_string(_halfmove) + ' ' + std::to_string(_fullmove);
}

ktMovePtr findCoordinateMove(Replay& replay, const std::string& text, std::string& error) {
    const int from = text.size() == 4 || text.size() == 5 ? squareIndex(text, 0) : -1;
    const int to = from >= 0 ? squareIndex(text, 2) : -1;
    int kind = 0;  // the promotion piece a fifth letter names; -1 for a letter that names none
    if (text.size() == 5) {
        const std::string letters = "rnbq";  // piece codes 2 to 5
        const auto at = letters.find(text[4]);
        kind = at == std::string::npos ? -1 : static_cast<int>(at) + 2;
    }
    if (from < 0 || to < 0 || kind < 0) {
        error = "malformed move '" + text + "' (expected coordinates such as e2e4 or e7e8q)";
        return nullptr;
    }
    for (const auto& m : replay.legalMoves()) {
        if (m->from != from || m->to != to) continue;
        if (m->canBePromoted ? std::abs(m->promotionTo) == (kind ? kind : 5) : kind == 0) return m;
    }
    error = "illegal move '" + text + "' for " + (replay.whiteToMove() ? "White" : "Black");
    return nullptr;
}

}  // namespace pgn
