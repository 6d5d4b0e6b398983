/*
 * Takes games through the whole path of a save: coordinate moves are played on a board, its state
 * is copied into a ChessSnapshot, that is encoded to bytes or written to a level's file, then
 * decoded and replayed on a new board. The other tests break one stage of that path. Decoding
 * refuses damaged bytes and records that contradict the game, replaying refuses moves that are not
 * legal, and a file that is missing or holds another kind of object counts as no saved game,
 * without an error. The fixture sets the process-wide DataPath before each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/base/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Nrbf.h"
#include "rules/ktBoard.h"
#include "session/saved/ChessProgressUtils.h"
#include "session/saved/SnapshotCli.h"
#include "settings/StageUtils.h"
#include "support/TempDir.h"

namespace {

// A game with a capture en passant (d5c6), a promotion (b7a8) and both sides castling short.
const std::vector<std::string> kGame = {"e2e4",  "d7d5", "e4d5", "c7c5", "d5c6", "e7e6", "c6b7", "f8e7",
                                        "b7a8q", "g8f6", "g1f3", "e8g8", "f1e2", "c8b7", "e1g1"};

std::string readBytes(const std::string& path) {
    std::string bytes;
    platform::readWholeFile(path, bytes);
    return bytes;
}

// Plays coordinate moves on the board as its legal move list offers them.
void playOn(ktBoard& board, const std::vector<std::string>& moves) {
    // The match is kept and played after the inner loop, so the board does not change while its
    // move list is being walked.
    for (const std::string& text : moves) {
        ktMovePtr match;
        for (const ktMovePtr& m : board.findStrictLegalMoves(board.whiteTurnToMove())) {
            std::string name = board.SquareNames[m->from] + board.SquareNames[m->to];
            // Indexed by the piece code: 2 rook, 3 knight, 4 bishop, 5 queen. The two zeros fill
            // the places of codes that no promotion has.
            static const char letters[] = "00rnbq";
            if (m->promotionTo != 0) name += letters[std::abs(m->promotionTo)];
            // Two spellings match. With promotionToAny the list has a move for each piece and the
            // letter picks one, as in "b7a8n". Without it the move has no promotion piece and the
            // fifth letter is accepted whatever it is, so a test that wants a knight must set the
            // flag.
            if (name == text || (text.size() == 5 && m->promotionTo == 0 && name + text[4] == text)) {
                match = m;
                break;
            }
        }
        // Stops at the first move that does not fit, since the later ones would be tried in the
        // wrong position.
        if (!match) {
            ADD_FAILURE() << "not legal: " << text;
            return;
        }
        board.move(match);
    }
}

// The promotion flag has to be set before the moves, because it changes what the legal move list
// offers.
std::unique_ptr<ktBoard> play(const std::vector<std::string>& moves, bool promotionAny = false) {
    auto board = std::make_unique<ktBoard>();
    board->promotionToAny = promotionAny;
    playOn(*board, moves);
    return board;
}

// The history shares its move objects with the board: an edit of a record is an edit of the
// board's move too, and the records outlive a temporary board passed in as `*play(...)`.
std::shared_ptr<ChessSnapshot> snapshotOf(const ktBoard& board, int level, bool playerIsWhite) {
    auto s = std::make_shared<ChessSnapshot>();
    s->difficutly = level;
    s->whiteHasCastled = board.whiteHasCastled;
    s->blackHasCastled = board.blackHasCastled;
    s->playerIsWhite = playerIsWhite;
    s->movesHistory = board.moves;
    s->moveCount = board.moveCount;
    s->undoCount = board.revertCount;
    return s;
}

class SnapshotTest : public ::testing::Test {
  protected:
    // Set again for each test, as the failed-write test leaves it pointing elsewhere.
    void SetUp() override { ChessProgressUtils::DataPath = _dir.path(); }
    // The file name brings its own leading slash, so the folder is joined without one.
    std::string levelFile(int level) {
        return _dir.path() + ChessProgressUtils::SnapshotFileNameWithAILevel(level);
    }
    TempDir _dir;
};

}  // namespace

TEST_F(SnapshotTest, GameWithCastlingEnPassantAndPromotionReplaysToTheSamePosition) {
    // Two passes: in the first, promotions become queens by the setting; in the second, the move
    // itself names a knight and the file has to carry that choice.
    for (bool promotionAny : {false, true}) {
        SCOPED_TRACE(promotionAny);
        std::vector<std::string> moves = kGame;
        if (promotionAny) moves[8] = "b7a8n";  // the chosen piece must survive
        auto board = play(moves, promotionAny);
        board->revert();  // an undo is part of what is saved
        board->revert();
        // Plays the two moves just taken back, so the game again has all 15 plies while both
        // counters are higher than a straight game would leave them.
        playOn(*board, {"c8b7", "e1g1"});
        ASSERT_TRUE(ChessProgressUtils::SaveSnapshot(snapshotOf(*board, 2, false), 2));

        auto loaded = ChessProgressUtils::LoadSnapShot(2);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->difficutly, 2);
        EXPECT_FALSE(loaded->playerIsWhite);
        EXPECT_TRUE(loaded->whiteHasCastled);
        EXPECT_TRUE(loaded->blackHasCastled);
        EXPECT_EQ(loaded->moveCount, board->moveCount);
        EXPECT_EQ(loaded->undoCount, board->revertCount);  // the legal move search counts its trials too
        ASSERT_EQ(loaded->movesHistory.size(), kGame.size());
        // Plies 4, 11 and 8 are d5c6, e8g8 and the promotion on a8. Their kinds must come back
        // from the file, not turn into plain moves.
        EXPECT_EQ(loaded->movesHistory[4]->kind(), ktMoveKind::EnPassant);
        EXPECT_EQ(loaded->movesHistory[11]->kind(), ktMoveKind::Castling);
        EXPECT_TRUE(loaded->movesHistory[8]->queened);

        ktBoard replay;  // a new board, as the session's
        ASSERT_TRUE(ChessProgressUtils::ReplaySnapshot(*loaded, replay));
        EXPECT_EQ(replay.boardToFEN(), board->boardToFEN());  // pieces, side to move, castling, en passant
        EXPECT_EQ(replay.whiteTurnToMove(), board->whiteTurnToMove());
        // Square 0 is a8, where the promoted piece stands: 3 is a white knight, 5 a white queen.
        EXPECT_EQ(replay.squares[0], promotionAny ? 3 : 5);
        // The new board was never taken back by the test, so equal counters show that the replay
        // takes them from the snapshot.
        EXPECT_EQ(replay.moveCount, board->moveCount);
        EXPECT_EQ(replay.revertCount, board->revertCount);
    }
}

TEST_F(SnapshotTest, CastlingRightsSurviveTheReplay) {
    // King and rook moves that lose rights without castling.
    auto board = play({"e2e4", "e7e5", "e1e2", "a7a6", "e2e1", "a8a7"});
    ASSERT_TRUE(ChessProgressUtils::SaveSnapshot(snapshotOf(*board, 0, true), 0));
    ktBoard replay;
    ASSERT_TRUE(ChessProgressUtils::ReplaySnapshot(*ChessProgressUtils::LoadSnapShot(0), replay));
    // The snapshot has no field for the rights, so they have to follow from the replayed moves.
    // White's king went out and back and lost both; Black's a-rook moved and lost the queen side,
    // leaving Black the king side.
    EXPECT_EQ(replay.boardToFEN(), board->boardToFEN());
    EXPECT_EQ(replay.shortCastlingRights(true), board->shortCastlingRights(true));
    EXPECT_EQ(replay.longCastlingRights(false), board->longCastlingRights(false));
    EXPECT_EQ(replay.shortCastlingRights(false), board->shortCastlingRights(false));
}

// A level that was never saved is an ordinary case: a null result and nothing in the log. Saving a
// null snapshot fails without creating a file.
TEST_F(SnapshotTest, FileNamesAndAMissingFile) {
    EXPECT_EQ(ChessProgressUtils::SnapshotFileNameWithAILevel(3), "/snapshot3.dat");
    platform::LogCapture log;
    EXPECT_EQ(ChessProgressUtils::LoadSnapShot(1), nullptr);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(ChessProgressUtils::SaveSnapshot(nullptr, 1));
    EXPECT_FALSE(std::filesystem::exists(levelFile(1)));
}

TEST_F(SnapshotTest, AStreamFollowedByAnOldLongerTailReadsAsTheNewer) {
    std::string longer = ChessProgressUtils::Encode(*snapshotOf(*play(kGame), 0, true));
    std::string shorter = ChessProgressUtils::Encode(*snapshotOf(*play({"d2d4"}), 0, true));
    // Makes sure there is a tail to leave: the one-move stream must be shorter than the 15-move
    // one.
    ASSERT_LT(shorter.size(), longer.size());
    // Lays the short stream over the start of the long one, as a write without truncation would.
    // The reader must stop at the first stream's end and find one move.
    std::ofstream(levelFile(0), std::ios::binary) << shorter + longer.substr(shorter.size());
    auto loaded = ChessProgressUtils::LoadSnapShot(0);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->movesHistory.size(), 1u);

    // Our own writes replace the file whole: no tail is left.
    ASSERT_TRUE(ChessProgressUtils::SaveSnapshot(snapshotOf(*play({"d2d4"}), 0, true), 0));
    // Equal to the encoder's output byte for byte, so the same game must encode the same way each
    // time.
    EXPECT_EQ(readBytes(levelFile(0)), shorter);
}

TEST_F(SnapshotTest, DamagedFilesGiveLoadErrorAndNoSnapshot) {
    std::string good = ChessProgressUtils::Encode(*snapshotOf(*play(kGame), 1, true));
    // Replaces the first occurrence with a name of equal length. The stream stores a length before
    // each string, so the rest stays readable and the name is the one thing wrong.
    auto renamed = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    std::string flipped = good;
    // Counting back from the class name: one length byte, four bytes of object id, then the record
    // type, 1 + 4 + 1 = 6.
    flipped[good.find("ktCastlingMove") - 6] = 0x03;  // its record type becomes ClassWithMembers
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"truncated", good.substr(0, good.size() - 20)},
        {"empty", ""},
        {"record type changed", flipped},
        {"a class we never save", renamed("ChessSnapshot", "ChessSnapshoX")},
        {"a move class we never save", renamed("ktEnPassantMove", "ktEnPassantMovX")},
        {"a member renamed", renamed("difficutly", "difficulty")},
        {"a member of another type",
         renamed("System.Collections.Generic.List`1", "System.Collections.Generic.Lisx`1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(levelFile(1), std::ios::binary | std::ios::trunc) << c.bytes;
        // A new capture for each case, so a message from the former one cannot satisfy the check.
        platform::LogCapture log;
        EXPECT_EQ(ChessProgressUtils::LoadSnapShot(1), nullptr);
        EXPECT_TRUE(log.contains("Load Error"));
    }
}

TEST_F(SnapshotTest, AnObjectOfAnotherClassIsNotASnapshotButNotDamaged) {
    StageMap stages{{0, std::make_shared<StageInfo>(0)}};
    // One whole stream serves three of the cases; nothing in it is damaged, it merely starts from
    // the wrong object.
    std::string game = ChessProgressUtils::Encode(*snapshotOf(*play({"e2e4", "e7e5"}), 0, true));
    // The same whole stream with its header naming another of its objects as the root.
    auto rootedAt = [&](char id) {
        std::string s = game;
        // The header is a record type byte followed by the four-byte root id, low byte first, so
        // index 1 is enough to name a small id.
        s[1] = id;
        return s;
    };
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a stage file", StageUtils::Encode(stages)},
        {"the move list", rootedAt(3)},
        {"the list's array", rootedAt(4)},
        {"a move record", rootedAt(5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(levelFile(0), std::ios::binary | std::ios::trunc) << c.bytes;
        platform::LogCapture log;
        // Null as for damage, but without "Load Error": a readable object of another class is no
        // saved game, not a broken one.
        EXPECT_EQ(ChessProgressUtils::LoadSnapShot(0), nullptr);
        EXPECT_FALSE(log.contains("Load Error"));
    }
    // A folder in the file's place is no file: nothing to read.
    std::filesystem::remove(levelFile(1));
    // Level 1's path now exists but is a folder, so a plain test for existence would not be enough
    // to tell that there is a game.
    std::filesystem::create_directories(levelFile(1));
    platform::LogCapture log;
    EXPECT_EQ(ChessProgressUtils::LoadSnapShot(1), nullptr);
    EXPECT_FALSE(log.contains("Load Error"));
}

TEST_F(SnapshotTest, MovesThatAreNotLegalAreNotReplayed) {
    // Squares as on the board: 52 is e2, 36 is e4 and 28 is e5. The last two cases have the
    // squares of the legal push e2e4, so comparing from and to is not enough; the kind and the
    // promotion piece must agree as well.
    struct Case {
        const char* what;
        ktMovePtr move;
    } cases[] = {
        {"not a legal move", std::make_shared<ktSimpleMove>(52, 28, 0)},  // e2e5
        {"off the board", std::make_shared<ktSimpleMove>(200, 201, 0)},
        {"castling record for a pawn push", std::make_shared<ktCastlingMove>(52, 36, 0, 63, 61)},
        {"promotion piece on a quiet move",
         [] {
             // Built in place by a call, because the promotion piece is set after construction.
             auto m = std::make_shared<ktSimpleMove>(52, 36, 0);
             m->promotionTo = 5;
             return m;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChessSnapshot snapshot;
        snapshot.movesHistory = {c.move};
        // Must not be below the number of listed moves, or decoding would refuse the snapshot
        // before the replay is reached.
        snapshot.moveCount = 1;
        std::shared_ptr<ChessSnapshot> decoded;
        // Decoding has to succeed here: it does not judge legality, which shows that the refusal
        // below comes from the replay.
        ASSERT_EQ(ChessProgressUtils::Decode(ChessProgressUtils::Encode(snapshot), decoded),
                  ChessProgressUtils::DecodeStatus::Ok);
        platform::LogCapture log;
        ktBoard board;
        EXPECT_FALSE(ChessProgressUtils::ReplaySnapshot(*decoded, board));
        EXPECT_TRUE(log.contains("Load Error"));
    }
}

TEST_F(SnapshotTest, BestResponseChainsAreResolvedWithoutRecursion) {
    // A long chain round-trips; a loop and an over-long chain are refused.
    auto chainOf = [](int length) {
        // The moves need not make a game, since decoding does not play them; the remainder by 64
        // just keeps the squares on the board.
        std::vector<ktMovePtr> chain;
        for (int i = 0; i < length; ++i)
            chain.push_back(std::make_shared<ktSimpleMove>(i % 64, (i + 1) % 64, 0));
        for (int i = 0; i + 1 < length; ++i) chain[i]->bestResponse = chain[i + 1];
        return chain;
    };
    {
        // The longest chain that is still accepted. One record in the history is enough, as the
        // others are reached through its links.
        auto chain = chainOf(ChessProgressUtils::kMaxResponseChain);
        ChessSnapshot snapshot;
        snapshot.movesHistory = {chain[0]};
        snapshot.moveCount = 1;
        std::shared_ptr<ChessSnapshot> decoded;
        ASSERT_EQ(ChessProgressUtils::Decode(ChessProgressUtils::Encode(snapshot), decoded),
                  ChessProgressUtils::DecodeStatus::Ok);
        int length = 0;
        // Walks the decoded links and not the originals, so a chain cut short in the file would be
        // noticed.
        for (ktMovePtr m = decoded->movesHistory[0]; m; m = m->bestResponse) ++length;
        EXPECT_EQ(length, ChessProgressUtils::kMaxResponseChain);
        // Cuts the links one at a time. Otherwise releasing the first move could release the next
        // from inside its destructor, and so on down the chain.
        for (auto& m : chain) m->bestResponse.reset();
    }
    {
        // One move past the limit, which must give Damaged and not a shortened chain.
        auto chain = chainOf(ChessProgressUtils::kMaxResponseChain + 1);
        ChessSnapshot snapshot;
        snapshot.movesHistory = {chain[0]};
        snapshot.moveCount = 1;
        std::shared_ptr<ChessSnapshot> decoded;
        EXPECT_EQ(ChessProgressUtils::Decode(ChessProgressUtils::Encode(snapshot), decoded),
                  ChessProgressUtils::DecodeStatus::Damaged);
        for (auto& m : chain) m->bestResponse.reset();
    }
    {
        auto chain = chainOf(3);
        // Closes the ring 0, 1, 2, 0, and the history enters it at 1, so the loop has to be found
        // from any of its moves.
        chain[2]->bestResponse = chain[0];
        ChessSnapshot snapshot;
        snapshot.movesHistory = {chain[1]};
        snapshot.moveCount = 1;
        std::shared_ptr<ChessSnapshot> decoded;
        EXPECT_EQ(ChessProgressUtils::Decode(ChessProgressUtils::Encode(snapshot), decoded),
                  ChessProgressUtils::DecodeStatus::Damaged);
        // Needed for more than depth here: moves that own each other in a ring would never be
        // freed.
        for (auto& m : chain) m->bestResponse.reset();
    }
}

TEST_F(SnapshotTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
    ASSERT_TRUE(ChessProgressUtils::SaveSnapshot(snapshotOf(*play({"e2e4"}), 0, true), 0));
    // The bytes of the good save, compared at the end after three failed writes.
    std::string before = readBytes(levelFile(0));
    platform::LogCapture log;
    // A folder where level 1's file belongs makes the write fail; a missing data folder too.
    std::filesystem::create_directories(levelFile(1) + "/x");
    EXPECT_FALSE(ChessProgressUtils::SaveSnapshot(snapshotOf(*play({"d2d4"}), 1, true), 1));
    // From here on the fixture's levelFile() still names the original folder, while saves go to
    // the path set here.
    ChessProgressUtils::DataPath = _dir.path() + "/missing";
    EXPECT_FALSE(ChessProgressUtils::SaveSnapshot(snapshotOf(*play({"d2d4"}), 0, true), 0));
    // Below a regular file, which even root cannot write through; the player is told the system's words.
    std::ofstream(_dir.file("plain")) << "x";
    ChessProgressUtils::DataPath = _dir.file("plain");
    std::string reason;
    // Level 0 again, so a write that went to the wrong folder would show as a change in the good
    // file. The optional last argument receives the system's message.
    EXPECT_FALSE(ChessProgressUtils::SaveSnapshot(snapshotOf(*play({"d2d4"}), 0, true), 0, &reason));
    EXPECT_EQ(reason, "Not a directory");
    EXPECT_TRUE(log.contains("cannot save the game"));
    EXPECT_EQ(readBytes(levelFile(0)), before);
    auto names = _dir.names();
    // Folder listings have no fixed order. The exact list also shows that the failed saves left no
    // temporary file; snapshot1.dat in it is the folder made above.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"plain", "snapshot0.dat", "snapshot1.dat"}));
}

namespace {

// The game of kGame as written, changed by change before it is encoded; changeDocument edits the
// stream's object graph itself (what the snapshot record cannot say).
std::string forged(const std::function<void(ChessSnapshot&)>& change,
                   const std::function<void(platform::nrbf::Document&)>& changeDocument = nullptr) {
    // Plays a new game on each call. The snapshot shares its moves with this board, so an edit by
    // `change` cannot reach the next forgery.
    auto board = play(kGame);
    auto snapshot = snapshotOf(*board, 1, true);
    change(*snapshot);
    std::string bytes = ChessProgressUtils::Encode(*snapshot);
    if (!changeDocument) return bytes;
    // The reader asks this filter about each class; accepting all of them gives the whole graph
    // for editing, without the game loader's own checks.
    auto all = [](const platform::nrbf::ClassShape&, const auto&) { return true; };
    auto document = platform::nrbf::read(bytes, all).document;
    changeDocument(*document);
    return platform::nrbf::write(*document);
}

struct Forgery {
    const char* name;
    std::string bytes;
};

// Well-formed files whose records or counters do not fit the game they hold. kGame's plies: 0 e2e4,
// 2 e4d5 (takes a pawn), 4 d5c6 en passant, 8 b7a8q (takes a rook), 11 e8g8 castling.
std::vector<Forgery> forgeries() {
    // Edits the record of one ply, counted from 0, and leaves the counters alone.
    auto move = [](size_t ply, auto edit) {
        return forged([=](ChessSnapshot& s) { edit(*s.movesHistory[ply]); });
    };
    // Changes the two counters and leaves the moves as played, so a refusal comes from the
    // numbers.
    auto counters = [](int32_t made, int32_t undone) {
        return forged([=](ChessSnapshot& s) {
            s.moveCount = made;
            s.undoCount = undone;
        });
    };
    // 15 moves. The rules tried are 0 <= undone <= made and made >= listed, so 16 undone of 15
    // made is refused, as is 14 made with 15 listed.
    const auto size = static_cast<int32_t>(kGame.size());
    // Piece codes carry the colour in their sign: White's captures name negative codes, and the
    // castling at ply 11, a move by Black, claims the white rook, 2. The capture forgeries claim a
    // piece other than the one that stood there.
    return {
        {"quiet-move-claims-promotion", move(0, [](ktSimpleMove& m) { m.queened = true; })},
        {"capture-claims-promotion", move(2, [](ktSimpleMove& m) { m.queened = true; })},
        {"castling-claims-promotion", move(11, [](ktSimpleMove& m) { m.queened = true; })},
        {"quiet-move-claims-capture", move(0, [](ktSimpleMove& m) { m.capturedType = -1; })},
        {"capture-claims-another-piece", move(2, [](ktSimpleMove& m) { m.capturedType = -5; })},
        {"en-passant-claims-another-piece", move(4, [](ktSimpleMove& m) { m.capturedType = -2; })},
        {"promotion-claims-another-piece", move(8, [](ktSimpleMove& m) { m.capturedType = -5; })},
        {"castling-claims-capture", move(11, [](ktSimpleMove& m) { m.capturedType = 2; })},
        {"negative-move-count", counters(-1, 0)},
        {"negative-undo-count", counters(size, -1)},
        {"more-undone-than-made", counters(size, size + 1)},
        {"fewer-made-than-listed", counters(size - 1, 0)},
        {"counters-at-the-int-limit", counters(INT32_MAX, 0)},
        {"items-past-the-size", forged([](ChessSnapshot&) {},
                                       [](platform::nrbf::Document& d) {
                                           // Object 3 is the move list and its second value the
                                           // size. At 14 the array behind it still holds a
                                           // fifteenth move, which the list says is not there.
                                           d.objects[3].values[1] = platform::nrbf::Value::int32(14);
                                       })},
    };
}

}  // namespace

TEST_F(SnapshotTest, ForgedButWellFormedFilesAreRefusedAndKeptAside) {
    for (const Forgery& f : forgeries()) {
        SCOPED_TRACE(f.name);
        // Empties the folder, so the one name found afterwards belongs to this case.
        std::filesystem::remove_all(_dir.path());
        std::filesystem::create_directories(_dir.path());
        std::ofstream(levelFile(1), std::ios::binary) << f.bytes;
        platform::LogCapture log;
        // Starts as the opposite of what is expected, so the value checked must have been set by
        // the load.
        bool damaged = false;
        EXPECT_EQ(ChessProgressUtils::LoadSnapShot(1, &damaged), nullptr);
        EXPECT_TRUE(damaged);
        EXPECT_TRUE(log.contains("Load Error"));
        // Kept aside, so the next save of the level does not destroy it.
        auto names = _dir.names();
        ASSERT_EQ(names.size(), 1u);
        // A search from position 0 that finds position 0 means "starts with"; what follows the
        // dash is left open.
        EXPECT_EQ(names[0].rfind("snapshot1.dat.damaged-", 0), 0u);
        // Set aside unchanged: the whole content is still there, under another name.
        EXPECT_EQ(readBytes(_dir.file(names[0])), f.bytes);
    }
    // The same game unforged loads, and nothing is set aside.
    std::ofstream(levelFile(1), std::ios::binary | std::ios::trunc) << forged([](ChessSnapshot&) {});
    bool damaged = true;
    EXPECT_NE(ChessProgressUtils::LoadSnapShot(1, &damaged), nullptr);
    EXPECT_FALSE(damaged);
    // The good file and the last forgery, which was set aside in the loop's final round.
    EXPECT_EQ(_dir.names().size(), 2u);
}

TEST_F(SnapshotTest, TheReplayPlaysTheBoardsOwnMovesAndTakesBackToTheStart) {
    // A file may leave out what a move takes, and its records carry chains the game has no use for.
    std::string bytes = forged([](ChessSnapshot& s) {
        // Zero means that the record does not say what was taken, and is accepted; naming the
        // wrong piece is refused, as the forgeries show.
        s.movesHistory[2]->capturedType = 0;
        s.movesHistory[8]->capturedType = 0;
        // A link to a real move of the game, so decoding accepts it; the replay must still not
        // carry it over.
        s.movesHistory[0]->bestResponse = s.movesHistory[1];
    });
    std::shared_ptr<ChessSnapshot> decoded;
    ASSERT_EQ(ChessProgressUtils::Decode(bytes, decoded), ChessProgressUtils::DecodeStatus::Ok);
    ktBoard board;
    const std::string start = board.boardToFEN();
    ASSERT_TRUE(ChessProgressUtils::ReplaySnapshot(*decoded, board));
    ASSERT_EQ(board.moves.size(), kGame.size());
    // Compares pointers: the replay must put the board's own legal moves in the list, not the
    // objects from the file.
    for (size_t i = 0; i < kGame.size(); ++i) EXPECT_NE(board.moves[i], decoded->movesHistory[i]) << i;
    EXPECT_EQ(board.moves[0]->bestResponse, nullptr);
    EXPECT_EQ(board.boardToFEN(), play(kGame)->boardToFEN());
    while (!board.moves.empty()) board.revert();
    // Taking back d5 and a8 needs the captured pieces, which the file left out. Reaching the start
    // again shows that the board recorded them itself.
    EXPECT_EQ(board.boardToFEN(), start);
}
