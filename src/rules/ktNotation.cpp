/*
 * Converts between move records and game text, in both directions by replaying the game. Writing
 * plays the records on a duplicate board taken back to its start, because algebraic text depends
 * on the position before a move and the check sign on the position after it. Reading has no parser
 * of its own for squares or pieces: it spells out the legal moves of a fresh board with the same
 * writers and looks for one equal to the word. A change to how a move is written therefore also
 * changes what can be read.
 */
#include "rules/ktNotation.h"

#include <cctype>
#include <chrono>
#include <ctime>

#include "rules/SquareNames.h"
#include "rules/ktCoordinateMoves.h"

namespace {

// Returns a reference, so the fallback text is static and outlives the call. Squares from 64 up,
// the no-square value 65 among them, give "-".
const std::string& nameOf(std::uint8_t s) {
    static const std::string none = "-";
    return s < rules::kSquareCount ? rules::kSharedSquareNames[s] : none;
}

std::string today() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // The date takes ten characters and the terminating null, so it fits.
    char text[16];
    std::strftime(text, sizeof text, "%Y.%m.%d", &local);
    return text;
}

// Takes codes of either side. Any kind but rook, knight and bishop, empty included, gives Q, so a
// promotion without a chosen piece is written as a queen.
char promotionLetter(rules::PieceCode code) {
    switch (rules::pieceType(code)) {
        case rules::kRook:
            return 'R';
        case rules::kKnight:
            return 'N';
        case rules::kBishop:
            return 'B';
        default:
            return 'Q';
    }
}

}  // namespace

// The list shares the move records with the board's history. Moves played on the board later are
// not added, and the board must outlive this object because writing duplicates it.
ktNotation::ktNotation(ktBoard& fromBoard) : board(&fromBoard) {
    for (const auto& m : fromBoard.moves) AddMove(m);
}

void ktNotation::AddMove(const ktMovePtr& move) {
    moves.push_back(move);
}

void ktNotation::AddMove(const std::string& move, NotationType notationType) {
    // The text is cut at fixed places: "e2-e4" gives "e2" from 0 and "e4" from 3, whatever stands
    // between them. Five characters are needed for that, so "e2e4" is ignored. "0-0-0" is long
    // enough to pass the length test and has to be named.
    if (notationType != Coordinate || move == "0-0" || move == "0-0-0" || move.size() < 5) return;
    // An unknown name reads as square 0, as the board's own name lookup has it.
    auto index = [](const std::string& name) -> std::uint8_t {
        const rules::SquareIndex square = rules::squareFromName(name);
        return square == rules::kNoSquare ? 0 : square;
    };
    moves.push_back(std::make_shared<ktSimpleMove>(index(move.substr(0, 2)), index(move.substr(3, 2)), 0));
}

std::string ktNotation::coordinate(const ktSimpleMove& m) {
    std::string text = nameOf(m.from) + nameOf(m.to);
    // A queened record whose promotionTo is 0 still gets its letter, as in "e7e8q".
    if (m.queened || m.promotionTo != 0) {
        text += static_cast<char>(std::tolower(promotionLetter(m.promotionTo)));
    }
    return text;
}

std::string ktNotation::algebraic(ktBoard& b, const ktSimpleMove& m) {
    // Must come before the board is indexed; the no-move placeholder has 65 for both squares and
    // ends here.
    if (m.from >= b.squares.size() || m.to >= b.squares.size()) return "--";
    // Indices grow toward the h file, so from e1 (60) a higher target is the short side and a
    // lower one the long side.
    if (m.kind() == ktMoveKind::Castling) return m.to > m.from ? "O-O" : "O-O-O";
    const rules::PieceCode piece = b.squares[m.from];
    const rules::PieceCode kind = rules::pieceType(piece);
    // An en passant target is empty before the move, so the move's kind has to be asked as well.
    const bool capture = b.squares[m.to] != rules::kEmpty || m.kind() == ktMoveKind::EnPassant;
    std::string text;
    if (kind == rules::kPawn) {
        if (capture) text += nameOf(m.from)[0], text += 'x';
        text += nameOf(m.to);
        // White promotes at the low indices, since a8 is 0, and Black at the high ones. White's
        // bound is exclusive, Black's inclusive.
        const bool lastRank = piece > 0 ? m.to < b._whitePromotionBelow : m.to >= b._blackPromotionAbove;
        if (lastRank) {
            text += '=';
            // With promotionToAny off the text is "=Q" whatever piece the record carries.
            text += promotionLetter(b.promotionToAny ? m.promotionTo : rules::kQueen);
        }
        return text;
    }
    static const char kLetters[] = " PRNBQK";  // indexed by piece kind
    text += kLetters[kind];
    // Name the file, else the rank, else both when another piece of the kind reaches the same square.
    bool clash = false, sameFile = false, sameRank = false;
    // The flags gather over all rivals before anything is written. Knights on b1 (57) and f3 (45)
    // that reach d2 have files 1 and 5, giving "Nbd2"; rooks on a1 (56) and a5 (24) that reach a3
    // share file 0 but not the rank, giving "R1a3".
    for (const auto& other : b.findStrictLegalMoves(piece > 0)) {
        if (other->to != m.to || other->from == m.from || b.squares[other->from] != piece) continue;
        clash = true;
        sameFile = sameFile || other->from % rules::kBoardWidth == m.from % rules::kBoardWidth;
        sameRank = sameRank || other->from / rules::kBoardWidth == m.from / rules::kBoardWidth;
    }
    if (clash) {
        if (!sameFile) {
            text += nameOf(m.from)[0];
        } else if (!sameRank) {
            text += nameOf(m.from)[1];
        } else {
            text += nameOf(m.from);
        }
    }
    if (capture) text += 'x';
    text += nameOf(m.to);
    return text;
}

