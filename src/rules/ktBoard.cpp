/*
 * Sets a board up and derives the data its move code reads. A constructor fills squares first,
 * then either takes over the move tables it is given or runs _generateAllPossibleMoves, which sets
 * the size limits, builds the tables and works out castling from the kings and rooks it finds.
 * Hand edits leave that castling data unchanged until findAllMoves runs. duplicate() shares the
 * tables, clones the history and carries turn, en passant and castling state over.
 */
#include "rules/ktBoard.h"

#include "rules/SquareNames.h"

using rules::kKing;
using rules::kNoSquare;
using rules::kPawn;
using rules::kRook;
using rules::PieceCode;

namespace {
// One letter a piece, so that the start position reads as a board.
constexpr PieceCode P = kPawn, R = kRook, N = rules::kKnight, B = rules::kBishop, Q = rules::kQueen,
                    K = kKing, _ = rules::kEmpty;
}  // namespace

// Index 0 is a8 and index 63 is h1, so White's king stands at 60.
const std::vector<std::int8_t> ktBoard::defaultStartPosition = {
    -R, -N, -B, -Q, -K, -B, -N, -R,  //
    -P, -P, -P, -P, -P, -P, -P, -P,  //
    _,  _,  _,  _,  _,  _,  _,  _,   //
    _,  _,  _,  _,  _,  _,  _,  _,   //
    _,  _,  _,  _,  _,  _,  _,  _,   //
    _,  _,  _,  _,  _,  _,  _,  _,   //
    P,  P,  P,  P,  P,  P,  P,  P,   //
    R,  N,  B,  Q,  K,  B,  N,  R,
};

// Width and height are used only when no tables are given. With tables, the king and rook starts
// keep their member defaults until setDuplicateValues fills them.
ktBoard::ktBoard(const std::vector<std::int8_t>* positions, std::uint8_t width, std::uint8_t height,
                 bool castlingAllowedp, bool whiteHasCastledp, bool blackHasCastledp,
                 MoveTables allHypotheticalMoves)
    : SquareNames(rules::kSharedSquareNames.begin(), rules::kSharedSquareNames.end()) {
    castlingAllowed = castlingAllowedp;
    whiteHasCastled = whiteHasCastledp;
    blackHasCastled = blackHasCastledp;
    squares.reserve(rules::kSquareCount);
    // A null pointer selects the start position. Squares must be in place before generation, which
    // scans them for kings and rooks.
    squares = positions ? *positions : defaultStartPosition;
    if (allHypotheticalMoves) {
        _allHypotheticalMoves = std::move(allHypotheticalMoves);
    } else {
        _generateAllPossibleMoves(width, height);
    }
}

ktBoard::ktBoard(const std::vector<std::int8_t>* positions, bool castlingAllowedp, bool whiteHasCastledp,
                 bool blackHasCastledp, MoveTables allHypotheticalMoves)
    : ktBoard(positions, 8, 8, castlingAllowedp, whiteHasCastledp, blackHasCastledp,
              std::move(allHypotheticalMoves)) {}

// The squares are restored before the closing _generateAllPossibleMoves call because it reads
// them; that call also sets illegalCellIndex to 65. promotionToAny keeps its setting.
void ktBoard::ResetGame() {
    squares.clear();
    squares.insert(squares.end(), defaultStartPosition.begin(), defaultStartPosition.end());
    moves.clear();
    whiteHasCastled = false;
    blackHasCastled = false;
    moveCount = 0;
    revertCount = 0;
    _whiteLeftRookMoves = _whiteRightRookMoves = _blackLeftRookMoves = _blackRightRookMoves = 0;
    _whiteKingMoves = _blackKingMoves = 0;
    illegalCellIndex = kNoSquare;
    boardWidth = 8;
    boardHeight = 8;
    castlingAllowed = true;
    _enPassantSquare = kNoSquare;
    _enPassantCapturesOn = kNoSquare;
    _whiteTurnToMove = true;
    _pliesBeforeHistory = 0;
    _halfmoveClockAtStart = 0;
    _generateAllPossibleMoves(8, 8);
}

