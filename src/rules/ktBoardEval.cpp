// Static evaluation from White's point of view.
#include "rules/ktBoard.h"
#include "rules/ktValueModifiers.h"

// Adds White's terms and subtracts Black's, whichever side is to move. It looks no moves ahead, so
// mate and stalemate are not recognised here.
std::int32_t ktBoard::Evaluate() const {
    using V = ktValueModifiers;
    std::int32_t score = 0;
    int whiteBishops = 0, blackBishops = 0, whiteRooks = 0, blackRooks = 0;
    const std::size_t n = squares.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The tables hold 64 entries; a square beyond them reads as 0.
        auto at = [i](const V::Table& t) -> int { return i < t.size() ? t[i] : 0; };
        switch (squares[i]) {
            case rules::kPawn:
                score += V::Value_Pawn + at(V::Positions_Pawn);
                break;
            case rules::kRook:
                // The rooks are counted along the way because the pair bonus can be decided only
                // after the whole board has been read.
                score += V::Value_Rook + at(V::Positions_Rook), ++whiteRooks;
                break;
            case rules::kKnight:
                score += V::Value_Knight + at(V::Positions_Knight);
                break;
            case rules::kBishop:
                score += V::Value_Bishop + at(V::Positions_Bishop), ++whiteBishops;
                break;
            // Queens and kings have no square table here and count by material alone.
            case rules::kQueen:
                score += V::Value_Queen;
                break;
            case rules::kKing:
                score += V::Value_King;
                break;
            case -rules::kPawn:
                score -= V::Value_Pawn + at(V::Positions_Pawn);
                break;
            case -rules::kRook:
                score -= V::Value_Rook + at(V::Positions_Rook), ++blackRooks;
                break;
            case -rules::kKnight:
                score -= V::Value_Knight + at(V::Positions_Knight);
                break;
            case -rules::kBishop:
                score -= V::Value_Bishop + at(V::Positions_Bishop), ++blackBishops;
                break;
            case -rules::kQueen:
                score -= V::Value_Queen;
                break;
            case -rules::kKing:
                score -= V::Value_King;
                break;
            // Empty squares and unknown codes add nothing.
            default:
                break;
        }
    }
    // The bonus is given once, so three bishops earn no more than two. The colour of the squares
    // they stand on is not considered.
    if (whiteBishops >= 2) score += V::Value_BishopPairBonus;
    if (blackBishops >= 2) score -= V::Value_BishopPairBonus;
    if (whiteRooks >= 2) score += V::Value_RookPairBonus;
    if (blackRooks >= 2) score -= V::Value_RookPairBonus;
    // Same condition as longCastlingRights(true). It asks only whether the right remains, not
    // whether the path is free, and a counter of 255, set when no rook was found, earns nothing.
    if (_whiteKingMoves == 0 && _whiteLeftRookMoves == 0 && !whiteHasCastled)
        score += V::Value_CastlingLongRights;
    if (_blackKingMoves == 0 && _blackLeftRookMoves == 0 && !blackHasCastled)
        score -= V::Value_CastlingLongRights;
    if (_whiteKingMoves == 0 && _whiteRightRookMoves == 0 && !whiteHasCastled)
        score += V::Value_CastlingShortRights;
    if (_blackKingMoves == 0 && _blackRightRookMoves == 0 && !blackHasCastled)
        score -= V::Value_CastlingShortRights;
    // The rights terms above require an unset flag, so castling exchanges whatever rights bonuses
    // were left for this one.
    if (whiteHasCastled) score += V::Value_Castle;
    if (blackHasCastled) score -= V::Value_Castle;
    return score;
}
