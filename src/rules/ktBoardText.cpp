// FEN text, square-name lookup, replay of a notation and the diagnostic dumps.
#include <sstream>

#include "rules/SquareNames.h"
#include "rules/ktBoard.h"
#include "rules/ktNotation.h"

// Builds the six FEN fields from a copy of the board, because the search that refreshes the en
// passant square changes board state and this method is const.
std::string ktBoard::boardToFEN() const {
    auto b = duplicate();
    b->_collectLegalMoves(b->_whiteTurnToMove, false, b->_ownScratch);  // for its en passant square only

    std::string text;
    int empty = 0;
    for (std::size_t i = 0; i < b->squares.size(); ++i) {
        if (i > 0 && i % rules::kBoardWidth == 0) text += '/';
        // Black's codes are negative, so adding kKing shifts the lowest code to index 0 of
        // pieceChars.
        const char c = pieceChars[b->squares[i] + rules::kKing];
        if (c == '0') {
            ++empty;
            // A run of empty squares is written out at the end of its row, so it never carries
            // over into the next one. Four empty squares, a piece and three more empty ones give
            // 4, the piece's letter, then 3.
            if (i % rules::kBoardWidth == rules::kBoardWidth - 1) {
                text += std::to_string(empty);
                empty = 0;
            }
        } else {
            if (empty >= 1) {
                text += std::to_string(empty);
                empty = 0;
            }
            text += c;
        }
    }
    text += ' ';
    text += _whiteTurnToMove ? 'w' : 'b';
    text += ' ';

    // An unmoved rook may have been captured at home, so a move count of zero is not enough: the
    // square must still hold the rook. Index 0 is the left rook, index 1 the right one.
    auto rookOn = [&b](const std::vector<std::uint8_t>& starts, std::size_t k, std::int8_t code) {
        return starts.size() > k && b->squares[starts[k]] == code;
    };
    std::string castling;
    const bool whiteKing = b->_whiteKingMoves == 0 && !b->whiteHasCastled;
    const bool blackKing = b->_blackKingMoves == 0 && !b->blackHasCastled;
    constexpr rules::PieceCode white = rules::kRook, black = -rules::kRook;
    if (whiteKing && b->_whiteRightRookMoves == 0 && rookOn(b->_whiteRooksStart, 1, white)) castling += 'K';
    if (whiteKing && b->_whiteLeftRookMoves == 0 && rookOn(b->_whiteRooksStart, 0, white)) castling += 'Q';
    if (blackKing && b->_blackRightRookMoves == 0 && rookOn(b->_blackRooksStart, 1, black)) castling += 'k';
    if (blackKing && b->_blackLeftRookMoves == 0 && rookOn(b->_blackRooksStart, 0, black)) castling += 'q';
    text += castling.empty() ? "-" : castling;
    text += ' ';

    // The square is written after any double pawn step, whether or not an enemy pawn stands ready
    // to capture there.
    text +=
        b->_enPassantSquare == b->illegalCellIndex || b->_enPassantSquare >= rules::kSharedSquareNames.size()
            ? std::string("-")
            : rules::kSharedSquareNames[b->_enPassantSquare];
    text += ' ';

    // Every pawn move resets the clock, a promotion too (its square then holds the new piece).
    auto d = b->duplicate();
    int count = 0;
    bool reset = false;
    while (!d->moves.empty()) {
        const ktSimpleMove& last = *d->moves.back();
        const bool pawn = last.queened || (last.to < d->squares.size() &&
                                           rules::pieceType(d->squares[last.to]) == rules::kPawn);
        if (pawn || last.capturedType != rules::kEmpty) {
            reset = true;
            break;
        }
        ++count;
        d->revert();
    }
    // The starting clock counts only when the whole history was rewound without a reset. With a
    // start of 7, three quiet moves give 10; if the second of the three was a capture, the result
    // is 1.
    if (!reset) count += _halfmoveClockAtStart;
    text += std::to_string(count);
    text += ' ';
    // Two plies make one full move and the division rounds down: 0 or 1 plies played give move 1,
    // 2 plies give move 2.
    text += std::to_string((_pliesBeforeHistory + static_cast<std::int32_t>(b->moves.size())) / 2 + 1);
    return text;
}

// An unknown name gives 0, which is also the index of the first name, so callers cannot tell the
// two apart from the result.
std::uint8_t ktBoard::IndexFromCellName(const std::string& p) const {
    for (std::size_t i = 0; i < SquareNames.size(); ++i) {
        if (SquareNames[i] == p) return static_cast<std::uint8_t>(i);
    }
    return 0;
}

// Replays the notation on the current position. The board's own record is preferred to the
// notation's because it comes from the search with its kind filled in, such as the rook squares of
// a castling.
void ktBoard::LoadGame(const ktNotation& notation) {
    for (const auto& record : notation.moves) {
        const ktMoveList legal = findLegalMoves(_whiteTurnToMove, false);
        bool played = false;
        // Only the first match is played: with promotion choices several records share from and to, and
        // playing each would make extra moves out of one.
        for (const auto& m : legal) {
            if (m->from == record->from && m->to == record->to) {
                move(m);
                played = true;
                break;
            }
        }
        // A record that matches no legal move is played as it stands, and the replay goes on.
        if (!played) move(record);
    }
}

// The codes in brackets are read from the board as it is now: before the move is played the second
// one shows what stands on the destination, afterwards the piece that arrived.
std::string ktBoard::moveToString(const ktSimpleMove& m) const {
    // The start square is used as an index below, so one off the board must end here; a
    // destination off the board prints as -- with code 0.
    if (m.from >= squares.size()) return "invalid move";
    std::ostringstream out;
    if (m.kind() == ktMoveKind::Castling) out << "(castling) ";
    auto name = [this](std::uint8_t s) {
        return s < SquareNames.size() ? SquareNames[s] : std::string("--");
    };
    const int onTo = m.to < squares.size() ? squares[m.to] : 0;
    out << name(m.from) << " (" << static_cast<int>(squares[m.from]) << ") to " << name(m.to) << " (" << onTo
        << ")";
    return out.str();
}

static std::string dump(const ktBoard& b, bool neat) {
    std::ostringstream out;
    for (std::size_t i = 0; i < b.squares.size(); ++i) {
        out << static_cast<int>(b.squares[i]);
        if (neat && (i + 1) % b.boardWidth == 0) {
            out << '\n';
        } else {
            out << ' ';
        }
    }
    out << "width " << static_cast<int>(b.boardWidth) << " castlingAllowed " << b.castlingAllowed
        << " whiteHasCastled " << b.whiteHasCastled << " blackHasCastled " << b.blackHasCastled;
    return out.str();
}

std::string ktBoard::boardToString() const {
    return dump(*this, false);
}

std::string ktBoard::boardToNeatString() const {
    return dump(*this, true);
}