void ktBoard::resetAllSquares() {
    for (auto& s : squares) s = 0;
}

// from must be below squares.size(), as nothing checks it here. No record is made, so revert()
// cannot undo the edit.
void ktBoard::UpdateSquares(std::uint8_t from, std::int8_t pieceId) {
    squares[from] = pieceId;
}

void ktBoard::UpdateMoveTurn(bool isWhiteTurn) {
    _whiteTurnToMove = isWhiteTurn;
}

// Besides rebuilding the tables, this rescans the castling pieces and resets the rook counters;
// the king counters stay as they are.
void ktBoard::findAllMoves() {
    _generateAllPossibleMoves(boardWidth, boardHeight);
}

std::unique_ptr<ktBoard> ktBoard::duplicate() const {
    auto copy = std::make_unique<ktBoard>(&squares, boardWidth, boardHeight, castlingAllowed, whiteHasCastled,
                                          blackHasCastled, _allHypotheticalMoves);
    copy->moves.reserve(moves.size());
    // Records are cloned because move() writes capturedType and queened into them, and a shared
    // record would let one board alter the other's history.
    for (const auto& m : moves) copy->moves.push_back(m->duplicate());
    copy->setDuplicateValues(
        _enPassantSquare, _enPassantCapturesOn, _whiteTurnToMove, _whiteLeftRookMoves, _whiteRightRookMoves,
        _blackLeftRookMoves, _blackRightRookMoves, _whiteKingMoves, _blackKingMoves, _blackRooksStart,
        _whiteRooksStart, _blackKingStart, _whiteKingStart, _whiteLeftCastleCrossSquares,
        _whiteRightCastleCrossSquares, _blackLeftCastleCrossSquares, _blackRightCastleCrossSquares,
        _whiteKingLeftCastleTo, _whiteKingRightCastleTo, _blackKingLeftCastleTo, _blackKingRightCastleTo,
        _whiteRookLeftCastleTo, _whiteRookRightCastleTo, _blackRookLeftCastleTo, _blackRookRightCastleTo);
    copy->_pliesBeforeHistory = _pliesBeforeHistory;
    copy->_halfmoveClockAtStart = _halfmoveClockAtStart;
    return copy;
}

// Many parameters share one type, so swapped arguments compile silently; the call in duplicate()
// must keep this order.
void ktBoard::setDuplicateValues(
    std::uint8_t enPassantSquare, std::uint8_t enPassantCapturesOn, bool whiteTurnToMovep,
    std::uint8_t whiteLeftRookMoves, std::uint8_t whiteRightRookMoves, std::uint8_t blackLeftRookMoves,
    std::uint8_t blackRightRookMoves, std::uint8_t whiteKingMoves, std::uint8_t blackKingMoves,
    const std::vector<std::uint8_t>& blackRooksStart, const std::vector<std::uint8_t>& whiteRooksStart,
    std::uint8_t blackKingStart, std::uint8_t whiteKingStart, const std::vector<std::uint8_t>& whiteLeftCross,
    const std::vector<std::uint8_t>& whiteRightCross, const std::vector<std::uint8_t>& blackLeftCross,
    const std::vector<std::uint8_t>& blackRightCross, std::uint8_t whiteKingLeftTo,
    std::uint8_t whiteKingRightTo, std::uint8_t blackKingLeftTo, std::uint8_t blackKingRightTo,
    std::uint8_t whiteRookLeftTo, std::uint8_t whiteRookRightTo, std::uint8_t blackRookLeftTo,
    std::uint8_t blackRookRightTo) {
    _enPassantSquare = enPassantSquare;
    _enPassantCapturesOn = enPassantCapturesOn;
    _whiteTurnToMove = whiteTurnToMovep;
    _whiteLeftRookMoves = whiteLeftRookMoves;
    _whiteRightRookMoves = whiteRightRookMoves;
    _blackLeftRookMoves = blackLeftRookMoves;
    _blackRightRookMoves = blackRightRookMoves;
    _whiteKingMoves = whiteKingMoves;
    _blackKingMoves = blackKingMoves;
    _blackRooksStart = blackRooksStart;
    _whiteRooksStart = whiteRooksStart;
    _blackKingStart = blackKingStart;
    _whiteKingStart = whiteKingStart;
    _whiteLeftCastleCrossSquares = whiteLeftCross;
    _whiteRightCastleCrossSquares = whiteRightCross;
    _blackLeftCastleCrossSquares = blackLeftCross;
    _blackRightCastleCrossSquares = blackRightCross;
    _whiteKingLeftCastleTo = whiteKingLeftTo;
    _whiteKingRightCastleTo = whiteKingRightTo;
    _blackKingLeftCastleTo = blackKingLeftTo;
    _blackKingRightCastleTo = blackKingRightTo;
    _whiteRookLeftCastleTo = whiteRookLeftTo;
    _whiteRookRightCastleTo = whiteRookRightTo;
    _blackRookLeftCastleTo = blackRookLeftTo;
    _blackRookRightCastleTo = blackRookRightTo;
}

