// Our files decoded by nrbf_dump.py, a reader written separately from the format's record
// definitions: it must consume every byte and see the records and values we meant to write.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "rules/ktBoard.h"
#include "session/ChessProgressUtils.h"
#include "settings/StageUtils.h"
#include "test_dir.h"

namespace {

// The shell returns 0 only if python3 starts and exits normally, and the tests skip themselves
// otherwise. Both output streams are discarded to keep the test log quiet.
bool havePython() {
    return std::system("python3 -c pass >/dev/null 2>&1") == 0;
}

// Runs the reader; returns its output, or nothing when it failed.
std::string dump(const std::string& path, int* status) {
    std::string command = std::string("python3 ") + NRBF_DUMP_SCRIPT + " " + path;
    // Only standard output is piped. The text read is returned even if the reader fails, so
    // callers must look at the status, which is 0 only when the script exits with 0.
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    // fread gives 0 at the end of the output, so the pipe is drained before pclose waits for the
    // script.
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    *status = ::pclose(pipe);
    return out;
}

// Searches for each line on its own, so neither order nor repeats are checked. The added newline
// fixes the end of the match: "_size=3" does not match "_size=30".
void expectLines(const std::string& out, const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        EXPECT_NE(out.find(line + "\n"), std::string::npos) << line << "\n" << out;
}

}  // namespace

TEST(IndependentReader, DecodesASnapshot) {
    if (!havePython()) GTEST_SKIP() << "python3 is not installed";
    TempDir dir;
    ktBoard board;
    // Picks the legal move whose two square names join to the text, as "e2" and "e4" make "e2e4".
    // The inner loop stops after playing it, since the list belongs to the position before the
    // move. Text that matches nothing plays nothing, which the count of three below catches.
    for (const char* text : {"e2e4", "d7d5", "e4d5"}) {
        for (const ktMovePtr& m : board.findStrictLegalMoves(board.whiteTurnToMove())) {
            if (board.SquareNames[m->from] + board.SquareNames[m->to] == text) {
                board.move(m);
                break;
            }
        }
    }
    ASSERT_EQ(board.moves.size(), 3u);
    ChessSnapshot snapshot;
    // The field's spelling is written into the file as its member name, so the dump has to show
    // the same letters.
    snapshot.difficutly = 1;
    snapshot.playerIsWhite = true;
    snapshot.movesHistory = board.moves;
    // The two counters differ so that swapped fields would show, as undoCount=7.
    snapshot.moveCount = 7;
    snapshot.undoCount = 5;
    std::string bytes = ChessProgressUtils::Encode(snapshot);
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // script opens it.
    std::ofstream(dir.file("s.dat"), std::ios::binary) << bytes;

    int status = 0;
    std::string out = dump(dir.file("s.dat"), &status);
    ASSERT_EQ(status, 0) << out;
    // Taken from the encoder's own length, so the last expected line fails if the reader stops
    // short of the end.
    std::string size = std::to_string(bytes.size());
    // Three moves sit in an array of four slots, hence _size=3, lengths=[4] and a null at [3]. The
    // moves are objects 4, 5 and 6: the first carries the class definition, and the third only
    // points back to it with of=4.
    expectLines(out, {
                         "SerializationHeader root=1 header=-1 version=1.0",
                         "ClassWithMembersAndTypes id=1 ChessSnapshot lib=2",
                         "  difficutly=1",
                         "  playerIsWhite=True",
                         "  movesHistory=ref(2)",
                         "  undoCount=5",
                         "  _size=3",
                         "BinaryArray id=3 rank=1 lengths=[4] type=4 ('ktSimpleMove', 2)",
                         "  [3]=null",
                         "ClassWithMembersAndTypes id=4 ktSimpleMove lib=2",
                         "ClassWithId id=6 of=4 ktSimpleMove",
                         "  capturedType=-1",
                         "MessageEnd",
                         "consumed " + size + " of " + size + " bytes",
                     });
}

TEST(IndependentReader, DecodesAStageLadder) {
    if (!havePython()) GTEST_SKIP() << "python3 is not installed";
    TempDir dir;
    StageMap map;
    // Ids run from 0 to 299, enough entries for the table size (431) to differ from the entry
    // count (300), so the dump can tell the two apart.
    for (int id = 0; id < 300; ++id) map.emplace(id, std::make_shared<StageInfo>(id));
    map.at(7)->Star = 2;
    std::string bytes = StageUtils::Encode(map);
    std::ofstream(dir.file("d.dat"), std::ios::binary) << bytes;

    int status = 0;
    std::string out = dump(dir.file("d.dat"), &status);
    ASSERT_EQ(status, 0) << out;
    std::string size = std::to_string(bytes.size());
    // As with the moves, the class layout is stored once, in object 4, and object 11 refers to it.
    expectLines(out, {
                         "  Version=300",
                         "  HashSize=431",
                         "  [299]=#-300",
                         "ClassWithId id=11 of=4 StageInfo",
                         "  Star=2",
                         "consumed " + size + " of " + size + " bytes",
                     });
}
