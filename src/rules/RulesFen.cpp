#include "rules/RulesFen.h"

#include <sstream>
#include <string>

#include "rules/ktCoordinateMoves.h"

using namespace rules;

std::unique_ptr<ktBoard> rulesBoardFromFEN(std::string_view fen) {
    std::istringstream in{std::string(fen)};
    std::string placement, side, castling = "-", ep = "-";
    if (!(in >> placement >> side)) return nullptr;
    in >> castling >> ep;
    long halfmoves = 0, fullmove = 1;
    if (in >> halfmoves) in >> fullmove;
    if (halfmoves < 0 || halfmoves > 100000) halfmoves = 0;
    if (fullmove < 1 || fullmove > 100000) fullmove = 1;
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
    // The recorded double step stands for the ply before the position.
    const int plies = static_cast<int>(2 * (fullmove - 1)) + (side == "b" ? 1 : 0);
    board->_pliesBeforeHistory = plies - static_cast<int>(board->moves.size());
    board->_halfmoveClockAtStart = static_cast<int>(halfmoves);
    return board;
}