// ---- Move tables ----

void ktBoard::_generateAllPossibleMoves(std::uint8_t width, std::uint8_t height) {
    boardWidth = width;
    boardHeight = height;
    _createRules(width, height);
    // A fresh map is filled and then swapped in, so boards sharing the old one keep it unchanged.
    auto tables = std::make_shared<ktMoveSetMap>();
    ktMoveGenerator gen(width, height);
    const int count = width * height;
    for (int i = 0; i < count; ++i) {
        // Squares are held in eight bits, and illegalCellIndex must fit as well, which limits a
        // board to 254 squares.
        const auto sq = static_cast<std::uint8_t>(i);
        // Keyed by the code and the square, e.g. "512"; Black's pawns move the other way and have their own.
        auto add = [&tables, sq, i](PieceCode kind, std::vector<std::int32_t> targets) {
            tables->add(std::to_string(kind) + std::to_string(i), kind, sq, ktMoveSet(targets, sq, kind));
        };
        // Seven sets a square, 448 on an 8x8 board, whatever piece stands there now.
        add(rules::kQueen, gen.EmulateQueenAt(i));
        add(kRook, gen.EmulateRookAt(i));
        add(rules::kBishop, gen.EmulateBishopAt(i));
        add(rules::kKnight, gen.EmulateKnightAt(i));
        add(kKing, gen.EmulateKingAt(i));
        add(kPawn, gen.EmulatePawnAt(i, true));
        add(-kPawn, gen.EmulatePawnAt(i, false));
    }
    _allHypotheticalMoves = std::move(tables);

    // The scan runs upwards, so a colour's first rook becomes its left one: in the start position
    // Black's are 0 and 7, White's 56 and 63. Castling ignores any rook after the second.
    std::vector<std::uint8_t> blackRooks, whiteRooks;
    for (std::size_t i = 0; i < squares.size(); ++i) {
        const auto sq = static_cast<std::uint8_t>(i);
        switch (squares[i]) {
            case -kRook:
                blackRooks.push_back(sq);
                break;
            case kRook:
                whiteRooks.push_back(sq);
                break;
            case -kKing:
                _blackKingStart = sq;
                break;
            case kKing:
                _whiteKingStart = sq;
                break;
            default:
                break;
        }
    }
    // Castling starts closed: the flags are set and the counters hold 255, which the rights tests
    // read as a rook that has moved. The rooks found reopen it, so a single rook opens the left
    // side only.
    whiteHasCastled = blackHasCastled = true;
    _whiteLeftRookMoves = _whiteRightRookMoves = _blackLeftRookMoves = _blackRightRookMoves = 255;
    _whiteRooksStart = whiteRooks;
    _blackRooksStart = blackRooks;
    if (!_whiteRooksStart.empty()) {
        _findCastlingSquares(_whiteKingStart, _whiteRooksStart[0], _whiteLeftCastleCrossSquares,
                             _whiteKingLeftCastleTo, _whiteRookLeftCastleTo);
        _whiteLeftRookMoves = 0;
        whiteHasCastled = false;
    }
    if (_whiteRooksStart.size() >= 2) {
        _findCastlingSquares(_whiteKingStart, _whiteRooksStart[1], _whiteRightCastleCrossSquares,
                             _whiteKingRightCastleTo, _whiteRookRightCastleTo);
        _whiteRightRookMoves = 0;
    }
    if (!_blackRooksStart.empty()) {
        _findCastlingSquares(_blackKingStart, _blackRooksStart[0], _blackLeftCastleCrossSquares,
                             _blackKingLeftCastleTo, _blackRookLeftCastleTo);
        _blackLeftRookMoves = 0;
        blackHasCastled = false;
    }
    if (_blackRooksStart.size() >= 2) {
        _findCastlingSquares(_blackKingStart, _blackRooksStart[1], _blackRightCastleCrossSquares,
                             _blackKingRightCastleTo, _blackRookRightCastleTo);
        _blackRightRookMoves = 0;
    }
}

