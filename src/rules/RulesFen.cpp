/*
 * Turns FEN text into a ktBoard in two stages: checks first, construction after. readFen splits
 * the text, checkFields judges the form of the fields and fills a Placement, and checkPosition
 * then judges the position itself. boardOf reads the same fields again without repeating those
 * checks, so it may run only after checkFields has reported no problem. The fields are views into
 * the caller's text, which has to stay alive during the call. On the board, castling rights become
 * moved-piece counters and an en passant square becomes a recorded double step.
 */
#include "rules/RulesFen.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "rules/ktCoordinateMoves.h"

namespace {

// Squares from a8 (0) along each rank to h1 (63), as both boards number them; ' ' is empty.
using Placement = std::array<char, 64>;

bool onBoard(int row, int col) {
    return row >= 0 && row < 8 && col >= 0 && col < 8;
}

// A space is not White either, so callers must rule out empty squares before taking a false result
// to mean Black.
bool isWhite(char p) {
    return p >= 'A' && p <= 'Z';
}

// Expects a piece letter; a space would not come out as a space.
char upper(char p) {
    return isWhite(p) ? p : static_cast<char>(p - 'a' + 'A');
}

// Whether a piece of the given colour attacks the square.
bool attacked(const Placement& b, int square, bool byWhite) {
    const int row = square / 8, col = square % 8;
    // Squares off the board simply hold nothing, which lets the pawn, knight and king tests pass
    // offsets without checking edges themselves.
    auto holds = [&](int r, int c, char kind) {
        if (!onBoard(r, c)) return false;
        const char p = b[r * 8 + c];
        return p != ' ' && isWhite(p) == byWhite && upper(p) == kind;
    };
    // A White pawn captures towards the eighth rank, so it stands one row below the square.
    const int pawnRow = byWhite ? row + 1 : row - 1;
    // For d5, at row 3 and column 3, White attackers are sought on row 4 in columns 2 and 4, which
    // are c4 and e4.
    if (holds(pawnRow, col - 1, 'P') || holds(pawnRow, col + 1, 'P')) return true;
    static constexpr int kKnight[8][2] = {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2},
                                          {1, -2},  {1, 2},  {2, -1},  {2, 1}};
    for (const auto& d : kKnight)
        if (holds(row + d[0], col + d[1], 'N')) return true;
    // One pass over the eight directions serves the king, which reaches one step, and the sliders,
    // which go on until something blocks them.
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
            if (dr == 0 && dc == 0) continue;
            if (holds(row + dr, col + dc, 'K')) return true;
            // A step that changes both row and column is diagonal and belongs to bishops; the rest
            // belong to rooks. Queens are accepted in both cases.
            const char slider = dr != 0 && dc != 0 ? 'B' : 'R';
            for (int r = row + dr, c = col + dc; onBoard(r, c); r += dr, c += dc) {
                if (b[r * 8 + c] == ' ') continue;
                if (holds(r, c, slider) || holds(r, c, 'Q')) return true;
                // The first piece met blocks the line whatever its colour, so nothing behind it
                // can attack the square.
                break;
            }
        }
    return false;
}

// Adjacent, leading or trailing spaces produce empty fields, which checkFields refuses: "a", two
// spaces and "b" give three fields with an empty middle one. Empty text gives one empty field.
std::vector<std::string_view> splitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(' ', start);
        fields.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return fields;
        start = end + 1;
    }
}

// The whole text must be a number that fits an int: "12x" stops early and an oversized value
// reports an error. The minus sign needs its own test because from_chars accepts it, while a
// leading plus already fails.
bool isCount(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && text[0] != '-' && ec == std::errc() && end == text.data() + text.size();
}

FenProblem malformed(std::string reason) {
    return {true, std::move(reason)};
}
FenProblem impossible(std::string reason) {
    return {false, std::move(reason)};
}

