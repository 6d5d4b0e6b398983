// Static evaluation for the side to move: material, piece squares, pawn structure, rooks, king safety.
#include <algorithm>
#include <bit>
#include <cstdlib>

#include "ai/mailbox/ChessEngine.h"

namespace mailbox {

namespace {
// Builds the table that mirrors a square from top to bottom: 56 is binary 111000, so the XOR
// inverts the three row bits and keeps the column. E1 (60) becomes E8 (4), and applying it twice
// gives the square back.
constexpr std::array<int, 64> makeFlip() {
    std::array<int, 64> f{};
    for (int s = 0; s < 64; ++s) f[s] = s ^ 56;
    return f;
}
}  // namespace

// Indexed by PAWN to KING. The king counts 0, so pieceMat measures only knights, bishops, rooks
// and queens; a full starting set is 600 + 600 + 1000 + 900 = 3100, the divisor used in the king
// terms.
const std::array<int, 6> ChessEngine::pieceValue = {100, 300, 300, 500, 900, 0};
const std::array<int, 64> ChessEngine::flip = makeFlip();
// clang-format off
const std::array<int, 64> ChessEngine::pawnPcSq = {
      0,   0,   0,   0,   0,   0,   0,   0,
      5,  10,  15,  20,  20,  15,  10,   5,
      4,   8,  12,  16,  16,  12,   8,   4,
      3,   6,   9,  12,  12,   9,   6,   3,
      2,   4,   6,   8,   8,   6,   4,   2,
      1,   2,   3, -10, -10,   3,   2,   1,
      0,   0,   0, -40, -40,   0,   0,   0,
      0,   0,   0,   0,   0,   0,   0,   0};
// The piece-square tables are written from White's side with A8 first; Black reads them through
// flip. The two -30 entries are B1 and G1, the knights' home squares, so developing a knight gains
// points.
const std::array<int, 64> ChessEngine::knightPcSq = {
    -10, -10, -10, -10, -10, -10, -10, -10,
    -10,   0,   0,   0,   0,   0,   0, -10,
    -10,   0,   5,   5,   5,   5,   0, -10,
    -10,   0,   5,  10,  10,   5,   0, -10,
    -10,   0,   5,  10,  10,   5,   0, -10,
    -10,   0,   5,   5,   5,   5,   0, -10,
    -10,   0,   0,   0,   0,   0,   0, -10,
    -10, -30, -10, -10, -10, -10, -30, -10};
const std::array<int, 64> ChessEngine::bishopPcSq = {
    -10, -10, -10, -10, -10, -10, -10, -10,
    -10,   0,   0,   0,   0,   0,   0, -10,
    -10,   0,   5,   5,   5,   5,   0, -10,
    -10,   0,   5,  10,  10,   5,   0, -10,
    -10,   0,   5,  10,  10,   5,   0, -10,
    -10,   0,   5,   5,   5,   5,   0, -10,
    -10,   0,   0,   0,   0,   0,   0, -10,
    -10, -10, -20, -10, -10, -20, -10, -10};
// Used while the opponent still has more than 1200 in pieces: it rewards C1 and G1 and punishes
// leaving the back rows.
const std::array<int, 64> ChessEngine::kingPcSq = {
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -20, -20, -20, -20, -20, -20, -20, -20,
      0,  20,  40, -20,   0, -20,  40,  20};
// The opposite preference for endgames: the king gains by walking to the centre.
const std::array<int, 64> ChessEngine::kingEndgamePcSq = {
      0,  10,  20,  30,  30,  20,  10,   0,
     10,  20,  30,  40,  40,  30,  20,  10,
     20,  30,  40,  50,  50,  40,  30,  20,
     30,  40,  50,  60,  60,  50,  40,  30,
     30,  40,  50,  60,  60,  50,  40,  30,
     20,  30,  40,  50,  50,  40,  30,  20,
     10,  20,  30,  40,  40,  30,  20,  10,
      0,  10,  20,  30,  30,  20,  10,   0};
// clang-format on

int ChessEngine::Evaluate() noexcept {
    // pawnRank from the pawn bitboards: per file the highest-index White pawn (its row is the largest) and
    // the lowest-index Black pawn; a file without one keeps the sentinel 0 or 7.
    const std::uint64_t whitePawns = _pieces[LIGHT][PAWN];
    const std::uint64_t blackPawns = _pieces[DARK][PAWN];
    // Files are numbered 1 to 8; the border files 0 and 9 always look pawnless, so the pawn terms
    // can read f - 1 and f + 1 without an edge check.
    pawnRank[LIGHT][0] = pawnRank[LIGHT][9] = 0;
    pawnRank[DARK][0] = pawnRank[DARK][9] = 7;
    for (int f = 1; f <= 8; ++f) {
        const std::uint64_t file = 0x0101010101010101ULL << (f - 1);
        const std::uint64_t w = whitePawns & file;
        const std::uint64_t b = blackPawns & file;
        // The test for zero matters because countl_zero(0) is 64. With White pawns on E4 (36) and
        // E2 (52) the highest bit is 52, giving row 6.
        pawnRank[LIGHT][f] = w ? (63 - std::countl_zero(w)) / 8 : 0;
        pawnRank[DARK][f] = b ? std::countr_zero(b) / 8 : 7;
    }
    for (int c = LIGHT; c <= DARK; ++c) {
        pawnMat[c] = pieceValue[PAWN] * _count[c][PAWN];
        pieceMat[c] = 0;
        for (int t = KNIGHT; t <= KING; ++t) pieceMat[c] += pieceValue[t] * _count[c][t];
    }

    int score[2] = {pieceMat[LIGHT] + pawnMat[LIGHT], pieceMat[DARK] + pawnMat[DARK]};

    // The top 12 bits of the mixed pawn sets select the slot, so the index runs from 0 to 4095.
    const std::uint64_t mix = whitePawns * 0x9e3779b97f4a7c15ULL ^ blackPawns * 0xc2b2ae3d27d4eb4fULL;
    PawnEntry& entry = _pawnTable[mix >> (64 - PAWN_TABLE_BITS)];
    // Different structures can share a slot, so both full pawn sets are compared; on a mismatch
    // the slot is recomputed and overwritten. The pawn functions read pawnRank, which must already
    // be filled above. Caching their sums is valid because pawnRank itself follows from these two
    // sets alone; a pawn term that looked at other pieces would break this.
    if (!entry.valid || entry.white != whitePawns || entry.black != blackPawns) {
        entry = PawnEntry{whitePawns, blackPawns, 0, 0, true};
        for (std::uint64_t b = whitePawns; b; b &= b - 1) entry.light += EvalLightPawn(std::countr_zero(b));
        for (std::uint64_t b = blackPawns; b; b &= b - 1) entry.dark += EvalDarkPawn(std::countr_zero(b));
    }
    score[LIGHT] += entry.light;
    score[DARK] += entry.dark;
    for (std::uint64_t b = _pieces[LIGHT][KNIGHT]; b; b &= b - 1)
        score[LIGHT] += knightPcSq[std::countr_zero(b)];
    for (std::uint64_t b = _pieces[DARK][KNIGHT]; b; b &= b - 1)
        score[DARK] += knightPcSq[flip[std::countr_zero(b)]];
    for (std::uint64_t b = _pieces[LIGHT][BISHOP]; b; b &= b - 1)
        score[LIGHT] += bishopPcSq[std::countr_zero(b)];
    for (std::uint64_t b = _pieces[DARK][BISHOP]; b; b &= b - 1)
        score[DARK] += bishopPcSq[flip[std::countr_zero(b)]];
    for (std::uint64_t b = _pieces[LIGHT][ROOK]; b; b &= b - 1) {
        const int s = std::countr_zero(b);
        const int f = s % 8 + 1;
        // Rank 0 means no White pawn on the file: 15 points if Black has none there either,
        // otherwise 10.
        if (pawnRank[LIGHT][f] == 0)
            score[LIGHT] += pawnRank[DARK][f] == 7 ? ROOK_OPEN_FILE_BONUS : ROOK_SEMI_OPEN_FILE_BONUS;
        // Row 1 is White's seventh rank; for Black it is row 6.
        if (s / 8 == 1) score[LIGHT] += ROOK_ON_SEVENTH_BONUS;
    }
    for (std::uint64_t b = _pieces[DARK][ROOK]; b; b &= b - 1) {
        const int s = std::countr_zero(b);
        const int f = s % 8 + 1;
        if (pawnRank[DARK][f] == 7)
            score[DARK] += pawnRank[LIGHT][f] == 0 ? ROOK_OPEN_FILE_BONUS : ROOK_SEMI_OPEN_FILE_BONUS;
        if (s / 8 == 6) score[DARK] += ROOK_ON_SEVENTH_BONUS;
    }
    for (std::uint64_t b = _pieces[LIGHT][KING]; b; b &= b - 1) {
        const int s = std::countr_zero(b);
        // The opponent's pieces, without pawns, choose the king table: queen and bishop (1200)
        // still count as an endgame, queen and rook (1400) do not.
        score[LIGHT] += pieceMat[DARK] <= 1200 ? kingEndgamePcSq[s] : EvalLightKing(s);
    }
    for (std::uint64_t b = _pieces[DARK][KING]; b; b &= b - 1) {
        const int s = std::countr_zero(b);
        score[DARK] += pieceMat[LIGHT] <= 1200 ? kingEndgamePcSq[flip[s]] : EvalDarkKing(s);
    }
    const int mopUpTerm = mopUp ? MopUp() : 0;
    // The score is relative to the side to move, as negamax needs when it negates a child's
    // result.
    return score[side] - score[xside] + mopUpTerm;
}

int ChessEngine::MopUp() const noexcept {
    const auto bare = [this](int c) { return std::popcount(_occupied[c]) == 1; };
    const bool lightBare = bare(LIGHT);
    const bool darkBare = bare(DARK);
    // Equal flags mean that both kings are bare or neither is, so there is no side to drive.
    if (lightBare == darkBare) return 0;
    const int strong = lightBare ? DARK : LIGHT;
    const int lone = std::countr_zero(_pieces[strong ^ 1][KING]);
    const int own = std::countr_zero(_pieces[strong][KING]);
    // countr_zero returns 64 for an empty set, so this catches a side without a king.
    if (lone >= 64 || own >= 64) return 0;
    const int loneRow = lone / 8, loneCol = lone % 8, ownRow = own / 8, ownCol = own % 8;
    // Distance of the lone king from the four centre squares (0 to 6), and of the two kings (2 to 14).
    const int fromCentre = std::max(3 - loneRow, loneRow - 4) + std::max(3 - loneCol, loneCol - 4);
    const int between = std::abs(loneRow - ownRow) + std::abs(loneCol - ownCol);
    // Edge distance weighs more than king proximity. A lone king on A8 with the other king on C7
    // gives 10 * 6 + 4 * (14 - 3) = 104, negated when the lone king's side is to move.
    const int term = 10 * fromCentre + 4 * (14 - between);
    return strong == side ? term : -term;
}

// White pawns advance toward smaller rows, so pawnRank[LIGHT] holds the rearmost White pawn of a
// file and pawnRank[DARK] the rearmost Black one.
int ChessEngine::EvalLightPawn(int sq) noexcept {
    const int f = sq % 8 + 1;
    const int row = sq / 8;
    int r = pawnPcSq[sq];
    // Only a pawn with a friend behind it on the file pays, so a doubled pair costs 10 once.
    if (pawnRank[LIGHT][f] > row) r -= DOUBLED_PAWN_PENALTY;
    if (pawnRank[LIGHT][f - 1] == 0 && pawnRank[LIGHT][f + 1] == 0) {
        r -= ISOLATED_PAWN_PENALTY;
    } else if (pawnRank[LIGHT][f - 1] < row && pawnRank[LIGHT][f + 1] < row) {
        r -= BACKWARDS_PAWN_PENALTY;
    }
    // No Black pawn stands on a smaller row on these three files; the sentinel 7 passes. The bonus
    // grows from 20 on row 6 to 120 on row 1.
    if (pawnRank[DARK][f - 1] >= row && pawnRank[DARK][f] >= row && pawnRank[DARK][f + 1] >= row)
        r += (7 - row) * PASSED_PAWN_BONUS;
    return r;
}

// Mirror of EvalLightPawn: Black advances toward larger rows, so the comparisons turn round, 7
// marks a pawnless file, and the passed bonus is 20 on row 1 and 120 on row 6.
int ChessEngine::EvalDarkPawn(int sq) noexcept {
    const int f = sq % 8 + 1;
    const int row = sq / 8;
    int r = pawnPcSq[flip[sq]];
    if (pawnRank[DARK][f] < row) r -= DOUBLED_PAWN_PENALTY;
    if (pawnRank[DARK][f - 1] == 7 && pawnRank[DARK][f + 1] == 7) {
        r -= ISOLATED_PAWN_PENALTY;
    } else if (pawnRank[DARK][f - 1] > row && pawnRank[DARK][f + 1] > row) {
        r -= BACKWARDS_PAWN_PENALTY;
    }
    if (pawnRank[LIGHT][f - 1] <= row && pawnRank[LIGHT][f] <= row && pawnRank[LIGHT][f + 1] <= row)
        r += row * PASSED_PAWN_BONUS;
    return r;
}

int ChessEngine::EvalLightKing(int sq) noexcept {
    int r = kingPcSq[sq];
    const int c = sq % 8;
    if (c < 3) {
        // The wing's pawn shelter counts, with the file nearest the centre at half weight.
        r += EvalLightKingPawn(1) + EvalLightKingPawn(2) + EvalLightKingPawn(3) / 2;
    } else if (c > 4) {
        r += EvalLightKingPawn(8) + EvalLightKingPawn(7) + EvalLightKingPawn(6) / 2;
    } else {
        // For a king on the D or E file, c to c + 2 in pawnRank's numbering are the file to its
        // left, its own and the one to its right; each fully open one costs 10.
        for (int i = c; i <= c + 2; ++i)
            if (pawnRank[LIGHT][i] == 0 && pawnRank[DARK][i] == 7) r -= 10;
    }
    // King safety fades with the attacker's pieces. A value of 40 against queen and rook becomes
    // 40 * 1400 / 3100 = 18; multiplying first keeps the integer division from losing it.
    return r * pieceMat[DARK] / 3100;
}

int ChessEngine::EvalDarkKing(int sq) noexcept {
    int r = kingPcSq[flip[sq]];
    const int c = sq % 8;
    if (c < 3) {
        r += EvalDarkKingPawn(1) + EvalDarkKingPawn(2) + EvalDarkKingPawn(3) / 2;
    } else if (c > 4) {
        r += EvalDarkKingPawn(8) + EvalDarkKingPawn(7) + EvalDarkKingPawn(6) / 2;
    } else {
        for (int i = c; i <= c + 2; ++i)
            if (pawnRank[LIGHT][i] == 0 && pawnRank[DARK][i] == 7) r -= 10;
    }
    return r * pieceMat[LIGHT] / 3100;
}

// Returns zero or a penalty for one file: an unmoved White pawn costs nothing, one step costs 10,
// further 20, none 25. Black's rearmost pawn then adds 15 if absent, 10 on row 5 or 5 on row 4. A
// file without pawns totals -40.
int ChessEngine::EvalLightKingPawn(int f) noexcept {
    int r = 0;
    switch (pawnRank[LIGHT][f]) {
        case 6:
            break;
        case 5:
            r -= 10;
            break;
        case 0:
            r -= 25;
            break;
        default:
            r -= 20;
            break;
    }
    switch (pawnRank[DARK][f]) {
        case 7:
            r -= 15;
            break;
        case 5:
            r -= 10;
            break;
        case 4:
            r -= 5;
            break;
        default:
            break;
    }
    return r;
}

// The same penalties with rows mirrored: home row 1, one step row 2, and 7 for no Black pawn;
// White's pawn costs 10 on row 2 and 5 on row 3.
int ChessEngine::EvalDarkKingPawn(int f) noexcept {
    int r = 0;
    switch (pawnRank[DARK][f]) {
        case 1:
            break;
        case 2:
            r -= 10;
            break;
        case 7:
            r -= 25;
            break;
        default:
            r -= 20;
            break;
    }
    switch (pawnRank[LIGHT][f]) {
        case 0:
            r -= 15;
            break;
        case 2:
            r -= 10;
            break;
        case 3:
            r -= 5;
            break;
        default:
            break;
    }
    return r;
}

}  // namespace mailbox
