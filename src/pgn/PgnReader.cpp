/*
 * Parses one game in a single forward pass and plays its main line on a rules board, so a text is
 * accepted only when its moves are legal. Reader::run takes the tags first, because the FEN tag
 * decides the position the replay starts from, then the movetext, and compares the results last.
 * Source hands out characters from a block buffer and counts the lines that messages cite. A
 * failure stops the reading and may leave the game partly filled, while a wrong mark or result
 * only adds a warning.
 */
#include "pgn/PgnReader.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>

#include "pgn/PgnOutcome.h"
#include "pgn/PgnReplay.h"
#include "rules/ktCoordinateMoves.h"

namespace pgn {
namespace {

// A fixed set, unlike std::isspace: it does not depend on the locale and takes negative char
// values without a cast.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Characters that end a move token.
bool endsToken(char c) {
    return isSpace(c) || (c != '\0' && std::strchr("{}();[]$", c) != nullptr);
}

// Only capitals name a piece, so the file letter 'b' is not taken for a bishop. 0 means no piece
// letter; a pawn, code 1, has none.
int pieceKind(char letter) {
    switch (letter) {
        case 'R':
            return 2;
        case 'N':
            return 3;
        case 'B':
            return 4;
        case 'Q':
            return 5;
        case 'K':
            return 6;
        default:
            return 0;
    }
}

// A move as standard algebraic notation describes it; -1 where the text leaves it open.
struct SanMove {
    int piece = 1;
    int fromFile = -1;
    int fromRow = -1;  // 0 for rank 8, as square indices count
    int to = -1;
    int promotion = 0;
    int castle = 0;  // 1 king's side, 2 queen's side
};

// Works from both ends: marks, promotion and target square come off the back and the piece letter
// off the front, so only a capture sign and hints about the origin may remain between. "Nbd7+"
// gives piece 3, to = 8 * 1 + 3 = 11 and fromFile = 1.
bool parseSan(std::string s, SanMove& out) {
    while (!s.empty() && s.back() != '\0' && std::strchr("+#!?", s.back()) != nullptr) s.pop_back();
    if (s == "O-O" || s == "0-0" || s == "O-O-O" || s == "0-0-0") {
        out.castle = s.size() == 3 ? 1 : 2;
        return true;
    }
    std::size_t i = 0, end = s.size();
    if (end > 0 && pieceKind(s[0]) != 0) out.piece = pieceKind(s[i++]);
    // The range 2 to 5 keeps the king out as a promotion piece.
    if (end >= 2 && s[end - 2] == '=' && pieceKind(s[end - 1]) >= 2 && pieceKind(s[end - 1]) <= 5) {
        out.promotion = pieceKind(s[end - 1]);
        end -= 2;
    } else if (out.piece == 1 && end >= 3 && pieceKind(s[end - 1]) >= 2 && pieceKind(s[end - 1]) <= 5) {
        out.promotion = pieceKind(s[end - 1]);  // e8Q, as some programs write it
        end -= 1;
    }
    // The target square needs two characters after the piece letter. This also keeps end - 2 from
    // wrapping below zero: "=Q" has end at 0 by now.
    if (end < i + 2) return false;
    const char file = s[end - 2], rank = s[end - 1];
    if (file < 'a' || file > 'h' || rank < '1' || rank > '8') return false;
    // Squares count from a8 = 0 to h1 = 63, so e4 is 8 * 4 + 4 = 36.
    out.to = 8 * ('8' - rank) + (file - 'a');
    end -= 2;
    if (end > i && (s[end - 1] == 'x' || s[end - 1] == ':')) --end;
    for (; i < end; ++i) {
        // A file is accepted only before a row: "Qh4e1" gives file 7 and row 4, while "Q4he1" is
        // refused.
        if (s[i] >= 'a' && s[i] <= 'h' && out.fromFile < 0 && out.fromRow < 0) {
            out.fromFile = s[i] - 'a';
        } else if (s[i] >= '1' && s[i] <= '8' && out.fromRow < 0) {
            out.fromRow = '8' - s[i];
        } else {
            return false;
        }
    }
    // Only a pawn promotes, so "Nf8=Q" is refused here although each of its parts is well formed.
    return out.promotion == 0 || out.piece == 1;
}

// The text of a game, read a block at a time: only the game being read is ever held.
class Source {
  public:
    explicit Source(std::istream& in) : _in(in) {
        fill();
        // A UTF-8 byte order mark before the first tag.
        if (_length >= 3 && std::memcmp(_buffer, "\xEF\xBB\xBF", 3) == 0) _at = 3;
    }
    // Doubles as the refill: when the block is used up the next one is loaded, and only a block
    // that comes back empty means the end.
    bool atEnd() {
        if (_at < _length) return false;
        fill();
        return _at >= _length;
    }
    // Only after atEnd() said false.
    char peek() const { return _buffer[_at]; }
    // In "\r\n" the count rises at the '\r' and the '\n' adds nothing. This holds across two
    // blocks as well, because _previous survives fill().
    void advance() {
        const char c = _buffer[_at++];
        // "\r\n", "\n" and "\r" each end a line.
        if (c == '\r' || (c == '\n' && _previous != '\r')) ++_line;
        _previous = c;
    }
    int line() const { return _line; }
    bool atLineStart() const { return _previous == '\n' || _previous == '\r'; }
    bool bad() const { return _in.bad(); }

