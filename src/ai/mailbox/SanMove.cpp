/*
 * Turns a written move into one of the engine's legal moves. The text is stripped of check and
 * annotation marks, then read either as castling or as promotion suffix, piece letter and target
 * square, in that order, with file and row hints in between. Those parts filter the legal list,
 * and a move is returned only if exactly one passes, so the result carries the engine's own flags.
 */
#include "ai/mailbox/SanMove.h"

#include <string>

namespace mailbox {

namespace {
// Case matters: 'B' is a bishop, while 'b' gives -1 and stays a file, so "bxc4" is read as a pawn
// move.
int pieceOfLetter(char c) {
    switch (c) {
        case 'N':
            return KNIGHT;
        case 'B':
            return BISHOP;
        case 'R':
            return ROOK;
        case 'Q':
            return QUEEN;
        case 'K':
            return KING;
        default:
            return -1;
    }
}
}  // namespace

Move ParseSAN(ChessEngine& engine, std::string_view san) {
    std::string text;
    for (const char c : san)
        if (c != '+' && c != '#' && c != '!' && c != '?') text += c;
    if (text.empty()) return Move::Empty;

    const auto legal = engine.LegalMoves();
    if (text == "O-O" || text == "0-0" || text == "O-O-O" || text == "0-0-0") {
        const bool isLong = text.size() == 5;
        const int from = engine.side == LIGHT ? E1 : E8;
        const int to = from + (isLong ? -2 : 2);
        for (const Move& m : legal)
            if ((m.bits & MOVE_CASTLE) && m.from == from && m.to == to) return m;
        return Move::Empty;
    }

    int promote = 0;
    // The suffix is cut off so that the target square is again the last two characters.
    if (const auto eq = text.find('='); eq != std::string::npos) {
        if (eq + 1 >= text.size()) return Move::Empty;
        promote = pieceOfLetter(text[eq + 1]);
        if (promote < KNIGHT || promote > QUEEN) return Move::Empty;
        text.resize(eq);
    }
    int type = PAWN;
    std::size_t pos = 0;
    if (pieceOfLetter(text[0]) >= 0) {
        type = pieceOfLetter(text[0]);
        pos = 1;
    }
    // The target square is the last two characters; what lies between is disambiguation and "x".
    if (text.size() < pos + 2) return Move::Empty;
    const char tf = text[text.size() - 2];
    const char tr = text[text.size() - 1];
    if (tf < 'a' || tf > 'h' || tr < '1' || tr > '8') return Move::Empty;
    // Row 0 is the eighth rank: "e4" gives 4 + 8 * 4 = 36.
    const int to = (tf - 'a') + 8 * (8 - (tr - '0'));
    int fromFile = -1, fromRow = -1;
    for (std::size_t i = pos; i + 2 < text.size(); ++i) {
        const char c = text[i];
        if (c >= 'a' && c <= 'h') {
            fromFile = c - 'a';
        } else if (c >= '1' && c <= '8') {
            fromRow = 8 - (c - '0');
        } else if (c != 'x') {
            return Move::Empty;
        }
    }

    Move found = Move::Empty;
    int count = 0;
    for (const Move& m : legal) {
        if (m.to != to || engine.piece[m.from] != type || (m.bits & MOVE_CASTLE)) continue;
        if (fromFile >= 0 && m.from % 8 != fromFile) continue;
        if (fromRow >= 0 && m.from / 8 != fromRow) continue;
        // Without "=" promote stays 0, so a bare "e8" does not match a promotion.
        if (m.promote != promote) continue;
        found = m;
        ++count;
    }
    return count == 1 ? found : Move::Empty;
}

}  // namespace mailbox