// An 8x8 board gets 8, 56, 16 and 32: White promotes on squares 0 to 7, Black on 56 to 63, and
// revert() uses 32 to tell whose pawn promoted.
void ktBoard::_createRules(std::uint8_t width, std::uint8_t height) {
    _whitePromotionBelow = width;
    _blackPromotionAbove = static_cast<std::uint8_t>((height - 1) * width);
    _pawnDoubleMoveDistance = static_cast<std::uint8_t>(2 * width);
    _halfwaySquare = static_cast<std::uint8_t>((height / 2) * width);
    // At 65 on an 8x8 board, this lies past the last index, 63.
    illegalCellIndex = static_cast<std::uint8_t>(height * width + 1);
    // The alphabet limits the width to 26 files.
    static const char* kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    SquareNames.clear();
    // Ranks count down so that names fall in square-index order. Unlike the shared table, this
    // list has no off-board entry.
    for (int rank = height; rank >= 1; --rank) {
        for (int c = 0; c < width; ++c) {
            SquareNames.push_back(std::string(1, static_cast<char>(kLetters[c] - 'A' + 'a')) +
                                  std::to_string(rank));
        }
    }
}

// The king goes half the distance to the rook, rounded up, and the rook lands just behind it. From
// 60 with a rook at 56, three squares lie between, so half is (3 + 2) / 2 = 2: king to 58, rook to
// 59. A rook at 63 also gives 2: king to 62, rook to 61.
void ktBoard::_findCastlingSquares(std::uint8_t kingPos, std::uint8_t rookPos,
                                   std::vector<std::uint8_t>& crossingSquares, std::uint8_t& kingDestination,
                                   std::uint8_t& rookDestination) const {
    crossingSquares = _range(kingPos, rookPos);
    const int half = (static_cast<int>(crossingSquares.size()) + 2) / 2;
    if (kingPos < rookPos) {
        kingDestination = static_cast<std::uint8_t>(kingPos + half);
        rookDestination = static_cast<std::uint8_t>(kingDestination - 1);
    } else {
        kingDestination = static_cast<std::uint8_t>(kingPos - half);
        rookDestination = static_cast<std::uint8_t>(kingDestination + 1);
    }
}

// Lists the squares strictly between the ends, nearest to start first; neighbouring or equal ends
// give an empty list. The int counter lets a start of 0 step to -1 instead of wrapping to 255.
std::vector<std::uint8_t> ktBoard::_range(std::uint8_t start, std::uint8_t end) {
    std::vector<std::uint8_t> out;
    if (start < end) {
        for (int i = start + 1; i < end; ++i) out.push_back(static_cast<std::uint8_t>(i));
    } else {
        for (int i = start - 1; i > end; --i) out.push_back(static_cast<std::uint8_t>(i));
    }
    return out;
}

// An empty square or a square off the board: a caller's error, reported like a missing map key.
const ktMoveSet& ktBoard::_missingMoveSet(std::int8_t piece, std::uint8_t indexPosition) const {
    const int kind = piece == -kPawn ? piece : rules::pieceType(piece);
    return _allHypotheticalMoves->at(std::to_string(kind) + std::to_string(indexPosition));
}
