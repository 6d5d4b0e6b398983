#include "pgn/PgnReader.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "pgn/PgnReplay.h"
#include "rules/ktCoordinateMoves.h"

namespace pgn {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Characters that end a move token.
bool endsToken(char c) {
    return isSpace(c) || (c != '\0' && std::strchr("{}();[]$", c) != nullptr);
}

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

bool parseSan(std::string s, SanMove& out) {
    while (!s.empty() && s.back() != '\0' && std::strchr("+#!?", s.back()) != nullptr) s.pop_back();
    if (s == "O-O" || s == "0-0" || s == "O-O-O" || s == "0-0-0") {
        out.castle = s.size() == 3 ? 1 : 2;
        return true;
    }
    std::size_t i = 0, end = s.size();
    if (end > 0 && pieceKind(s[0]) != 0) out.piece = pieceKind(s[i++]);
    if (end >= 2 && s[end - 2] == '=' && pieceKind(s[end - 1]) >= 2 && pieceKind(s[end - 1]) <= 5) {
        out.promotion = pieceKind(s[end - 1]);
        end -= 2;
    } else if (out.piece == 1 && end >= 3 && pieceKind(s[end - 1]) >= 2 && pieceKind(s[end - 1]) <= 5) {
        out.promotion = pieceKind(s[end - 1]);  // e8Q, as some programs write it
        end -= 1;
    }
    if (end < i + 2) return false;
    const char file = s[end - 2], rank = s[end - 1];
    if (file < 'a' || file > 'h' || rank < '1' || rank > '8') return false;
    out.to = 8 * ('8' - rank) + (file - 'a');
    end -= 2;
    if (end > i && (s[end - 1] == 'x' || s[end - 1] == ':')) --end;
    for (; i < end; ++i) {
        if (s[i] >= 'a' && s[i] <= 'h' && out.fromFile < 0 && out.fromRow < 0) {
            out.fromFile = s[i] - 'a';
        } else if (s[i] >= '1' && s[i] <= '8' && out.fromRow < 0) {
            out.fromRow = '8' - s[i];
        } else {
            return false;
        }
    }
    return out.promotion == 0 || out.piece == 1;
}

class Reader {
  public:
    Reader(std::string_view text, PgnGame& game, std::string& error) : _t(text), _game(game), _error(error) {}

    bool run() {
        _game = PgnGame{};
        skipSpace();
        if (atEnd()) return fail(_line, "no PGN game in the text");
        if (!readTags()) return false;
        std::string fenError;
        _game.startFen = _game.tag("FEN");
        if (!_replay.start(_game.startFen, fenError)) return fail(_fenLine, "FEN tag: " + fenError);
        if (!readMoves()) return false;
        _game.finalFen = _replay.fen();
        _game.result = _game.tag("Result");
        if (_game.result.empty()) _game.result = _closingResult.empty() ? "*" : _closingResult;
        return true;
    }

  private:
    bool atEnd() const { return _i >= _t.size(); }
    char peek() const { return _t[_i]; }
    void advance() {
        if (_t[_i] == '\n') ++_line;
        ++_i;
    }
    bool atLineStart() const { return _i == 0 || _t[_i - 1] == '\n'; }
    void skipLine() {
        while (!atEnd() && peek() != '\n') advance();
    }

    // Skips white space, ";" comments and "%" escape lines.
    void skipSpace() {
        while (!atEnd()) {
            if (isSpace(peek())) {
                advance();
            } else if (peek() == ';' || (peek() == '%' && atLineStart())) {
                skipLine();
            } else {
                break;
            }
        }
    }

    bool fail(int line, const std::string& message) {
        _error = "line " + std::to_string(line) + ": " + message;
        return false;
    }