// Fills b as it reads, so its contents mean something only when nullopt is returned. In "4P3" the
// digit skips columns 0 to 3, the pawn lands in column 4 and the 3 brings the column to 8.
std::optional<FenProblem> readPlacement(std::string_view text, Placement& b) {
    b.fill(' ');
    int row = 0, col = 0;
    for (const char ch : text) {
        if (ch == '/') {
            // The column counts the squares described so far, so a rank that ends short is caught
            // at its slash. Row 0 is the eighth rank, hence 8 - row in the message.
            if (col != 8)
                return malformed("rank " + std::to_string(8 - row) + " has " + std::to_string(col) +
                                 " squares");
            if (++row > 7) return malformed("more than 8 ranks");
            col = 0;
        } else if (ch >= '1' && ch <= '8') {
            col += ch - '0';
            // The column is now above 8, so the check after the loop refuses the text.
            if (col > 8) break;
        } else if (std::string_view("KQRBNPkqrbnp").find(ch) != std::string_view::npos) {
            if (col >= 8) break;
            b[row * 8 + col++] = ch;
        } else {
            return malformed(std::string("unexpected character '") + ch + "' in the placement");
        }
    }
    if (col != 8) return malformed("rank " + std::to_string(8 - row) + " does not have 8 squares");
    // The row counts the slashes passed, so eight ranks end at row 7.
    if (row != 7) return malformed("the placement has " + std::to_string(row + 1) + " ranks, not 8");
    return std::nullopt;
}

// Expects an en passant field already known to be "-" or a square name. The result is nullopt when
// no rule is broken.
std::optional<FenProblem> checkPosition(const Placement& b, bool whiteToMove, std::string_view ep) {
    // Index 0 is Black and 1 is White. Both are set once the loop is over, since a side without
    // exactly one king returns from inside it.
    int kingSquare[2] = {-1, -1};
    for (int white = 0; white < 2; ++white) {
        const char* const name = white ? "White" : "Black";
        int pieces = 0, pawns = 0, kings = 0, queens = 0, rooks = 0, knights = 0;
        int bishops[2] = {0, 0};  // by square colour
        for (int s = 0; s < 64; ++s) {
            const char p = b[s];
            // Emptiness is tested first because isWhite is false for a space, which would
            // otherwise count as a Black piece.
            if (p == ' ' || isWhite(p) != (white == 1)) continue;
            ++pieces;
            switch (upper(p)) {
                case 'P':
                    if (s < 8 || s >= 56) return impossible("a pawn stands on the first or last rank");
                    ++pawns;
                    break;
                case 'K':
                    ++kings;
                    kingSquare[white] = s;
                    break;
                case 'Q':
                    ++queens;
                    break;
                case 'R':
                    ++rooks;
                    break;
                case 'N':
                    ++knights;
                    break;
                default:
                    // Only bishops are left here. The parity of row plus column gives the square's
                    // colour: c1 is 7 + 2 = 9, odd, and f1 is 7 + 5 = 12, even.
                    ++bishops[(s / 8 + s % 8) % 2];
                    break;
            }
        }
        const std::string side = name;
        if (kings != 1) return impossible(side + " has " + std::to_string(kings) + " kings");
        if (pieces > 16) return impossible(side + " has " + std::to_string(pieces) + " pieces");
        if (pawns > 8) return impossible(side + " has " + std::to_string(pawns) + " pawns");
        auto beyond = [](int count, int start) { return count > start ? count - start : 0; };
        // Each piece beyond the starting set must have come from a pawn. Three queens need two
        // promotions, which six pawns allow (8 - 6 = 2) and seven do not. Bishops are counted per
        // square colour, because two on the same colour already prove a promotion.
        const int promoted = beyond(queens, 1) + beyond(rooks, 2) + beyond(knights, 2) +
                             beyond(bishops[0], 1) + beyond(bishops[1], 1);
        if (promoted > 8 - pawns) return impossible(side + " has more promoted pieces than missing pawns");
    }
    const int dr = std::abs(kingSquare[0] / 8 - kingSquare[1] / 8);
    const int dc = std::abs(kingSquare[0] % 8 - kingSquare[1] % 8);
    if (dr <= 1 && dc <= 1) return impossible("the kings stand on touching squares");
    // Looks at the king of the side that has just moved. Were it attacked, that side would have
    // left its king to be captured.
    if (attacked(b, kingSquare[whiteToMove ? 0 : 1], whiteToMove))
        return impossible(std::string(whiteToMove ? "Black" : "White") + " is in check with " +
                          (whiteToMove ? "White" : "Black") + " to move");

    if (ep != "-") {
        // The square a pawn of the side that just moved passed over: it and the pawn's start square are
        // empty, and the pawn stands right in front of it.
        const int col = ep[0] - 'a';
        // Rows count down from the eighth rank. After e2 to e4 with Black to move the field is e3,
        // which gives row 5 and column 4; the start square e2 is row 6 and the pawn stands on row
        // 4.
        const int row = '8' - ep[1];
        const bool rankFits = whiteToMove ? row == 2 : row == 5;
        const int forward = whiteToMove ? 1 : -1;  // from the passed square towards the pawn
        const char pawn = whiteToMove ? 'p' : 'P';
        // The rank test comes first and keeps the neighbouring rows on the board; without it a
        // square such as e8 would index outside the placement.
        if (!rankFits || b[row * 8 + col] != ' ' || b[(row - forward) * 8 + col] != ' ' ||
            b[(row + forward) * 8 + col] != pawn)
            return impossible("no double step could have made the en passant square " + std::string(ep));
    }
    return std::nullopt;
}

