#include "rules/RulesFen.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <string>

#include "rules/ktCoordinateMoves.h"

using namespace rules;

namespace {

// A counter field; fallback when it is absent or not a plain count. Bounded so that the board's own
// counting on from it cannot overflow.
std::int32_t counter(const std::string& field, std::int32_t fallback) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || ec != std::errc() || end != field.data() + field.size() || value < 0) return fallback;
    return static_cast<std::int32_t>(std::min<long long>(value, 1 << 24));
}

}  // namespace

std::unique_ptr<ktBoard> rulesBoardFromFEN(std::string_view fen) {
    std::istringstream in{std::string(fen)};
    std::string placement, side, castling = "-", ep = "-", halfmove, fullmove;
    if (!(in >> placement >> side)) return nullptr;
    in >> castling >> ep >> halfmove >> fullmove;
    if (side != "w" && side != "b") return nullptr;

    std::vector<PieceCode> squares(kSquareCount, kEmpty);
    int index = 0, file = 0, whiteKings = 0, blackKings = 0;
    for (const char c : placement) {
        if (c == '/') {
            if (file != kBoardWidth) return nullptr;
            file = 0;
            continue;
        }
        if (c >= '1' && c <= '8') {
            file += c - '0';
            index += c - '0';
            if (file > kBoardWidth) return nullptr;
            continue;
        }
        PieceCode code = kEmpty;
        switch (c | 0x20) {
            case 'p':
                code = kPawn;
                break;
            case 'r':
                code = kRook;
                break;
            case 'n':
                code = kKnight;
                break;
            case 'b':
                code = kBishop;
                break;
            case 'q':
                code = kQueen;
                break;
            case 'k':
                code = kKing;
                break;
            default:
                return nullptr;
        }
        if (file >= kBoardWidth || index >= kSquareCount) return nullptr;
        const bool white = c < 'a';
        if (code == kPawn && (index < kBoardWidth || index >= kSquareCount - kBoardWidth)) return nullptr;
        if (code == kKing) ++(white ? whiteKings : blackKings);
        squares[index++] = pieceOf(code, white);
        ++file;
    }
    if (index != kSquareCount || file != kBoardWidth || whiteKings != 1 || blackKings != 1) return nullptr;

    // The start position gives the castling geometry (rook and king start squares); the counters then
    // take away the rights the text does not grant.
    auto board = std::make_unique<ktBoard>();
    board->squares = squares;
    board->UpdateMoveTurn(side == "w");
    auto has = [&castling](char right) { return castling.find(right) != std::string::npos; };
    if (!has('K') || squares[kH1] != kRook) board->_whiteRightRookMoves = 1;
    if (!has('Q') || squares[kA1] != kRook) board->_whiteLeftRookMoves = 1;
    if (!has('k') || squares[kH8] != -kRook) board->_blackRightRookMoves = 1;
    if (!has('q') || squares[kA8] != -kRook) board->_blackLeftRookMoves = 1;
    if (squares[kE1] != kKing || (!has('K') && !has('Q'))) board->_whiteKingMoves = 1;
    if (squares[kE8] != -kKing || (!has('k') && !has('q'))) board->_blackKingMoves = 1;

    // The board finds en passant from the last move of its history: record the double step.
    const SquareIndex passed = squareFromName(ep);
    if (passed != kNoSquare && (ep[1] == '3' || ep[1] == '6')) {
        const bool whiteStepped = ep[1] == '3';
        const int to = whiteStepped ? passed - kBoardWidth : passed + kBoardWidth;
        const int from = whiteStepped ? passed + kBoardWidth : passed - kBoardWidth;
        const PieceCode pawn = pieceOf(kPawn, whiteStepped);
        if (squares[to] == pawn && squares[from] == kEmpty && squares[passed] == kEmpty &&
            whiteStepped != (side == "w"))
            board->moves.push_back(std::make_shared<ktSimpleMove>(static_cast<std::uint8_t>(from),
                                                                  static_cast<std::uint8_t>(to), 0));
    }
    board->startHalfmoveClock = counter(halfmove, 0);
    // The plies before the history: a set-up double step is the last of them.
    const std::int32_t plies = 2 * (std::max(counter(fullmove, 1), 1) - 1) + (side == "b" ? 1 : 0);
    board->startPly = std::max(plies - static_cast<std::int32_t>(board->moves.size()), 0);
    return board;
}