  private:
    void fill() {
        _at = _length = 0;
        // A read that comes up short still delivers its bytes through gcount() but leaves the
        // stream failed, so the next call stops here with an empty block.
        if (!_in) return;
        _in.read(_buffer, sizeof _buffer);
        _length = static_cast<std::size_t>(_in.gcount());
    }

    std::istream& _in;
    char _buffer[1 << 16];
    std::size_t _at = 0, _length = 0;
    int _line = 1;
    // Starts as a line end so that a "%" as the very first character counts as an escape line.
    char _previous = '\n';
};

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

bool isResult(const std::string& token) {
    return token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*";
}

// Longer tokens are not moves; only so much of one is kept for the message.
constexpr std::size_t kTokenLimit = 64;
// Far more than any tag roster needs.
constexpr std::size_t kTagBytesLimit = 1 << 20;

// Holds the state of one reading. The game and the error text belong to the caller and are filled
// in place, so they must outlive the reader.
class Reader {
  public:
    Reader(std::istream& in, PgnGame& game, std::string& error) : _s(in), _game(game), _error(error) {}

    bool run() {
        _game = PgnGame{};
        skipSpace();
        if (_s.atEnd())
            return fail(_s.line(), _s.bad() ? "the text could not be read" : "no PGN game in the text");
        if (!readTags()) return false;
        std::string fenError;
        // A missing FEN tag and an empty one both give empty text, which makes the replay use the
        // standard start.
        _game.startFen = _game.tag("FEN");
        if (!_replay.start(_game.startFen, fenError)) return fail(_fenLine, "FEN tag: " + fenError);
        if (!readMoves()) return false;
        // To the parser a stream that breaks looks like the end of the text, and moves may end
        // without a result. Without this check a cut-off game would pass as complete.
        if (_s.bad()) return fail(_s.line(), "the text could not be read");
        _game.finalFen = _replay.fen();
        _game.result = _game.tag("Result");
        // The result must be settled before checkResult, which compares it with the final
        // position.
        if (_game.result.empty()) _game.result = _closingResult.empty() ? "*" : _closingResult;
        checkResult();
        return true;
    }

  private:
    bool atEnd() { return _s.atEnd(); }
    char peek() const { return _s.peek(); }
    void advance() { _s.advance(); }
    void skipLine() {
        while (!atEnd() && !isLineEnd(peek())) advance();
    }

    // Skips white space, ";" comments and "%" escape lines.
    void skipSpace() {
        while (!atEnd()) {
            if (isSpace(peek())) {
                advance();
            } else if (peek() == ';' || (peek() == '%' && _s.atLineStart())) {
                skipLine();
            } else {
                break;
            }
        }
    }

    // At a "{": skips the comment, whatever its length.
    bool skipComment() {
        // Kept from the opening brace, since an unclosed comment is noticed only at the end of the
        // text. Comments do not nest: the first '}' closes.
        const int line = _s.line();
        while (!atEnd() && peek() != '}') advance();
        if (atEnd()) return fail(line, "comment '{' is not closed");
        advance();
        return true;
    }

    bool fail(int line, const std::string& message) {
        _error = "line " + std::to_string(line) + ": " + message;
        return false;
    }

    void warn(int line, const std::string& message) {
        _game.warnings.push_back("line " + std::to_string(line) + ": " + message);
    }

    void skipBlanks() {
        while (!atEnd() && (peek() == ' ' || peek() == '\t')) advance();
    }

