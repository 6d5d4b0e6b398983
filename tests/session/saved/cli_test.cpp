/*
 * Runs the snapshot and stages commands inside the test process, with string streams in place of
 * standard output and error, and compares exit codes and text. Code 0 is success, 1 a file that
 * cannot be read, written or trusted as whole, and 2 a call with wrong arguments. Each test works
 * in its own temporary folder. The stage commands also leave state in the process-wide
 * StageManager, so those tests reset it before they end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "session/saved/SnapshotCli.h"
#include "settings/StageManager.h"
#include "settings/StagesCli.h"
#include "support/TempDir.h"

namespace {

// What one call left behind: its exit code and the two streams, kept apart so a test can require
// that one is empty.
struct CliRun {
    int code;
    std::string out, err;
};

CliRun snapshot(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int code = snapshotCommand(args, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace

// The nine plies include an en passant capture (d5c6) and a knight promotion on a8, which needs
// --promotion-any. In the final position Black is to move at number 5, and the rook taken on a8
// has cost Black the queen-side right, hence "KQk".
TEST(SnapshotCli, WriteThenReadPrintsTheSavedGame) {
    TempDir dir;
    std::string file = dir.file("s.dat");
    CliRun w = snapshot({"write", file, "--level", "3", "--player-black", "--promotion-any", "e2e4", "d7d5",
                         "e4d5", "c7c5", "d5c6", "g8f6", "c6b7", "e7e6", "b7a8n"});
    ASSERT_EQ(w.code, 0) << w.err;
    CliRun r = snapshot({"read", file});
    ASSERT_EQ(r.code, 0) << r.err;
    // The counters include the legal move search's own trial moves: their values are the board's.
    std::string out = std::regex_replace(r.out, std::regex("(moveCount|undoCount) [0-9]+"), "$1 N");
    EXPECT_EQ(out,
              "level 3\n"
              "playerIsWhite false\n"
              "whiteHasCastled false\n"
              "blackHasCastled false\n"
              "moveCount N\n"
              "undoCount N\n"
              "moves e2e4 d7d5 e4d5 c7c5 d5c6 g8f6 c6b7 e7e6 b7a8n\n"
              "fen Nnbqkb1r/p4ppp/4pn2/8/8/8/PPPP1PPP/RNBQKBNR b KQk - 0 5\n");

    // The same file written again without options or moves: the defaults are level 0 and White for
    // the player, and nothing of the former game may remain.
    w = snapshot({"write", file});
    ASSERT_EQ(w.code, 0);
    r = snapshot({"read", file});
    EXPECT_NE(r.out.find("level 0\nplayerIsWhite true\n"), std::string::npos);
    EXPECT_NE(r.out.find("\nmoves\nfen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n"),
              std::string::npos)
        << r.out;
}

TEST(SnapshotCli, ErrorsAndUnreadableFiles) {
    TempDir dir;
    std::ofstream(dir.file("bad.dat")) << "not a snapshot";
    std::ofstream(dir.file("plain")) << "a file, not a folder";
    // The write cases cover an illegal move, an option without its value, levels on both sides of
    // the range, an empty file name and two folders that cannot hold the file.
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string err;  // the start of stderr; empty: anything
    } cases[] = {
        // "Load Error" stays the first line; the detail follows it.
        {{"read", dir.file("bad.dat")}, 1, "Load Error\nchess-cli: " + dir.file("bad.dat") + ": "},
        {{"read", dir.file("none.dat")},
         1,
         "Load Error\nchess-cli: " + dir.file("none.dat") + ": no such file\n"},
        {{"write", dir.file("x.dat"), "e2e5"}, 2, ""},
        {{"write", dir.file("x.dat"), "--level"}, 2, ""},
        {{"write", dir.file("x.dat"), "--level", "5"}, 2, "chess-cli: --level must be 0 to 4"},
        {{"write", dir.file("x.dat"), "--level", "-1"}, 2, "chess-cli: --level must be 0 to 4"},
        {{"write", ""}, 2, "chess-cli: snapshot write needs a FILE"},
        {{"write", "", "e2e4"}, 2, "chess-cli: snapshot write needs a FILE"},
        {{"write", dir.file("no/x.dat"), "e2e4"},
         1,
         "cannot write " + dir.file("no/x.dat") + ": No such file or directory\n"},
        // Root writes anywhere, but not below a regular file.
        {{"write", dir.file("plain/x.dat")},
         1,
         "cannot write " + dir.file("plain/x.dat") + ": Not a directory\n"},
        {{"frobnicate"}, 2, ""},
        {{}, 2, ""},
    };
    for (const Case& c : cases) {
        // The second argument is the file name; the last two cases have none, so the index is
        // guarded.
        SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : "");
        CliRun r = snapshot(c.args);
        EXPECT_EQ(r.code, c.code) << r.err;
        // Compares as many characters as the case gives, so an empty expectation matches whatever
        // was printed.
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
        EXPECT_TRUE(r.out.empty());
    }
    // The refused calls that named this file, for an illegal move or a bad level, must have failed
    // before creating it.
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.dat")));
    // The two-player game's level is a level too.
    EXPECT_EQ(snapshot({"write", dir.file("x.dat"), "--level", "4"}).code, 0);
}

TEST(StagesCli, CreatesTheLaddersAndPrintsTheCurrentStages) {
    TempDir dir;
    // Not created here: the command has to make the folder itself, and it must be the single entry
    // in the temporary one.
    std::string folder = dir.file("data");
    std::ostringstream out, err;
    ASSERT_EQ(stagesCommand({folder}, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), "EASY 0\nMEDIUM 0\nHARD 0\nEXPERT 0\nMASTER 0\n");
    EXPECT_EQ(dir.names().size(), 1u);
    // One stage manager serves the whole process, so without this a later test would meet the
    // ladders loaded here.
    StageManager::ResetInstance();
    StageManager::SetDataPath("");
}

TEST(StagesCli, DamagedOrUnwritableLaddersAreToldAfterTheFiveLines) {
    TempDir dir;
    std::ofstream(dir.file("plain")) << "a file, not a folder";
    std::filesystem::create_directories(dir.file("damaged"));
    // The double slash is how the command joins folder and name, as the expected messages below
    // show; the system reads it as one.
    std::ofstream(dir.file("damaged") + "//" + StageManager::FILE_NAME_HARD) << "not a ladder";
    struct Case {
        const char* what;
        std::string folder;
        int code;
        std::string out;
        // Parts are searched for separately, so the wording between them and their order are left
        // open.
        std::vector<std::string> err;  // each must appear on stderr
    } cases[] = {
        {"a damaged ladder",
         dir.file("damaged"),
         1,
         "EASY 0\nMEDIUM 0\nHARD -1\nEXPERT 0\nMASTER 0\n",
         {std::string(StageManager::FILE_NAME_HARD) + " is damaged"}},
        {"a folder below a regular file",
         dir.file("plain/data"),
         1,
         "EASY 0\nMEDIUM 0\nHARD 0\nEXPERT 0\nMASTER 0\n",
         {std::string("cannot write ") + dir.file("plain/data") + "//" + StageManager::FILE_NAME_EASY + ": ",
          StageManager::FILE_NAME_EXPERT, StageManager::FILE_NAME_MASTER}},
        {"an empty name", "", 2, "", {"DIR"}},
    };
    // A ladder that cannot be read shows as -1 while the other four still print, and failed writes
    // still print five zeros. Either way the exit code is 1. An empty folder name is refused
    // before any line is printed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream out, err;
        EXPECT_EQ(stagesCommand({c.folder}, out, err), c.code);
        EXPECT_EQ(out.str(), c.out);
        for (const std::string& part : c.err) EXPECT_NE(err.str().find(part), std::string::npos) << err.str();
    }
    // Reset after the loop and not between cases, so each run of the command has to take up its
    // new folder by itself.
    StageManager::ResetInstance();
    StageManager::SetDataPath("");
}
