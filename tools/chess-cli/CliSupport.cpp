#include "CliSupport.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <iostream>

#include "rules/SquareNames.h"

namespace cli {

std::vector<Command>& commandTable() {
    static std::vector<Command> table;
    return table;
}

int fail(const std::string& message) {
    std::cerr << "chess-cli: " << message << '\n';
    return kUsageError;
}

bool ParsedArgs::has(const std::string& flag) const {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

std::optional<ParsedArgs> parseArgs(const Args& args, const std::vector<std::string>& allowedFlags) {
    ParsedArgs parsed;
    for (const std::string& a : args) {
        if (a == "--promotion-any") {
            parsed.promotionAny = true;
        } else if (a.rfind("--", 0) == 0) {
            if (std::find(allowedFlags.begin(), allowedFlags.end(), a) == allowedFlags.end()) {
                fail("unknown option '" + a + "'");
                return std::nullopt;
            }
            parsed.flags.push_back(a);
        } else {
            parsed.positionals.push_back(a);
        }
    }
    return parsed;
}

static int squareIndex(const std::string& text, std::size_t at) {
    const char f = text[at];
    const char r = text[at + 1];
    if (f < 'a' || f > 'h' || r < '1' || r > '8') return -1;
    return 8 * ('8' - r) + (f - 'a');
}

static int promotionKind(char letter) {
    switch (letter) {
        case 'n':
            return 3;
        case 'b':
            return 4;
        case 'r':
            return 2;
        case 'q':
            return 5;
        default:
            return 0;
    }
}

std::unique_ptr<ktBoard> playMoves(const std::vector<std::string>& moves, bool promotionAny) {
    auto board = std::make_unique<ktBoard>();
    board->promotionToAny = promotionAny;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const std::string& text = moves[i];
        const std::string where = "move '" + text + "' at ply " + std::to_string(i + 1);
        const int from = text.size() == 4 || text.size() == 5 ? squareIndex(text, 0) : -1;
        const int to = from >= 0 ? squareIndex(text, 2) : -1;
        const int kind = text.size() == 5 ? promotionKind(text[4]) : 0;
        if (from < 0 || to < 0 || (text.size() == 5 && kind == 0)) {
            fail("malformed " + where + " (expected coordinates such as e2e4 or e7e8q)");
            return nullptr;
        }
        const ktMoveList legal = board->findStrictLegalMoves(board->whiteTurnToMove());
        const bool choices = std::any_of(legal.begin(), legal.end(), [&](const ktMovePtr& m) {
            return m->from == from && m->to == to && m->canBePromoted;
        });
        const std::int8_t piece = board->squares[from];
        const bool promotes = std::abs(piece) == 1 && (piece > 0 ? to < 8 : to >= 56);
        if (kind != 0 && !promotes) {
            fail("illegal " + where + ": only a pawn reaching the last rank takes a promotion letter");
            return nullptr;
        }
        if (choices && kind == 0) {
            fail("illegal " + where + ": a promotion needs a letter (n, b, r or q)");
            return nullptr;
        }
        ktMovePtr match;
        for (const auto& m : legal) {
            if (m->from != from || m->to != to) continue;
            if (choices && std::abs(m->promotionTo) != kind) continue;
            match = m;
            break;
        }
        if (!match) {
            fail("illegal " + where + ": not a legal move for " +
                 (board->whiteTurnToMove() ? std::string("White") : std::string("Black")));
            return nullptr;
        }
        board->move(match);
    }
    return board;
}

std::string moveText(const ktSimpleMove& move) {
    auto name = [](std::uint8_t s) { return s < 64 ? rules::kSharedSquareNames[s] : std::string("--"); };
    std::string text = name(move.from) + name(move.to);
    switch (std::abs(move.promotionTo)) {
        case 2:
            text += 'r';
            break;
        case 3:
            text += 'n';
            break;
        case 4:
            text += 'b';
            break;
        case 5:
            text += 'q';
            break;
        default:
            break;
    }
    return text;
}

std::optional<std::string> takeOption(Args& args, const std::string& name, bool& missing) {
    std::optional<std::string> value;
    for (std::size_t i = 0; i < args.size();) {
        if (args[i] != name) {
            ++i;
            continue;
        }
        if (i + 1 >= args.size()) {
            missing = true;
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        value = args[i + 1];
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                   args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    }
    return value;
}

std::optional<int> parseCount(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

}  // namespace cli