    bool readTags() {
        while (!atEnd() && peek() == '[') {
            const int line = _line;
            advance();
            while (!atEnd() && (peek() == ' ' || peek() == '\t')) advance();
            std::string name;
            while (!atEnd() && (std::isalnum(static_cast<unsigned char>(peek())) || peek() == '_')) {
                name += peek();
                advance();
            }
            while (!atEnd() && (peek() == ' ' || peek() == '\t')) advance();
            if (name.empty() || atEnd() || peek() != '"')
                return fail(line, "malformed tag (expected [Name \"value\"])");
            advance();
            std::string value;
            bool closed = false;
            while (!atEnd() && peek() != '\n') {
                char c = peek();
                advance();
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && !atEnd() && peek() != '\n') {
                    c = peek();
                    advance();
                }
                value += c;
            }
            while (!atEnd() && (peek() == ' ' || peek() == '\t')) advance();
            if (!closed || atEnd() || peek() != ']')
                return fail(line, "malformed tag '" + name + "' (expected [Name \"value\"])");
            advance();
            if (name == "FEN") _fenLine = line;
            _game.tags.emplace_back(name, value);
            skipSpace();
        }
        return true;
    }

    std::string where() const {
        return std::string(_replay.whiteToMove() ? "White" : "Black") + " at move " +
               std::to_string(_replay.moveNumber());
    }

    bool readMoves() {
        std::vector<int> variations;  // the line each open "(" is on
        while (true) {
            skipSpace();
            if (atEnd() || peek() == '[') break;  // the end, or the next game's tags
            const int line = _line;
            const char c = peek();
            if (c == '{') {
                while (!atEnd() && peek() != '}') advance();
                if (atEnd()) return fail(line, "comment '{' is not closed");
                advance();
            } else if (c == '(') {
                variations.push_back(line);
                advance();
            } else if (c == ')') {
                if (variations.empty()) return fail(line, "')' without a variation to close");
                variations.pop_back();
                advance();
            } else if (c == '}' || c == ']') {
                return fail(line, std::string("unexpected '") + c + "'");
            } else if (c == '$') {
                advance();
                if (atEnd() || !std::isdigit(static_cast<unsigned char>(peek())))
                    return fail(line, "'$' without a number");
                while (!atEnd() && std::isdigit(static_cast<unsigned char>(peek()))) advance();
            } else {
                std::string token;
                while (!atEnd() && !endsToken(peek())) {
                    token += peek();
                    advance();
                }
                if (!variations.empty()) continue;  // moves of a variation are not played
                if (token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*") {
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
        if (dots == token.size()) return true;
        if (dots > digits) token = token.substr(dots);
        if (token.find_first_not_of("!?") == std::string::npos || token == "e.p.") return true;

        SanMove san;
        if (!parseSan(token, san)) return fail(line, "'" + token + "' is not a move (" + where() + ")");
        ktBoard& b = _replay.board();
        ktMovePtr match;
        int matches = 0;
        for (const auto& m : _replay.legalMoves()) {
            const bool castling = m->kind() == ktMoveKind::Castling;
            if (san.castle != 0) {
                if (!castling || (m->to > m->from) != (san.castle == 1)) continue;
            } else {
                if (castling || m->to != san.to || std::abs(b.squares[m->from]) != san.piece) continue;
                if (san.fromFile >= 0 && m->from % 8 != san.fromFile) continue;
                if (san.fromRow >= 0 && m->from / 8 != san.fromRow) continue;
                // A promotion without a piece makes a queen, as most programs read it.
                if (m->canBePromoted ? std::abs(m->promotionTo) != (san.promotion ? san.promotion : 5)
                                     : san.promotion != 0)
                    continue;
            }
            if (!match) match = m;
            ++matches;
        }
        if (matches == 0) return fail(line, "illegal move '" + token + "' for " + where());
        if (matches > 1) return fail(line, "ambiguous move '" + token + "' for " + where());
        _game.moves.push_back(rules::coordinateText(*match));
        _game.san.push_back(_replay.play(match));
        return true;
    }

    std::string_view _t;
    PgnGame& _game;
    std::string& _error;
    std::size_t _i = 0;
    int _line = 1;
    int _fenLine = 1;
    std::string _closingResult;
    Replay _replay;
};

}  // namespace

std::string PgnGame::tag(const std::string& name) const {
    for (const auto& [key, value] : tags)
        if (key == name) return value;
    return std::string();
}

bool readGame(std::string_view text, PgnGame& game, std::string& error) {
    return Reader(text, game, error).run();
}

}  // namespace pgn
