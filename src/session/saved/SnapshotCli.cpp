/*
 * Turns the words after "snapshot" into either a saved-game file or a printed report of one.
 * Writing parses the options, plays the moves on a fresh board and copies that board's history and
 * counters into a ChessSnapshot. Reading goes the other way: the file becomes a snapshot, the
 * snapshot is replayed on a board, and the report is printed only once both steps succeed. Every
 * outcome is an exit code handed up through snapshotCommand, with failures explained on err.
 */
#include "session/saved/SnapshotCli.h"

#include <filesystem>
#include <system_error>

#include "platform/base/Log.h"
#include "rules/ktBoard.h"
#include "rules/ktCoordinateMoves.h"
#include "session/saved/ChessProgressUtils.h"
#include "settings/ZPlayerPrefs.h"

namespace {

// Also returned when a move cannot be played, so a bad move list exits like a bad option and not
// like a failed write.
constexpr int kUsage = 2;

// Returns the code so that a caller can report and leave in a single return statement.
int usage(std::ostream& err, const std::string& message) {
    err << "chess-cli: " << message << '\n';
    return kUsage;
}

// Plays coordinate moves from the start position, each one of the strict legal moves of the side to move.
bool playMoves(ktBoard& board, const std::vector<std::string>& moves, std::ostream& err) {
    std::string error;
    if (rules::playCoordinateMoves(board, moves, error)) return true;
    // The returned code is dropped here because the caller turns false into kUsage itself.
    usage(err, error);
    return false;
}

// Options and plain words may be mixed. "a.save e2e4 --level 2 e7e5" gives file a.save, level 2
// and the moves e2e4 and e7e5.
int writeCommand(const std::vector<std::string>& args, std::ostream& err) {
    std::string file;
    bool haveFile = false;
    int level = 0;
    bool playerIsWhite = true;
    bool promotionAny = false;
    std::vector<std::string> moves;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--level") {
            // Steps onto the value so the loop does not read it again as a FILE or a move. The
            // bound is tested before args[i] is touched, which catches a trailing --level.
            if (++i >= args.size()) return usage(err, "--level needs a number");
            auto n = ZPlayerPrefs::ParseInt(args[i]);
            if (!n) return usage(err, "--level needs a number, not '" + args[i] + "'");
            // The four computer levels and the two-player game.
            if (*n < 0 || *n > 4) return usage(err, "--level must be 0 to 4, not " + std::to_string(*n));
            level = *n;
        } else if (a == "--player-black") {
            playerIsWhite = false;
        } else if (a == "--promotion-any") {
            promotionAny = true;
        } else if (a.rfind("--", 0) == 0) {
            // Matches two dashes at the very start only, so a file name beginning with them is
            // refused as an option.
            return usage(err, "unknown option '" + a + "'");
        } else if (!haveFile) {
            file = a;
            haveFile = true;
        } else {
            moves.push_back(a);
        }
    }
    if (!haveFile) return usage(err, "snapshot write needs a FILE");
    // An empty argument still sets haveFile, so it needs a test of its own.
    if (file.empty()) return usage(err, "snapshot write needs a FILE, not an empty name");

    ktBoard board;
    // Set before the moves are played, so that the board already has the setting while they are.
    board.promotionToAny = promotionAny;
    if (!playMoves(board, moves, err)) return kUsage;
    // What the session writes at a turn step: the board's history itself and its counters.
    ChessSnapshot snapshot;
    snapshot.difficutly = level;
    snapshot.whiteHasCastled = board.whiteHasCastled;
    snapshot.blackHasCastled = board.blackHasCastled;
    snapshot.playerIsWhite = playerIsWhite;
    snapshot.movesHistory = board.moves;
    snapshot.moveCount = board.moveCount;
    snapshot.undoCount = board.revertCount;
    std::string reason;
    if (!ChessProgressUtils::WriteSnapshotFile(file, snapshot, nullptr, &reason)) {
        err << "cannot write " << file << ": " << reason << '\n';
        return 1;
    }
    return 0;
}

// A missing file, damaged contents and a history that does not replay all end in the same "Load
// Error" and exit code 1. Only the detail line tells them apart.
int readCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) return usage(err, "snapshot read needs exactly one FILE");
    // The reader's own log lines would repeat what this command prints.
    platform::Log::Sink previous = platform::Log::setSink([](const std::string&) {});
    const std::string& file = args[0];
    std::string why;
    std::shared_ptr<ChessSnapshot> snapshot = ChessProgressUtils::ReadSnapshotFile(file, &why);
    ktBoard board;
    // The replay runs only on a snapshot that was read, so why holds the words of whichever step
    // failed. The replayed board also supplies the FEN printed at the end.
    bool replayed = snapshot && ChessProgressUtils::ReplaySnapshot(*snapshot, board, &why);
    // Restored before either return below, so later log lines go where they went before this
    // command.
    platform::Log::setSink(previous);
    if (!replayed) {
        // The first line is what scripts look for; the detail follows it.
        err << "Load Error\n";
        // The error_code overloads report a file system failure without throwing. The guesses
        // below apply only while why is still empty, so the reader's own explanation wins.
        std::error_code ec;
        if (why.empty() && !std::filesystem::exists(file, ec)) why = "no such file";
        if (why.empty() && std::filesystem::is_directory(file, ec)) why = "a folder, not a file";
        if (why.empty()) why = "not a saved game";
        err << "chess-cli: " << file << ": " << why << '\n';
        return 1;
    }
    auto flag = [](bool b) { return b ? "true" : "false"; };
    out << "level " << snapshot->difficutly << '\n';
    out << "playerIsWhite " << flag(snapshot->playerIsWhite) << '\n';
    out << "whiteHasCastled " << flag(snapshot->whiteHasCastled) << '\n';
    out << "blackHasCastled " << flag(snapshot->blackHasCastled) << '\n';
    out << "moveCount " << snapshot->moveCount << '\n';
    out << "undoCount " << snapshot->undoCount << '\n';
    out << "moves";
    for (const ktMovePtr& m : snapshot->movesHistory) out << ' ' << rules::coordinateText(*m);
    out << '\n';
    out << "fen " << board.boardToFEN() << '\n';
    return 0;
}

}  // namespace

int snapshotCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return usage(err, "snapshot needs 'write' or 'read'");
    // Dropping the first word is valid because an empty list has already returned.
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "write") return writeCommand(rest, err);
    if (args[0] == "read") return readCommand(rest, out, err);
    return usage(err, "unknown snapshot command '" + args[0] + "'");
}
