/*
 * Turns command-line words into options, moves and rules boards for the commands. A command
 * usually takes out its valued options with takeOption, hands the rest to parseArgs, and has the
 * positionals played as moves on a new board. Refused input is reported once through fail, at the
 * place where it is found; callers get an empty result and only pass on the exit code.
 */
#include "CliSupport.h"

#include <algorithm>
#include <charconv>
#include <iostream>

#include "rules/RulesFen.h"
#include "rules/ktCoordinateMoves.h"

namespace cli {

std::vector<Command>& commandTable() {
    // Created on the first call, so registrars in other source files can add commands during
    // static initialization, whatever order those files are initialized in.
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
            // Only words starting with two dashes are options; "-1" ends up among the positionals.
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

namespace {
std::unique_ptr<ktBoard> played(std::unique_ptr<ktBoard> board, const std::vector<std::string>& moves,
                                bool promotionAny) {
    // Set before the moves are played, so that the setting is in force while they are matched.
    board->promotionToAny = promotionAny;
    std::string error;
    if (!rules::playCoordinateMoves(*board, moves, error)) {
        fail(error);
        return nullptr;
    }
    return board;
}
}  // namespace

std::unique_ptr<ktBoard> playMoves(const std::vector<std::string>& moves, bool promotionAny) {
    return played(std::make_unique<ktBoard>(), moves, promotionAny);
}

std::unique_ptr<ktBoard> fenBoard(const std::string& fen) {
    FenReading read = readFen(fen);
    if (!read.board)
        fail((read.problem.malformed ? "cannot read the FEN text '"
                                     : "impossible position in the FEN text '") +
             fen + "': " + read.problem.reason);
    // read.board is a member, not a local variable, so it has to be moved explicitly: a unique_ptr
    // cannot be copied.
    return std::move(read.board);
}

std::unique_ptr<ktBoard> boardAt(const std::optional<std::string>& fen, const std::vector<std::string>& moves,
                                 bool promotionAny) {
    if (!fen) return playMoves(moves, promotionAny);
    auto board = fenBoard(*fen);
    return board ? played(std::move(board), moves, promotionAny) : nullptr;
}

std::string moveText(const ktSimpleMove& move) {
    return rules::coordinateText(move);
}

// When the name is repeated the last value wins: "--depth 3 --depth 5" gives 5 and removes all
// four words. The word after the name is taken whatever it looks like. missing is set but never
// cleared, so the caller starts it at false.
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
    // The whole text must be used up, so "12x" fails, as do an empty text, "+5" and a number too
    // large for int. "-1" parses and is then refused by its sign.
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

}  // namespace cli