    bool readTags() {
        std::size_t held = 0;
        while (true) {
            skipSpace();
            if (!atEnd() && peek() == '{') {
                if (!skipComment()) return false;
                continue;
            }
            // Anything but '[' ends the tags and stays unread for readMoves, so a game with no
            // tags at all is accepted.
            if (atEnd() || peek() != '[') return true;
            const int line = _s.line();
            advance();
            skipBlanks();
            std::string name;
            while (!atEnd() && (std::isalnum(static_cast<unsigned char>(peek())) || peek() == '_')) {
                name += peek();
                advance();
            }
            skipBlanks();
            if (name.empty() || atEnd() || peek() != '"')
                return fail(line, "malformed tag (expected [Name \"value\"])");
            advance();
            std::string value;
            bool closed = false;
            // A value must close on its own line. Stopping at the line end keeps a missing quote
            // from swallowing the moves.
            while (!atEnd() && !isLineEnd(peek())) {
                char c = peek();
                advance();
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && !atEnd() && !isLineEnd(peek())) {
                    c = peek();
                    advance();
                }
                value += c;
            }
            skipBlanks();
            if (!closed || atEnd() || peek() != ']')
                return fail(line, "malformed tag '" + name + "' (expected [Name \"value\"])");
            advance();
            // The limit covers the names and values of all tags together, not each tag alone.
            held += name.size() + value.size();
            if (held > kTagBytesLimit) return fail(line, "the tags of the game take more than 1 MB");
            if (name == "FEN") _fenLine = line;
            _game.tags.emplace_back(std::move(name), std::move(value));
        }
    }

    std::string where() const {
        return std::string(_replay.whiteToMove() ? "White" : "Black") + " at move " +
               std::to_string(_replay.moveNumber());
    }

    bool readMoves() {
        std::vector<int> variations;  // the line each open "(" is on
        while (true) {
            skipSpace();
            // Moves that stop without a closing result are accepted; _closingResult then stays
            // empty.
            if (atEnd()) break;
            const int line = _s.line();
            const char c = peek();
            if (c == '{') {
                if (!skipComment()) return false;
            } else if (c == '(') {
                // Variations nest, so each '(' is pushed and each ')' drops the innermost one.
                variations.push_back(line);
                advance();
            } else if (c == ')') {
                if (variations.empty()) return fail(line, "')' without a variation to close");
                variations.pop_back();
                advance();
            } else if (c == '[') {
                // Tags come before the moves; a game ends with its result.
                return fail(line, "'[' inside the moves (a game's moves end with 1-0, 0-1, 1/2-1/2 or *)");
            } else if (c == '}' || c == ']') {
                return fail(line, std::string("unexpected '") + c + "'");
            } else if (c == '$') {
                advance();
                if (atEnd() || !std::isdigit(static_cast<unsigned char>(peek())))
                    return fail(line, "'$' without a number");
                while (!atEnd() && std::isdigit(static_cast<unsigned char>(peek()))) advance();
            } else {
                // Every character that ends a token is handled by skipSpace or a branch above, so
                // the loop below takes at least one character and the outer loop moves on. A
                // character added to endsToken needs its own handling too, or this would spin
                // forever.
                std::string token;
                while (!atEnd() && !endsToken(peek())) {
                    if (token.size() < kTokenLimit) token += peek();
                    advance();
                }
                if (!variations.empty()) continue;  // moves of a variation are not played
                // Tested before playToken, which would refuse "1-0" as a move. A result inside a
                // variation has been dropped by now, so it does not end the game.
                if (isResult(token)) {
                    _closingResult = token;
                    return true;
                }
                if (!playToken(token, line)) return false;
            }
        }
        if (!variations.empty()) return fail(variations.back(), "variation '(' is not closed");
        return true;
    }

