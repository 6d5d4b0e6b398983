// Commands on PGN files: pgn-check.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "CliSupport.h"
#include "Commands.h"
#include "pgn/PgnReader.h"

namespace cli {
namespace {

int runPgnCheck(const Args& args) {
    auto parsed = parseArgs(args, {});
    if (!parsed) return kUsageError;
    if (parsed->positionals.size() != 1) return fail("pgn-check needs one FILE");
    const std::string& file = parsed->positionals[0];
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(file + ": " + std::strerror(errno));
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return fail(file + ": could not be read");

    pgn::PgnGame game;
    std::string error;
    if (!pgn::readGame(bytes.str(), game, error)) return fail(file + ": " + error);
    std::cout << "moves";
    for (const auto& m : game.moves) std::cout << ' ' << m;
    std::cout << "\nfen " << game.finalFen << "\nresult " << game.result << '\n';
    return 0;
}

const CommandRegistrar pgnCheck{
    {"pgn-check", "read a PGN file: its moves, final position and result",
     "usage: chess-cli pgn-check FILE\n"
     "Reads the main line of the first game in FILE (tags, move numbers, comments, variations and NAGs\n"
     "are skipped; a FEN tag sets the start position) and prints three lines: 'moves' and the moves in\n"
     "coordinate text (e2e4, e7e8q), 'fen' and the position after them, 'result' and the Result tag\n"
     "(else the result at the end of the moves, else '*').\n"
     "A file that does not parse is reported on stderr with the line of the fault (and the move), and a\n"
     "file that cannot be read with the system's reason; both exit with status 2.\n",
     runPgnCheck}};

}  // namespace
}  // namespace cli
