#include "rules/RulesFen.h"

#include <cstdlib>
#include <sstream>
#include <string>

std::unique_ptr<ktBoard> rulesBoardFromFEN(std::string_view fen) {
    std::istringstream in{std::string(fen)};
    std::string placement, side, castling = "-", ep = "-";
    if (!(in >> placement >> side)) return nullptr;
    in >> castling >> ep;
    if (side != "w" && side != "b") return nullptr;

    std::vector<std::int8_t> squares(64, 0);
    int index = 0, file = 0, whiteKings = 0, blackKings = 0;
    for (const char c : placement) {
        if (c == '/') {
            if (file != 8) return nullptr;
            file = 0;
            continue;
        }
        if (c >= '1' && c <= '8') {
            file += c - '0';
            index += c - '0';
            if (file > 8) return nullptr;
            continue;
        }
        std::int8_t code = 0;
        switch (c | 0x20) {
            case 'p':
                code = 1;
                break;
            case 'r':
                code = 2;
                break;
            case 'n':
                code = 3;
                break;
            case 'b':
                code = 4;
                break;
            case 'q':
                code = 5;
                break;
            case 'k':
                code = 6;
                break;
            default:
                return nullptr;
        }
        if (file >= 8 || index >= 64) return nullptr;
        const bool white = c < 'a';
        if (code == 1 && (index < 8 || index >= 56)) return nullptr;
        if (code == 6) ++(white ? whiteKings : blackKings);
        squares[index++] = white ? code : static_cast<std::int8_t>(-code);
        ++file;
    }
    if (index != 64 || file != 8 || whiteKings != 1 || blackKings != 1) return nullptr;

    // The start position gives the castling geometry (rook and king start squares); the counters then
    // take away the rights the text does not grant.
    auto board = std::make_unique<ktBoard>();
    board->squares = squares;
    board->UpdateMoveTurn(side == "w");
    auto has = [&castling](char right) { return castling.find(right) != std::string::npos; };
    if (!has('K') || squares[63] != 2) board->_whiteRightRookMoves = 1;
    if (!has('Q') || squares[56] != 2) board->_whiteLeftRookMoves = 1;
    if (!has('k') || squares[7] != -2) board->_blackRightRookMoves = 1;
    if (!has('q') || squares[0] != -2) board->_blackLeftRookMoves = 1;
    if (squares[60] != 6 || (!has('K') && !has('Q'))) board->_whiteKingMoves = 1;
    if (squares[4] != -6 || (!has('k') && !has('q'))) board->_blackKingMoves = 1;

    // The board finds en passant from the last move of its history: record the double step.
    if (ep.size() == 2 && ep[0] >= 'a' && ep[0] <= 'h' && (ep[1] == '3' || ep[1] == '6')) {
        const int passed = 8 * ('8' - ep[1]) + (ep[0] - 'a');
        const bool whiteStepped = ep[1] == '3';
        const int to = whiteStepped ? passed - 8 : passed + 8;
        const int from = whiteStepped ? passed + 8 : passed - 8;
        const std::int8_t pawn = whiteStepped ? 1 : -1;
        if (squares[to] == pawn && squares[from] == 0 && squares[passed] == 0 &&
            whiteStepped != (side == "w"))
            board->moves.push_back(std::make_shared<ktSimpleMove>(static_cast<std::uint8_t>(from),
                                                                  static_cast<std::uint8_t>(to), 0));
    }
    return board;
}
