// The one attack question every legality test asks: does a side attack a square?
#include "rules/ktBoard.h"

using rules::kBishop;
using rules::kEmpty;
using rules::kKing;
using rules::kKnight;
using rules::kPawn;
using rules::kQueen;
using rules::kRook;
using rules::PieceCode;

namespace {

// An offset in rows and files; a positive rank step goes down the board, towards rank 1.
struct Step {
    int rank;
    int file;
};
constexpr Step kKnightSteps[] = {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2}, {1, -2}, {1, 2}, {2, -1}, {2, 1}};
constexpr Step kKingSteps[] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
constexpr Step kStraight[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
constexpr Step kDiagonal[] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

// Row and file are tested apart, so a step off the h file cannot wrap onto the next row as a flat
// index would.
constexpr bool onBoard(int rank, int file) noexcept {
    return rank >= 0 && rank < rules::kBoardWidth && file >= 0 && file < rules::kBoardWidth;
}

}  // namespace

// Rows run from rank 8 (row 0) down to rank 1, so a white pawn attacks the row above its own.
bool ktBoard::isSquareAttacked(std::uint8_t square, bool byWhite, std::uint8_t vacated) const noexcept {
    // A marker such as illegalCellIndex, returned when a king is absent, counts as not attacked.
    // The geometry below is fixed at 8x8.
    if (square >= rules::kSquareCount || squares.size() < rules::kSquareCount) return false;
    const int rank = square / rules::kBoardWidth;
    const int file = square % rules::kBoardWidth;
    auto at = [this, vacated](int r, int f) -> PieceCode {
        const int s = r * rules::kBoardWidth + f;
        return s == vacated ? kEmpty : squares[static_cast<std::size_t>(s)];
    };
    auto attacker = [byWhite](PieceCode kind) { return rules::pieceOf(kind, byWhite); };

    // The search looks back from the target: for e4, row 4, a white attacker must stand in row 5,
    // on d3 or f3.
    const int pawnRow = byWhite ? rank + 1 : rank - 1;
    for (int df : {-1, 1})
        if (onBoard(pawnRow, file + df) && at(pawnRow, file + df) == attacker(kPawn)) return true;
    for (const Step& s : kKnightSteps)
        if (onBoard(rank + s.rank, file + s.file) && at(rank + s.rank, file + s.file) == attacker(kKnight))
            return true;
    for (const Step& s : kKingSteps)
        if (onBoard(rank + s.rank, file + s.file) && at(rank + s.rank, file + s.file) == attacker(kKing))
            return true;
    // A ray ends at the first piece it meets, which either attacks along this line or shields
    // everything behind it. Queens are matched in both calls.
    auto rayHits = [&](const Step(&dirs)[4], PieceCode slider) {
        for (const Step& d : dirs) {
            for (int r = rank + d.rank, f = file + d.file; onBoard(r, f); r += d.rank, f += d.file) {
                const PieceCode p = at(r, f);
                if (p == kEmpty) continue;
                if (p == attacker(slider) || p == attacker(kQueen)) return true;
                break;
            }
        }
        return false;
    };
    return rayHits(kStraight, kRook) || rayHits(kDiagonal, kBishop);
}

// Returns the lowest matching index, or illegalCellIndex when that side has no king.
std::uint8_t ktBoard::_kingSquare(bool white) const noexcept {
    const PieceCode king = rules::pieceOf(kKing, white);
    for (std::size_t i = 0; i < squares.size(); ++i)
        if (squares[i] == king) return static_cast<std::uint8_t>(i);
    return illegalCellIndex;
}

// The capture empties two squares of the king's rank or a diagonal at once, which no pin test sees: it is
// tried on the squares and undone.
bool ktBoard::_enPassantLeavesKingSafe(const Candidate& c) {
    const PieceCode pawn = squares[c.from];
    const PieceCode taken = squares[c.second];
    const std::uint8_t king = _kingSquare(rules::isWhite(pawn));
    // Without a king there is nothing to expose.
    if (king == illegalCellIndex) return true;
    // With a white king on a5, pawns on b5 and c5 and a black rook on h5, capturing to c6 clears
    // both pawns from the row and opens it to the rook. The attack test reads squares directly, so
    // it must run between these writes and the restore.
    squares[c.to] = pawn;
    squares[c.from] = kEmpty;
    squares[c.second] = kEmpty;
    const bool safe = !isSquareAttacked(king, !rules::isWhite(pawn));
    squares[c.second] = taken;
    squares[c.from] = pawn;
    // An en passant target is empty beforehand, so its old content needs no saving.
    squares[c.to] = kEmpty;
    return safe;
}
