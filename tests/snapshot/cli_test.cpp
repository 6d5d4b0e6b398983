/*
 * Calls the snapshot and stages commands in-process, with string streams in place of the terminal,
 * and checks exit codes and printed text. Snapshots are written by one call and read by another,
 * so the file is the only thing that carries the game between them. The stages command also works
 * through the process-wide StageManager, which its test resets afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "session/SnapshotCli.h"
#include "settings/StageManager.h"
#include "settings/StagesCli.h"
#include "test_dir.h"

namespace {

struct CliRun {
    int code;
    std::string out, err;
};

// The arguments start at the subcommand, with no program name in front.
CliRun snapshot(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int code = snapshotCommand(args, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace

// The moves are chosen for their special cases: d5c6 takes the pawn that has just played c7c5 en
// passant, and b7a8n captures a rook while promoting to a knight.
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
    // In the FEN, the leading N is the promoted knight on a8, and q is missing from KQk because
    // the rook it needs was captured there. Nine half-moves leave Black to play in move 5, and the
    // last capture sets the half-move clock to 0.
    EXPECT_EQ(out,
              "level 3\n"
              "playerIsWhite false\n"
              "whiteHasCastled false\n"
              "blackHasCastled false\n"
              "moveCount N\n"
              "undoCount N\n"
              "moves e2e4 d7d5 e4d5 c7c5 d5c6 g8f6 c6b7 e7e6 b7a8n\n"
              "fen Nnbqkb1r/p4ppp/4pn2/8/8/8/PPPP1PPP/RNBQKBNR b KQk - 0 5\n");

    // Writes over the same file with no options or moves, so nothing of the earlier game may
    // remain: level 0, White, and a bare "moves" line.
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
    // An empty err means the message is not compared. Code 1 goes with files that cannot be read
    // or written, and code 2 with bad arguments, including a move that is not legal such as e2e5.
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string err;
    } cases[] = {
        {{"read", dir.file("bad.dat")}, 1, "Load Error\n"},
        {{"read", dir.file("none.dat")}, 1, "Load Error\n"},
        {{"write", dir.file("x.dat"), "e2e5"}, 2, ""},
        {{"write", dir.file("x.dat"), "--level"}, 2, ""},
        {{"write", dir.file("no/x.dat"), "e2e4"}, 1, ""},
        {{"frobnicate"}, 2, ""},
        {{}, 2, ""},
    };
    for (const Case& c : cases) {
        CliRun r = snapshot(c.args);
        EXPECT_EQ(r.code, c.code) << r.err;
        if (!c.err.empty()) {
            EXPECT_EQ(r.err, c.err);
        }
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(StagesCli, CreatesTheLaddersAndPrintsTheCurrentStages) {
    TempDir dir;
    // The folder does not exist yet; the command has to create it.
    std::string folder = dir.file("data");
    std::ostringstream out, err;
    ASSERT_EQ(stagesCommand({folder}, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), "EASY 0\nMEDIUM 0\nHARD 0\nEXPERT 0\n");
    EXPECT_EQ(dir.names().size(), 1u);
    // The singleton outlives this test, so it is reset before the temporary folder goes away and
    // other tests use it.
    StageManager::ResetInstance();
    StageManager::SetDataPath("");
}