// The whole check; on success b holds the placement.
std::optional<FenProblem> checkFields(const std::vector<std::string_view>& f, bool countersRequired,
                                      Placement& b) {
    // Ruling out empty fields first lets the code below read a field's first character freely.
    for (const auto& field : f)
        if (field.empty()) return malformed("fields must be separated by single spaces");
    if (f.size() > 6) return malformed("more than six fields");
    if (f.size() < (countersRequired ? 6u : 2u))
        return malformed(countersRequired ? "six fields are needed" : "the side to move is missing");

    if (auto problem = readPlacement(f[0], b)) return problem;
    if (f[1] != "w" && f[1] != "b") return malformed("the side to move must be w or b");
    const bool whiteToMove = f[1] == "w";
    if (f.size() > 2 && f[2] != "-") {
        std::string seen;
        // The letters may come in any order, but none twice. Whether king and rook stand at home
        // is not judged here: boardOf drops a right they do not support.
        for (const char ch : f[2]) {
            if (std::string_view("KQkq").find(ch) == std::string_view::npos ||
                seen.find(ch) != std::string::npos)
                return malformed("castling rights must be '-' or letters of KQkq");
            seen += ch;
        }
    }
    const std::string_view ep = f.size() > 3 ? f[3] : "-";
    // The length is tested before the characters, so the second one is read only when it exists.
    if (ep != "-" && (ep.size() != 2 || ep[0] < 'a' || ep[0] > 'h' || ep[1] < '1' || ep[1] > '8'))
        return malformed("the en passant field must be '-' or a square");
    if (f.size() > 4 && !isCount(f[4])) return malformed("the half-move clock must be a count");
    if (f.size() > 5 && !isCount(f[5])) return malformed("the move number must be a count");
    return checkPosition(b, whiteToMove, ep);
}

// The code of a placement letter, from the letters the board's FEN writer uses (' ' is empty).
rules::PieceCode codeOf(char p) {
    // The code is the letter's index less kKing, so the first letter gets -kKing. Black pieces
    // have negative codes, as the tests against -kRook in boardOf show.
    const char* const letters = ktBoard::pieceChars;
    const char* at = p == ' ' ? nullptr : std::strchr(letters, p);
    return at ? static_cast<rules::PieceCode>(at - letters - rules::kKing) : rules::kEmpty;
}

