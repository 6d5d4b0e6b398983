// The game as standard PGN (pgn) and commands on PGN files (pgn-check).
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

#include "CliSupport.h"
#include "Commands.h"
#include "pgn/PgnOutcome.h"
#include "pgn/PgnReader.h"
#include "pgn/PgnWriter.h"

namespace cli {
namespace {

// The --fen value is dealt with on a copy of the arguments before parseArgs sees them. The MOVEs
// are then replayed on a rules board, and the start FEN, the coordinate moves and the outcome read
// from that board go to the writer. Nothing reaches stdout until writeGame has succeeded, so a
// failure never leaves half a game there.
int runPgn(const Args& args) {
    Args rest = args;
    bool fenMissing = false;
    const auto fen = takeOption(rest, "--fen", fenMissing);
    if (fenMissing) return fail("--fen needs a FEN text");
    auto parsed = parseArgs(rest, {});
    if (!parsed) return kUsageError;
    auto board = boardAt(fen, parsed->positionals, parsed->promotionAny);
    if (!board) return kUsageError;
    // The tags and players of a two-player game of the game's own.
    pgn::GameRecord game;
    // Without --fen this is the empty string, so an empty startFen marks a game from the start
    // position.
    game.startFen = fen.value_or("");
    // Without the double step a FEN's en passant square stands for: it was not played here.
    const std::size_t setUp = board->moves.size() - parsed->positionals.size();
    // Entries that boardAt put ahead of the MOVEs are skipped by count. With one such entry and
    // three MOVEs, board->moves holds 4, setUp is 4 - 3 = 1, and the copy begins at index 1; with
    // none it begins at 0. This relies on each MOVE adding one entry, as the unsigned subtraction
    // would wrap if there were fewer entries than MOVEs.
    game.moves = pgn::coordinateMoves(
        ktMoveList(board->moves.begin() + static_cast<std::ptrdiff_t>(setUp), board->moves.end()));
    game.result = pgn::outcomeOf(*board).result;
    // Only an unfinished game sets termination here; a decided or drawn one keeps the default of
    // GameRecord.
    if (game.result == pgn::Result::Unfinished) game.termination = "unterminated";
    std::string text, error;
    if (!pgn::writeGame(game, text, error)) return fail(error);
    std::cout << text;
    return 0;
}

// The three result lines go to stdout and the warnings to stderr, so a script can read the result
// without filtering. Warnings leave the exit status at 0; only a failed open, a failed read or
// wrong arguments change it.
int runPgnCheck(const Args& args) {
    auto parsed = parseArgs(args, {});
    if (!parsed) return kUsageError;
    if (parsed->positionals.size() != 1) return fail("pgn-check needs one FILE");
    const std::string& file = parsed->positionals[0];
    // Binary mode hands the reader the bytes as stored, without the line-end translation some
    // platforms do in text mode.
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(file + ": " + std::strerror(errno));

    pgn::PgnGame game;
    std::string error;
    if (!pgn::readGame(in, game, error)) return fail(file + ": " + error);
    for (const auto& warning : game.warnings)
        std::cerr << "chess-cli: " << file << ": warning: " << warning << '\n';
    std::cout << "moves";
    // The space comes before each move, so a game without moves prints a bare 'moves' with no
    // trailing blank.
    for (const auto& m : game.moves) std::cout << ' ' << m;
    std::cout << "\nfen " << game.finalFen << "\nresult " << game.result << '\n';
    return 0;
}

// Registration happens as a side effect of constructing this object during static initialisation,
// so a new command needs only another such object.
const CommandRegistrar pgnWrite{
    {"pgn", "the game as standard PGN",
     "usage: chess-cli pgn [--fen FEN] [--promotion-any] [MOVE...]\n"
     "Prints the game of the MOVEs as the game writes a two-player game in PGN: the tags Event, Site,\n"
     "Date, Round, White, Black, Result, then Termination and PlyCount, and the moves in standard\n"
     "algebraic notation in lines shorter than 80 characters. The result is the position's: 1-0 or 0-1\n"
     "after mate, 1/2-1/2 after a draw the game plays by, * while the game goes on. With --fen the game\n"
     "begins from FEN (as for chess-cli legal) and carries the SetUp and FEN tags.\n"
     "MOVE is coordinate text from the start position (e2e4, e7e8q), as for chess-cli legal;\n"
     "--promotion-any lets a promotion choose its piece (a promotion MOVE then needs its letter).\n",
     runPgn}};

const CommandRegistrar pgnCheck{
    {"pgn-check", "read a PGN file: its moves, final position and result",
     "usage: chess-cli pgn-check FILE\n"
     "Reads the main line of the first game in FILE (tags, move numbers, comments, variations and NAGs\n"
     "are skipped; a FEN tag sets the start position) and prints three lines: 'moves' and the moves in\n"
     "coordinate text (e2e4, e7e8q), 'fen' and the position after them, 'result' and the Result tag\n"
     "(else the result at the end of the moves, else '*').\n"
     "Only the first game is read, as far as its end; a game of more than 12000 plies is refused.\n"
     "A file that does not parse is reported on stderr with the line of the fault (and the move), and a\n"
     "file that cannot be read with the system's reason; both exit with status 2.\n"
     "Where the file disagrees with its moves, a warning on stderr names the line (exit status 0): a\n"
     "'+' or '#' the move does not earn or leaves out, a result that the final position's mate,\n"
     "stalemate or dead draw rules out, a Result tag unlike the result closing the moves.\n",
     runPgnCheck}};

}  // namespace
}  // namespace cli
