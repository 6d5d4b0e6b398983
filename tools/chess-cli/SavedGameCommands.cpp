// Saved games and stage ladders: thin wrappers over the libraries' own command functions.
#include <iostream>

#include "Commands.h"
#include "session/saved/SnapshotCli.h"
#include "settings/StagesCli.h"

namespace {

// The lambda only supplies the two streams and passes on the return value of snapshotCommand as
// the exit status. The arguments go through unparsed, without parseArgs, so checking them is left
// to that function. Registration needs the cli:: prefix because this file stays outside that
// namespace.
const cli::CommandRegistrar snapshotCmd{{
    "snapshot",
    "write or read a saved-game snapshot file",
    "usage: chess-cli snapshot write FILE [--level N] [--player-black] [--promotion-any] [MOVE...]\n"
    "       chess-cli snapshot read FILE\n"
    "\n"
    "write  plays the MOVEs from the start position on a rules board and writes the snapshot the game\n"
    "       would save at that point: level N (default 0), the player as White unless --player-black.\n"
    "read   prints one 'key value' per line: level, playerIsWhite, whiteHasCastled, blackHasCastled,\n"
    "       moveCount, undoCount, moves (coordinate text) and fen (the position after replaying the\n"
    "       moves on a new board). An unreadable file prints 'Load Error' on stderr and exits 1.\n",
    [](const cli::Args& args) { return snapshotCommand(args, std::cout, std::cerr); },
}};

// Wired like snapshot: arguments go in untouched and the return value comes back as the exit
// status. The help describes creating the folder and missing ladder files, so running this command
// can change the disk even though its output is only a listing.
const cli::CommandRegistrar stagesCmd{{
    "stages",
    "load the stage ladders from a folder and print each level's current stage",
    "usage: chess-cli stages DIR\n"
    "\n"
    "Loads the four stage ladders from DIR (creating the folder and any missing ladder file) and prints\n"
    "the current stage of each computer level, one 'LEVEL N' line each (EASY, MEDIUM, HARD, EXPERT,\n"
    "MASTER).\n",
    [](const cli::Args& args) { return stagesCommand(args, std::cout, std::cerr); },
}};

}  // namespace
