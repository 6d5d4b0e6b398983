/*
 * Holds plain compile-time numbers and no state, so all of it can be read without an object. The
 * scalar values share a scale on which a pawn is 1000, and the tables give small adjustments per
 * square. Each table has eight entries to a row in square-index order, so its first row is rank 8
 * and its last is rank 1. Table entries are 8-bit and must stay within -128 to 127. There is no
 * table for the king.
 */
#pragma once
// Evaluation constants and the positional tables shared by the move tables, the evaluation and the searcher.
#include <array>
#include <cstdint>

class ktValueModifiers {
  public:
    // The ratios decide which exchanges look good: two rooks (10000) outweigh a queen (9000), and
    // a bishop is worth 150 more than a knight.
    static constexpr std::int32_t Value_Pawn = 1000;
    static constexpr std::int32_t Value_Rook = 5000;
    static constexpr std::int32_t Value_Knight = 3000;
    static constexpr std::int32_t Value_Bishop = 3150;
    static constexpr std::int32_t Value_Queen = 9000;
    // Larger than all other material a side can have: nine queens with the original rooks, knights
    // and bishops come to 103300.
    static constexpr std::int32_t Value_King = 500000;
    static constexpr std::int16_t Value_CastlingShortRights = 22;
    static constexpr std::int16_t Value_CastlingLongRights = 15;
    static constexpr std::int8_t Value_Castle = 85;
    static constexpr std::int32_t Value_BishopPairBonus = 200;
    static constexpr std::int32_t Value_RookPairBonus = 200;
    // The highest value the 8-bit type holds; a larger weight needs a wider type.
    static constexpr std::int8_t AlphaBeta_Weight_Capture = 127;
    static constexpr std::int8_t AlphaBeta_Weight_LongCastle = 30;
    static constexpr std::int8_t AlphaBeta_Weight_ShortCastle = 30;
    static constexpr std::int8_t AlphaBeta_Weight_Check = 50;
    static constexpr std::int8_t AlphaBeta_Strong_Delineation = 20;
    static constexpr std::int32_t _ConnectedRooks = 30;
    static constexpr std::int32_t _RookOnOpenFile = 60;
    static constexpr std::int32_t _RookOnSemiOpenFile = 30;
    static constexpr std::int32_t _KnightOutpost = 50;
    static constexpr std::int32_t _BishopPawn = 20;
    // Negative, so adding it lowers a score, unlike the bonuses around it.
    static constexpr std::int32_t _MultiplePawnFile = -25;
    static constexpr std::int32_t _PawnChain = 30;
    static constexpr std::int32_t _RookOppositeQueen = 50;

    using Table = std::array<std::int8_t, 64>;

    // Indexed by square index for both colours alike (nothing is mirrored for Black).
    static constexpr Table Positions_Bishop = {
        -20, 0,  0,  0,   0,  0,   0,  -20,  //
        0,   22, 5,  5,   5,  5,   22, 0,    //
        10,  0,  12, 15,  15, 12,  5,  10,   //
        5,   10, 12, 25,  25, 12,  10, 5,    //
        5,   10, 12, 25,  25, 12,  10, 5,    //
        10,  5,  12, 12,  15, 12,  5,  10,   //
        0,   22, 5,  5,   5,  5,   22, 0,    //
        -20, 0,  0,  -10, 0,  -10, 0,  -20,
    };
    // The end rows differ on the c and f files: c8 (2) gives 15 and c1 (58) gives 7, for a rook of
    // either colour.
    static constexpr Table Positions_Rook = {
        0, 5, 15, 18, 18, 15, 5, 0,  //
        0, 0, 0,  0,  0,  0,  0, 0,  //
        0, 0, 0,  0,  0,  0,  0, 0,  //
        0, 0, 0,  0,  0,  0,  0, 0,  //
        0, 0, 0,  0,  0,  0,  0, 0,  //
        0, 0, 0,  0,  0,  0,  0, 0,  //
        0, 0, 0,  0,  0,  0,  0, 0,  //
        0, 5, 7,  18, 18, 7,  5, 0,
    };
    // Symmetric both ways, so the missing mirroring makes no difference here. The peak of 40 is on
    // d5, e5, d4 and e4; the starting squares cost 5.
    static constexpr Table Positions_Knight = {
        0, -5, 0,  0,  0,  0,  -5, 0,  //
        0, 0,  0,  5,  5,  0,  0,  0,  //
        3, 5,  25, 25, 25, 25, 5,  3,  //
        0, 15, 25, 40, 40, 25, 15, 0,  //
        0, 15, 25, 40, 40, 25, 15, 0,  //
        3, 5,  25, 25, 25, 25, 5,  3,  //
        0, 0,  0,  5,  5,  0,  0,  0,  //
        0, -5, 0,  0,  0,  0,  -5, 0,
    };
    // Favours the centre, with 22 on e4 (36) and 23 on e5 (28), and takes 10 from a and h pawns on
    // ranks 4 and 5.
    static constexpr Table Positions_Pawn = {
        0,   0, 0,  0,  0,  0,  0, 0,    //
        0,   0, 0,  0,  0,  0,  0, 0,    //
        3,   3, 5,  5,  5,  5,  3, 3,    //
        -10, 3, 12, 15, 23, 12, 5, -10,  //
        -10, 0, 15, 15, 22, 12, 7, -10,  //
        5,   5, 15, 15, 15, 15, 5, 5,    //
        0,   0, 0,  0,  0,  0,  0, 0,    //
        0,   0, 0,  0,  0,  0,  0, 0,
    };
    // Not symmetric in either direction: a5 (24) gives 12 and h5 (31) gives 15, so flipping the
    // index would change scores.
    static constexpr Table Positions_Queen = {
        0,  0, 0,  0,  1, 0, 0, 0,   //
        0,  2, 15, 0,  6, 0, 0, 0,   //
        3,  5, 0,  5,  5, 5, 3, 3,   //
        12, 0, 0,  0,  0, 0, 0, 15,  //
        0,  0, 0,  0,  0, 0, 0, 0,   //
        5,  5, 15, 15, 5, 5, 0, 0,   //
        0,  0, 12, 12, 5, 0, 0, 0,   //
        0,  0, 0,  0,  1, 0, 0, 0,
    };
};
