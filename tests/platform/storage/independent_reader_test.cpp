// Our files decoded by nrbf_dump.py, a reader written separately from the format's record
// definitions: it must consume every byte and see the records and values we meant to write.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/storage/Nrbf.h"
#include "rules/ktBoard.h"
#include "session/saved/ChessProgressUtils.h"
#include "settings/StageUtils.h"
#include "support/TempDir.h"

namespace {

// The shell returns 0 only if python3 starts and runs an empty program, so the tests can skip
// instead of fail where it is absent.
bool havePython() {
    return std::system("python3 -c pass >/dev/null 2>&1") == 0;
}

// Runs the reader; returns its output, or nothing when it failed.
std::string dump(const std::string& path, int* status) {
    std::string command = std::string("python3 ") + NRBF_DUMP_SCRIPT + " " + path;
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    *status = ::pclose(pipe);
    // The output is returned even when the status is not 0, so a failing test can print how far
    // the reader got.
    return out;
}

// An expected line must end where the printed line ends, so "Star=2" does not match "Star=20". The
// start is not anchored and the order is not checked.
void expectLines(const std::string& out, const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        EXPECT_NE(out.find(line + "\n"), std::string::npos) << line << "\n" << out;
}

}  // namespace

TEST(IndependentReader, DecodesASnapshot) {
    if (!havePython()) GTEST_SKIP() << "python3 is not installed";
    TempDir dir;
    ktBoard board;
    for (const char* text : {"e2e4", "d7d5", "e4d5"}) {
        // SquareNames turns the squares of a move into text such as e2 and e4, which joined match
        // "e2e4". The break leaves the list of moves as soon as the board has changed.
        for (const ktMovePtr& m : board.findStrictLegalMoves(board.whiteTurnToMove())) {
            if (board.SquareNames[m->from] + board.SquareNames[m->to] == text) {
                board.move(m);
                break;
            }
        }
    }
    // A text that matched no legal move would have been passed over silently; the count catches
    // that before the snapshot is built.
    ASSERT_EQ(board.moves.size(), 3u);
    ChessSnapshot snapshot;
    snapshot.difficutly = 1;
    snapshot.playerIsWhite = true;
    snapshot.movesHistory = board.moves;
    snapshot.moveCount = 7;
    snapshot.undoCount = 5;
    std::string bytes = ChessProgressUtils::Encode(snapshot);
    std::ofstream(dir.file("s.dat"), std::ios::binary) << bytes;

    int status = 0;
    std::string out = dump(dir.file("s.dat"), &status);
    ASSERT_EQ(status, 0) << out;
    std::string size = std::to_string(bytes.size());
    // Three moves sit in an array of length 4, so _size is 3 and element 3 is null. The first
    // move, object 5, carries the class definition, and object 7 refers back to it with of=5. The
    // last line shows that the reader used up the whole stream.
    expectLines(out, {
                         "SerializationHeader root=1 header=-1 version=1.0",
                         "ClassWithMembersAndTypes id=1 ChessSnapshot lib=2",
                         "  difficutly=1",
                         "  playerIsWhite=True",
                         "  movesHistory=ref(3)",
                         "  undoCount=5",
                         "  _size=3",
                         "BinaryArray id=4 rank=1 lengths=[4] type=4 ('ktSimpleMove', 2)",
                         "  [3]=null",
                         "ClassWithMembersAndTypes id=5 ktSimpleMove lib=2",
                         "ClassWithId id=7 of=5 ktSimpleMove",
                         "  capturedType=-1",
                         "MessageEnd",
                         "consumed " + size + " of " + size + " bytes",
                     });
}

TEST(IndependentReader, DecodesAStageLadder) {
    if (!havePython()) GTEST_SKIP() << "python3 is not installed";
    TempDir dir;
    StageMap map;
    for (int id = 0; id < 300; ++id) map.emplace(id, std::make_shared<StageInfo>(id));
    // One stage is changed after construction, so its Star value has to show up in the dump.
    map.at(7)->Star = 2;
    std::string bytes = StageUtils::Encode(map);
    std::ofstream(dir.file("d.dat"), std::ios::binary) << bytes;

    int status = 0;
    std::string out = dump(dir.file("d.dat"), &status);
    ASSERT_EQ(status, 0) << out;
    std::string size = std::to_string(bytes.size());
    // Entry 299 is expected under id -300, the negative of its index plus one.
    expectLines(out, {
                         "  Version=300",
                         "  HashSize=431",
                         "  [299]=#-300",
                         "ClassWithId id=12 of=5 StageInfo",
                         "  Star=2",
                         "consumed " + size + " of " + size + " bytes",
                     });
}

// The platform's own decoder keeps libraries and objects in one id space and refuses a stream that
// gives a library the id of an object.
TEST(OurFiles, NoLibraryTakesTheIdOfAnObject) {
    ktBoard board;
    board.move(board.findStrictLegalMoves(true).front());
    ChessSnapshot snapshot;
    snapshot.movesHistory = board.moves;
    StageMap stages{{0, std::make_shared<StageInfo>(0)}, {1, std::make_shared<StageInfo>(1)}};
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"snapshot", ChessProgressUtils::Encode(snapshot)},
        {"stages", StageUtils::Encode(stages)},
    };
    // Accepts every class, so a refusal can only come from the structure of the stream.
    auto acceptAll = [](const platform::nrbf::ClassShape&, const std::map<int32_t, std::string>&) {
        return true;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto result = platform::nrbf::read(c.bytes, acceptAll);
        ASSERT_TRUE(result.document) << result.error;
        // Without a library the loop below would check nothing and still pass.
        ASSERT_FALSE(result.document->libraries.empty());
        for (const auto& [id, name] : result.document->libraries)
            EXPECT_EQ(result.document->find(id), nullptr) << id;
    }
}
