/*
 * Translates between coordinate text such as e7e8q and board moves, and plays a list of such texts
 * on a board. Reading checks only the form of a text; whether the move is possible is decided by
 * matching it against the board's strict legal moves. What gets played is the board's own matching
 * record, so castling and en passant need no special text.
 */
#include "rules/ktCoordinateMoves.h"

#include <algorithm>

#include "rules/SquareNames.h"

namespace rules {
namespace {

// The piece kind a promotion letter names, kEmpty for none.
PieceCode promotionKind(char letter) noexcept {
    switch (letter) {
        case 'r':
            return kRook;
        case 'n':
            return kKnight;
        case 'b':
            return kBishop;
        case 'q':
            return kQueen;
        default:
            return kEmpty;
    }
}

}  // namespace

SquareIndex squareFromName(std::string_view name) noexcept {
    if (name.size() != 2) return kNoSquare;
    const char file = name[0];
    const char rank = name[1];
    if (file < 'a' || file > 'h' || rank < '1' || rank > '8') return kNoSquare;
    // Index 0 is a8 and rows run down the board, so on a board 8 wide e4 gives 8 * 4 + 4 = 36 and
    // h1 gives 63. Capital letters were refused above.
    return static_cast<SquareIndex>(kBoardWidth * ('8' - rank) + (file - 'a'));
}

std::optional<CoordinateMove> readCoordinateMove(std::string_view text) noexcept {
    if (text.size() != 4 && text.size() != 5) return std::nullopt;
    CoordinateMove move;
    move.from = squareFromName(text.substr(0, 2));
    move.to = squareFromName(text.substr(2, 2));
    if (move.from == kNoSquare || move.to == kNoSquare) return std::nullopt;
    if (text.size() == 5) {
        move.promotion = promotionKind(text[4]);
        // An unknown fifth character spoils the whole text rather than being ignored.
        if (move.promotion == kEmpty) return std::nullopt;
    }
    return move;
}

std::string coordinateText(const ktSimpleMove& move) {
    auto name = [](std::uint8_t s) { return s < kSquareCount ? kSharedSquareNames[s] : std::string("--"); };
    // Indexed by piece kind: rook, knight, bishop and queen have letters.
    static const char letters[] = {0, 0, 'r', 'n', 'b', 'q'};
    std::string text = name(move.from) + name(move.to);
    const PieceCode kind = pieceType(move.promotionTo);
    // The range test leaves out moves without promotion and keeps the index inside the table.
    // pieceType drops the colour, so both sides get lower-case letters.
    if (kind >= kRook && kind <= kQueen) text += letters[kind];
    return text;
}

// Each text is judged in the position left by the ones before it. On failure the earlier moves
// stay played and error names the ply, counted from 1; on success error is left untouched.
bool playCoordinateMoves(ktBoard& board, const std::vector<std::string>& texts, std::string& error) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string& text = texts[i];
        const std::string where = "move '" + text + "' at ply " + std::to_string(i + 1);
        const std::optional<CoordinateMove> read = readCoordinateMove(text);
        if (!read) {
            error = "malformed " + where + " (expected coordinates such as e2e4 or e7e8q)";
            return false;
        }
        const SquareIndex from = read->from;
        const SquareIndex to = read->to;
        const PieceCode kind = read->promotion;
        const ktMoveList legal = board.findStrictLegalMoves(board.whiteTurnToMove());
        // The search marks moves as promotable only when promotionToAny is set. Without it choices
        // stays false, so a letter is optional and is not compared with the record.
        const bool choices = std::any_of(legal.begin(), legal.end(), [&](const ktMovePtr& m) {
            return m->from == from && m->to == to && m->canBePromoted;
        });
        const PieceCode piece = board.squares[from];
        // White moves towards lower indices, so its last rank lies below a bound and Black's at or
        // above one. This is worked out from the squares because choices can be false for a real
        // promotion.
        const bool promotes =
            pieceType(piece) == kPawn &&
            (isWhite(piece) ? to < board._whitePromotionBelow : to >= board._blackPromotionAbove);
        if (kind != kEmpty && !promotes) {
            error = "illegal " + where + ": only a pawn reaching the last rank takes a promotion letter";
            return false;
        }
        if (choices && kind == kEmpty) {
            error = "illegal " + where + ": a promotion needs a letter (n, b, r or q)";
            return false;
        }
        ktMovePtr match;
        for (const auto& m : legal) {
            if (m->from != from || m->to != to) continue;
            // Promotion records share from and to and differ only in the piece, so the letter
            // picks one of them.
            if (choices && pieceType(m->promotionTo) != kind) continue;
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
