#pragma once
// Small helpers for the rules tests: positions from FEN placement text, coordinate moves, move texts.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "rules/SquareNames.h"
#include "rules/ktBoard.h"

namespace rules_test {

// Squares from the placement field of a FEN ("8/8/8/8/8/8/8/8").
inline std::vector<std::int8_t> placement(const std::string& text) {
    std::vector<std::int8_t> squares;
    const std::string letters = "kqbnrp0PRNBQK";
    for (char c : text) {
        if (c == '/') continue;
        if (c >= '1' && c <= '8') {
            squares.insert(squares.end(), c - '0', 0);
        } else {
            squares.push_back(static_cast<std::int8_t>(letters.find(c)) - 6);
        }
    }
    return squares;
}

inline std::unique_ptr<ktBoard> boardFrom(const std::string& text, bool whiteToMove) {
    const auto squares = placement(text);
    auto board = std::make_unique<ktBoard>(&squares, true, false, false, nullptr);
    board->UpdateMoveTurn(whiteToMove);
    return board;
}

inline int square(const std::string& name) {
    return 8 * ('8' - name[1]) + (name[0] - 'a');
}

inline std::string text(const ktSimpleMove& m) {
    auto name = [](std::uint8_t s) { return s < 64 ? rules::kSharedSquareNames[s] : std::string("--"); };
    std::string t = name(m.from) + name(m.to);
    const char* letters = "  rnbq";
    if (m.promotionTo != 0) t += letters[m.promotionTo < 0 ? -m.promotionTo : m.promotionTo];
    return t;
}

inline std::string texts(const ktMoveList& list) {
    std::string out;
    for (const auto& m : list) out += (out.empty() ? "" : " ") + text(*m);
    return out;
}

// Plays space-separated coordinate moves, each one of the strict legal moves; returns false when one is not.
inline bool play(ktBoard& board, const std::string& movesText) {
    std::istringstream in(movesText);
    std::string word;
    while (in >> word) {
        ktMovePtr found;
        for (const auto& m : board.findStrictLegalMoves(board.whiteTurnToMove())) {
            if (text(*m) == word || (m->promotionTo == 0 && text(*m) + "q" == word)) {
                found = m;
                break;
            }
        }
        if (!found) return false;
        board.move(found);
    }
    return true;
}

}  // namespace rules_test
