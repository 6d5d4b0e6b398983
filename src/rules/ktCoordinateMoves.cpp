#include "rules/ktCoordinateMoves.h"

#include <algorithm>
#include <cstdlib>

#include "rules/SquareNames.h"

namespace rules {
namespace {

int squareIndex(const std::string& text, std::size_t at) {
    const char f = text[at];
    const char r = text[at + 1];
    if (f < 'a' || f > 'h' || r < '1' || r > '8') return -1;
    return 8 * ('8' - r) + (f - 'a');
}

// The piece kind a promotion letter names, 0 for none.
int promotionKind(char letter) {
    switch (letter) {
        case 'r':
            return 2;
        case 'n':
            return 3;
        case 'b':
            return 4;
        case 'q':
            return 5;
        default:
            return 0;
    }
}

}  // namespace

std::string coordinateText(const ktSimpleMove& move) {
    auto name = [](std::uint8_t s) { return s < 64 ? kSharedSquareNames[s] : std::string("--"); };
    static const char letters[] = {0, 0, 'r', 'n', 'b', 'q'};
    std::string text = name(move.from) + name(move.to);
    const int kind = std::abs(move.promotionTo);
    if (kind >= 2 && kind <= 5) text += letters[kind];
    return text;
}

bool playCoordinateMoves(ktBoard& board, const std::vector<std::string>& texts, std::string& error) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string& text = texts[i];
        const std::string where = "move '" + text + "' at ply " + std::to_string(i + 1);
        const int from = text.size() == 4 || text.size() == 5 ? squareIndex(text, 0) : -1;
        const int to = from >= 0 ? squareIndex(text, 2) : -1;
        const int kind = text.size() == 5 ? promotionKind(text[4]) : 0;
        if (from < 0 || to < 0 || (text.size() == 5 && kind == 0)) {
            error = "malformed " + where + " (expected coordinates such as e2e4 or e7e8q)";
            return false;
        }
        const ktMoveList legal = board.findStrictLegalMoves(board.whiteTurnToMove());
        const bool choices = std::any_of(legal.begin(), legal.end(), [&](const ktMovePtr& m) {
            return m->from == from && m->to == to && m->canBePromoted;
        });
        const std::int8_t piece = board.squares[from];
        const bool promotes = std::abs(piece) == 1 && (piece > 0 ? to < 8 : to >= 56);
        if (kind != 0 && !promotes) {
            error = "illegal " + where + ": only a pawn reaching the last rank takes a promotion letter";
            return false;
        }
        if (choices && kind == 0) {
            error = "illegal " + where + ": a promotion needs a letter (n, b, r or q)";
            return false;
        }
        ktMovePtr match;
        for (const auto& m : legal) {
            if (m->from != from || m->to != to) continue;
            if (choices && std::abs(m->promotionTo) != kind) continue;
            match = m;
            break;
        }
        if (!match) {
            error = "illegal " + where + ": not a legal move for " +
                    (board.whiteTurnToMove() ? std::string("White") : std::string("Black"));
            return false;
        }
        board.move(match);
    }
    return true;
}

}  // namespace rules