// Check is tested first, so a side with no moves that is not in check gets no sign.
const char* ktNotation::checkSign(ktBoard& b) {
    const bool side = b.whiteTurnToMove();
    if (!b.isChecked(side)) return "";
    return b.findStrictLegalMoves(side).empty() ? "#" : "+";
}

std::string ktNotation::writeFullNotation(NotationType type, FormatType formatType) const {
    std::string text;
    if (formatType == PGN) {
        const std::pair<const char*, std::string> tags[] = {
            {"Event", "Zandor"},       {"Site", "Undefined site"}, {"Date", today()},
            {"White", "Chessplayer1"}, {"Black", "Chessplayer2"},  {"Result", "1/2-1/2"},
        };
        for (const auto& [tag, value] : tags) text += std::string("[") + tag + " \"" + value + "\"]\n";
        text += '\n';
    }
    // Without a board the result is the PGN tags and a blank line, or an empty string.
    if (!board) return text;
    auto d = board->duplicate();
    // algebraic() asks the duplicate, not the original, which promotion letter to write.
    d->promotionToAny = board->promotionToAny;
    d->revertToStart();
    std::string line;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const ktSimpleMove& m = *moves[i];
        // Even indices are White's moves: 0 gives "1. " and 2 gives "2. ".
        if (i % 2 == 0) line += std::to_string(i / 2 + 1) + ". ";
        std::string word = type == Algebraic ? algebraic(*d, m) : coordinate(m);
        // Played after the move's text is made and before its check sign is asked. The board gets
        // a copy, so the replay works on a record separate from the shared one.
        d->move(m.duplicate());
        if (type == Algebraic && m.to < d->squares.size()) word += checkSign(*d);
        line += word + ' ';
    }
    if (formatType == PGN) line += "1/2-1/2";
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return text + line + '\n';
}

std::string ktNotation::getLogFriendlyNotation() const {
    return writeFullNotation(Algebraic, None);
}

// Appends to the moves already held, while the result counts just those read by this call.
int ktNotation::Read(const std::string& curgame) {
    // Split into move words, leaving out tags, comments, move numbers, results and marks.
    std::vector<std::string> words;
    std::string word;
    int bracket = 0, brace = 0;
    // Ends the current word and keeps it if it is a move. "12.Nf3+!" becomes "Nf3" and "1...e5"
    // becomes "e5", as the part after the last dot counts; a lone "1." leaves nothing and is
    // dropped.
    auto flush = [&]() {
        std::string w;
        for (char c : word)
            if (c != '+' && c != '#' && c != '!' && c != '?') w += c;
        word.clear();
        const auto dot = w.find_last_of('.');
        if (dot != std::string::npos) w = w.substr(dot + 1);
        if (w.empty() || w == "1-0" || w == "0-1" || w == "1/2-1/2" || w == "*") return;
        words.push_back(w);
    };
    for (char c : curgame) {
        if (c == '[') ++bracket;
        if (c == '{') ++brace;
        // Taken after an opening bracket is counted and before a closing one is, so both brackets
        // are skipped with their contents. "c4{good}" still yields "c4".
        const bool skipping = bracket > 0 || brace > 0;
        if (c == ']' && bracket > 0) --bracket;
        if (c == '}' && brace > 0) --brace;
        if (skipping || std::isspace(static_cast<unsigned char>(c))) {
            flush();
            continue;
        }
        word += c;
    }
    flush();

    ktBoard replay;
    // Lets algebraic() spell each promotion by its own piece, so that "e8=N" can match.
    replay.promotionToAny = true;
    int read = 0;
    for (const std::string& w : words) {
        std::string plain = w;
        if (plain == "0-0") plain = "O-O";
        if (plain == "0-0-0") plain = "O-O-O";
        ktMovePtr match;
        for (const auto& m : replay.findStrictLegalMoves(replay.whiteTurnToMove())) {
            std::string coord = coordinate(*m);
            // A record without a chosen piece loses the added letter and matches as plain "e7e8".
            if (m->promotionTo == rules::kEmpty && coord.size() == 5) coord.pop_back();
            const std::string dashed = coord.substr(0, 2) + "-" + coord.substr(2);
            std::string san = algebraic(replay, *m);
            if (san == plain || coord == plain || dashed == plain ||
                (m->promotionTo == rules::kQueen &&
                 (coord.substr(0, 4) == plain || dashed.substr(0, 5) == plain))) {
                match = m;
                break;
            }
        }
        // The moves matched before this word stay in the list.
        if (!match) break;
        replay.move(match);
        moves.push_back(match);
        ++read;
    }
    return read;
}

std::string ktNotation::pgnDate() {
    return today();
}