    bool playToken(std::string token, int line) {
        // A move number (12. or 12...) may stand alone or be joined to the move.
        std::size_t digits = 0;
        while (digits < token.size() && std::isdigit(static_cast<unsigned char>(token[digits]))) ++digits;
        std::size_t dots = digits;
        while (dots < token.size() && token[dots] == '.') ++dots;
        // Nothing but digits and dots, such as "12", "12." or "...", is a number standing alone.
        if (dots == token.size()) return true;
        // The digits are cut off only when dots follow: "12.e4" becomes "e4", while "0-0" keeps
        // its first zero and is read as castling.
        if (dots > digits) token = token.substr(dots);
        if (token.find_first_not_of("!?") == std::string::npos || token == "e.p.") return true;

        SanMove san;
        if (!parseSan(token, san)) return fail(line, "'" + token + "' is not a move (" + where() + ")");
        // Tested before the move is played, so a game of exactly 12000 plies is read and the next
        // move is refused.
        if (_replay.plies() >= static_cast<int>(kMaxPlies))
            return fail(line, "the game goes on past " + std::to_string(kMaxPlies) +
                                  " plies; longer games are not read");
        ktBoard& b = _replay.board();
        ktMovePtr match;
        int matches = 0;
        for (const auto& m : _replay.legalMoves()) {
            const bool castling = m->kind() == ktMoveKind::Castling;
            if (san.castle != 0) {
                // Within a row the index grows towards the h-file, so White's 60 to 62 is the
                // king's side and 60 to 58 the queen's.
                if (!castling || (m->to > m->from) != (san.castle == 1)) continue;
            } else {
                // The sign of a square's code is its colour, so it is dropped for the comparison.
                // Castling moves are skipped here, which means castling written as "Kg1" finds no
                // match.
                if (castling || m->to != san.to || std::abs(b.squares[m->from]) != san.piece) continue;
                if (san.fromFile >= 0 && m->from % 8 != san.fromFile) continue;
                if (san.fromRow >= 0 && m->from / 8 != san.fromRow) continue;
                // A promotion without a piece makes a queen, as most programs read it.
                if (m->canBePromoted ? std::abs(m->promotionTo) != (san.promotion ? san.promotion : 5)
                                     : san.promotion != 0)
                    continue;
            }
            // The search goes on after the first match, because a second one shows the text to be
            // ambiguous, as "Nd7" is when two knights can go there.
            if (!match) match = m;
            ++matches;
        }
        if (matches == 0) return fail(line, "illegal move '" + token + "' for " + where());
        if (matches > 1) return fail(line, "ambiguous move '" + token + "' for " + where());
        // Taken before play(), which passes the turn and may raise the move number.
        const std::string mover = where();
        _game.moves.push_back(rules::coordinateText(*match));
        _game.san.push_back(_replay.play(match));
        checkMark(token, _game.san.back(), mover, line);
        return true;
    }

    // The "+" or "#" a move is written with against what it does.
    void checkMark(const std::string& token, const std::string& played, const std::string& mover, int line) {
        // The written mark is searched for anywhere in the token, since "!" or "?" may follow it.
        // In the program's own text it is the last character.
        const char written = token.find('#') != std::string::npos   ? '#'
                             : token.find('+') != std::string::npos ? '+'
                                                                    : ' ';
        const char does = played.back() == '#' || played.back() == '+' ? played.back() : ' ';
        if (written == does) return;
        std::string what = "'" + token + "' (" + mover + ") ";
        if (does == ' ')
            what += std::string("is marked '") + written + "' but gives no check";
        else if (written == ' ')
            what += does == '#' ? "mates but is not marked '#'" : "gives check but is not marked '+'";
        else
            what += does == '#' ? "mates: its mark is '#', not '+'"
                                : "gives check but is not mate: its mark is '+'";
        warn(line, what);
    }

    // The result the file gives against the one the moves leave no choice about.
    void checkResult() {
        const int line = _s.line();
        const std::string tag = _game.tag("Result");
        // When tag and closing result differ the tag has already won, so this only warns.
        if (!tag.empty() && !_closingResult.empty() && tag != _closingResult)
            warn(line, "the Result tag says '" + tag + "' but the moves end with '" + _closingResult + "'");
        const PositionOutcome outcome = outcomeOf(_replay.board());
        // Where play could go on, the game may have ended by resignation or agreement, so the
        // board cannot contradict the file.
        if (!outcome.forced) return;
        const std::string due = resultText(outcome.result);
        if (_game.result == due) return;
        const char* how = outcome.result == Result::Draw ? "a draw" : "mate";
        warn(line, "the result is '" + _game.result + "' but the moves end in " + how + ": '" + due + "'");
    }

    Source _s;
    PgnGame& _game;
    std::string& _error;
    int _fenLine = 1;
    std::string _closingResult;
    Replay _replay;
};

}  // namespace

std::string PgnGame::tag(const std::string& name) const {
    // With duplicate names the first tag in the text wins.
    for (const auto& [key, value] : tags)
        if (key == name) return value;
    return std::string();
}

bool readGame(std::istream& in, PgnGame& game, std::string& error) {
    // The reader's block buffer is large: it lives on the heap, not on the caller's stack.
    return std::make_unique<Reader>(in, game, error)->run();
}

bool readGame(std::string_view text, PgnGame& game, std::string& error) {
    std::istringstream in{std::string(text)};
    return readGame(in, game, error);
}

}  // namespace pgn