// A counter of a checked text, or the fallback when it is left off or out of the board's range.
long counter(const std::vector<std::string_view>& f, std::size_t field, long lowest, long fallback) {
    if (f.size() <= field) return fallback;
    // strtol needs a terminated string, which a view into the middle of the text is not, so the
    // field is copied first.
    const long value = std::strtol(std::string(f[field]).c_str(), nullptr, 10);
    // A move number of 0 becomes 1, for example. The upper limit also keeps the doubled move
    // number in boardOf within an int.
    return value < lowest || value > 100000 ? fallback : value;
}

// The board of a checked text.
std::unique_ptr<ktBoard> boardOf(const Placement& placement, const std::vector<std::string_view>& f) {
    using namespace rules;
    const bool whiteToMove = f[1] == "w";
    const std::string_view castling = f.size() > 2 ? f[2] : "-";
    const std::string_view ep = f.size() > 3 ? f[3] : "-";

    std::vector<PieceCode> squares(kSquareCount, kEmpty);
    for (int s = 0; s < kSquareCount; ++s) squares[s] = codeOf(placement[s]);

    // The start position gives the castling geometry (rook and king start squares); the counters then
    // take away the rights the text does not grant.
    auto board = std::make_unique<ktBoard>();
    board->squares = squares;
    board->UpdateMoveTurn(whiteToMove);
    auto has = [&castling](char right) { return castling.find(right) != std::string_view::npos; };
    // A counter of 1 marks the rook as having moved, which ends castling on that side. It is also
    // set when the right is granted but the rook is not on its corner, so the text is accepted
    // without that right.
    if (!has('K') || squares[kH1] != kRook) board->_whiteRightRookMoves = 1;
    if (!has('Q') || squares[kA1] != kRook) board->_whiteLeftRookMoves = 1;
    if (!has('k') || squares[kH8] != -kRook) board->_blackRightRookMoves = 1;
    if (!has('q') || squares[kA8] != -kRook) board->_blackLeftRookMoves = 1;
    // The king counts as moved when it is off its start square or when neither side's right was
    // granted. With one right left it stays unmoved, and the rook counters alone tell the sides
    // apart.
    if (squares[kE1] != kKing || (!has('K') && !has('Q'))) board->_whiteKingMoves = 1;
    if (squares[kE8] != -kKing || (!has('k') && !has('q'))) board->_blackKingMoves = 1;

    // The board finds en passant from the last move of its history: record the double step (the check
    // made sure the pawn stands in front of the passed square).
    if (ep != "-") {
        // With White to move and e6 as the passed square, the recorded move goes from e7 to e5;
        // with Black to move and e3, from e2 to e4.
        const int passed = squareFromName(ep);
        const int step = whiteToMove ? kBoardWidth : -kBoardWidth;  // from the passed square to the pawn
        board->moves.push_back(std::make_shared<ktSimpleMove>(static_cast<std::uint8_t>(passed - step),
                                                              static_cast<std::uint8_t>(passed + step), 0));
    }
    // The recorded double step stands for the ply before the position.
    const long fullmove = counter(f, 5, 1, 1);
    // Move 12 with Black to move is 2 * 11 + 1 = 23 plies. If a double step was recorded it is one
    // of those, leaving 22 before the history, so the two together still give 23.
    const int plies = static_cast<int>(2 * (fullmove - 1)) + (whiteToMove ? 0 : 1);
    board->_pliesBeforeHistory = plies - static_cast<int>(board->moves.size());
    board->_halfmoveClockAtStart = static_cast<int>(counter(f, 4, 0, 0));
    return board;
}

}  // namespace

// Exactly one half of the result is meaningful: a refusal carries a null board and the reason, a
// success the board and a default problem. The placement is uninitialised until checkFields fills
// it.
FenReading readFen(std::string_view fen, bool countersRequired) {
    const std::vector<std::string_view> fields = splitFields(fen);
    Placement placement;
    if (auto problem = checkFields(fields, countersRequired, placement))
        return {nullptr, std::move(*problem)};
    return {boardOf(placement, fields), {}};
}
