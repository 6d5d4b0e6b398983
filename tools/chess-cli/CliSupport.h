#pragma once
// Helpers shared by the command groups: option parsing, playing MOVE lists, the error exit.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Commands.h"
#include "rules/ktBoard.h"

namespace cli {

constexpr int kUsageError = 2;

// Prints "chess-cli: <message>" on stderr and returns the usage error code.
int fail(const std::string& message);

// Arguments split into the options every command takes, the flags a command allows, and positionals.
struct ParsedArgs {
    bool promotionAny = false;
    std::vector<std::string> flags;        // flags given, from the allowed list
    std::vector<std::string> positionals;  // everything else, in order
    std::optional<std::string> fen;        // --fen FEN, for the boards that read FEN
    bool has(const std::string& flag) const;
};

// Returns nothing (after printing an error) when an option is unknown.
std::optional<ParsedArgs> parseArgs(const Args& args, const std::vector<std::string>& allowedFlags);

// A board after playing coordinate moves (e2e4, e7e8q) from the start position, each matched against the
// strict legal moves of the side to move. Returns null after printing an error naming the move and its ply.
std::unique_ptr<ktBoard> playMoves(const std::vector<std::string>& moves, bool promotionAny);

// The rules board of a FEN text of all six fields; null after printing why the text is refused.
std::unique_ptr<ktBoard> fenBoard(const std::string& fen);

// The rules board set up from --fen when given (by fenBoard), else the start position, then the MOVEs
// played on it. Returns null after printing the error.
std::unique_ptr<ktBoard> boardAt(const std::optional<std::string>& fen, const std::vector<std::string>& moves,
                                 bool promotionAny);

// The coordinate text of a record: from, to and the promotion letter when one is chosen.
std::string moveText(const ktSimpleMove& move);

// Removes `name VALUE` from args and returns VALUE; sets missing when the name ends the list.
std::optional<std::string> takeOption(Args& args, const std::string& name, bool& missing);

// Parses a non-negative decimal integer.
std::optional<int> parseCount(const std::string& text);

}  // namespace cli
