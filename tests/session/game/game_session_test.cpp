// The game model on its own: no app, no screen. Moves are made as the screen makes them, the next turn
// is asked for after every move (where the screen's slide would end), and the computer's answers arrive
// through the main thread's queue.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/MainThread.h"
#include "platform/storage/PreferenceStore.h"
#include "rules/ktCoordinateMoves.h"
#include "session/saved/ChessProgressUtils.h"
#include "session/game/GameClock.h"
#include "session/game/GameSession.h"
#include "settings/GameInfo.h"
#include "support/TempDir.h"

namespace {

// Four plies that end with Black's queen mating on h4, so the result is 0-1 and an undo leaves
// three plies with Black to move.
const std::vector<std::string> kFoolsMate{"f2f3", "e7e5", "g2g4", "d8h4"};

// What the session told, and the turn step the screen would run once a move has slid into place.
struct Recorder : GameSessionEvents {
    // Null while begin() runs, so an event raised then asks for no turn. open() sets it afterwards
    // and asks for the first turn itself; close() clears it before the session is destroyed.
    GameSession* game = nullptr;
    // Counts run on for the whole test: opening another game does not reset them, so a check after
    // a loop covers every game in it.
    int moves = 0, ends = 0, checks = 0, undos = 0, refusedWrites = 0;
    GameEnd end;
    rules::MovedPieces lastPieces;

    // The next turn is asked for from inside the event. Two-player moves can therefore follow one
    // another in playAll() without draining the main thread's queue.
    void moved(const ktSimpleMove&, const rules::MovedPieces& pieces) override {
        ++moves;
        lastPieces = pieces;
        if (game) game->turn();
    }
    // A takeback needs a new turn just as a move does; the undo test expects the game to await
    // input as soon as undo() returns.
    void undone() override {
        ++undos;
        if (game) game->turn();
    }
    void ended(const GameEnd& e) override {
        ++ends;
        end = e;
    }
    void check() override { ++checks; }
    void wrote(GameFile, bool ok, const std::string&) override { refusedWrites += ok ? 0 : 1; }
};

// Opens sessions one at a time on a temporary folder. The destructor closes the last one in its
// body, while the settings, the recorder and the log capture it works with still exist.
class GameSessionTest : public ::testing::Test {
  protected:
    TempDir dir;
    GameInfo info;
    Recorder events;
    std::unique_ptr<GameSession> game;
    platform::LogCapture quiet;

    // The environment variable, the shared preference store and DataPath belong to the process, so
    // every test points all three at its own folder before a session is opened.
    GameSessionTest() {
        ::setenv("CHESS_DATA_DIR", dir.path().c_str(), 1);
        platform::PreferenceStore::resetShared(dir.file("prefs.json"));
        ChessProgressUtils::DataPath = dir.path();
    }
    ~GameSessionTest() override { close(); }

    // Closes the former game first, so a test can open the same level again and resume what was
    // saved. With the default start a saved game is resumed, and its own colour then wins over
    // `white`.
    void open(GameModeType mode, GameStart start = {}, bool white = true) {
        close();
        info.CurrentMode = mode;
        info.CurrentPlayAsType = white ? PlayAsType::WHITE : PlayAsType::BLACK;
        game = std::make_unique<GameSession>(info, events);
        game->begin(start);
        events.game = game.get();
        game->turn();
    }
    // Does nothing without a game, so open() and the destructor can both call it. The recorder
    // stays connected during the session's own close() and is cut off before the object goes.
    void close() {
        if (!game) return;
        game->close();
        events.game = nullptr;
        game.reset();
    }
    // An empty `fen` means the usual start position; `fresh` is what keeps the level's saved game
    // from being resumed.
    static GameStart fresh(std::string fen = {}) {
        GameStart start;
        start.fresh = true;
        start.fen = std::move(fen);
        return start;
    }
    // A person's move by its coordinates, as the screen plays a tap's.
    void play(const std::string& text) {
        // A failed assertion leaves this helper but not the calling test, so playAll() still tries
        // the moves that follow and each reports its own failure.
        ASSERT_TRUE(game->isAwaitingInput()) << text;
        // Returns as soon as the move is played, so the loop does not go on over a list that the
        // move may have changed. The failure below is reached when no legal move has this text.
        for (const ktMovePtr& m : game->legalMoves())
            if (rules::coordinateText(*m) == text) return game->play(m, true);
        FAIL() << "not a legal move: " << text;
    }
    void playAll(const std::vector<std::string>& moves) {
        for (const std::string& m : moves) play(m);
    }
    // The computer's answers (and its first, random, move) until a person is to move again.
    bool awaitPerson() {
        // Game over ends the wait too; otherwise a mate by the computer would leave the test
        // waiting for the whole minute.
        return platform::MainThread::drainUntil([&] { return game->isAwaitingInput() || game->isGameOver(); },
                                                std::chrono::seconds(60));
    }
    // A file that cannot be opened gives an empty string, which then fails the caller's search for
    // text.
    static std::string read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

struct OutcomeCase {
    const char* name;
    GameModeType mode;
    const char* fen;  // empty for the start position
    std::vector<std::string> moves;
    bool resign;  // after the moves
    pgn::Result result;
    // Names the winning colour between two players, but speaks to the person in a game against the
    // computer: "You Lose".
    const char* title;
    const char* reason;
    const char* pgnResult;  // the result as the PGN file ends
};

TEST_F(GameSessionTest, AGamePlayedToEachOutcomeIsCountedAndKept) {
    // Each position is one step from its end. Qg6 leaves the king on h8 unattacked but without a
    // move; the knights' tour brings the start position back after plies 4 and 8, its third time;
    // a halfmove clock of 99 becomes 100 with one quiet rook move; taking on b2 leaves two bare
    // kings.
    const OutcomeCase cases[] = {
        {"mate", GameModeType::TWOPLAYER, "", kFoolsMate, false, pgn::Result::BlackWins, "Black wins",
         "by checkmate", "0-1"},
        {"stalemate", GameModeType::TWOPLAYER, "7k/8/8/5Q2/8/8/8/K7 w - - 0 1", {"f5g6"}, false,
         pgn::Result::Draw, "Draw", "Stalemate", "1/2-1/2"},
        {"threefold repetition", GameModeType::TWOPLAYER, "",
         {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"}, false, pgn::Result::Draw, "Draw",
         "Threefold repetition", "1/2-1/2"},
        {"fifty-move rule", GameModeType::TWOPLAYER, "k7/8/8/8/8/8/8/KR6 w - - 99 80", {"b1b2"}, false,
         pgn::Result::Draw, "Draw", "Fifty-move rule", "1/2-1/2"},
        {"insufficient material", GameModeType::TWOPLAYER, "k7/8/8/8/8/8/1p6/K7 w - - 0 1", {"a1b2"}, false,
         pgn::Result::Draw, "Draw", "Insufficient material", "1/2-1/2"},
        {"resignation between two players", GameModeType::TWOPLAYER, "", {"e2e4"}, true, pgn::Result::WhiteWins,
         "White wins", "by resignation", "1-0"},
        {"resignation against the computer", GameModeType::MEDIUM, "", {}, true, pgn::Result::BlackWins,
         "You Lose", "by resignation", "0-1"},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew for each case, because several share the two-player level and its count keeps
        // growing.
        const LevelRecord before = GameRecords::load(c.mode);
        open(c.mode, fresh(c.fen));
        playAll(c.moves);
        // The side to move resigns: after e2e4 that is Black, so White wins. Against the computer
        // the person has White and has not moved, so Black wins.
        if (c.resign) {
            ASSERT_FALSE(game->isGameOver());
            game->resign();
        }
        ASSERT_TRUE(game->isGameOver());
        EXPECT_EQ(events.end.result, c.result);
        EXPECT_EQ(events.end.title, c.title);
        EXPECT_EQ(events.end.reason, c.reason);
        EXPECT_FALSE(game->isAwaitingInput());
        EXPECT_FALSE(game->clock().running());
        EXPECT_EQ(GameRecords::load(c.mode).games, before.games + 1);
        ASSERT_FALSE(game->lastPgnPath().empty());
        const std::string pgnText = read(game->lastPgnPath());
        EXPECT_NE(pgnText.find(std::string("[Result \"") + c.pgnResult + "\"]"), std::string::npos) << pgnText;
        // A finished game of the level is not resumed.
        if (!*c.fen) {
            // Checked for games from the usual start, since one from a position is not the level's
            // saved game. The file still loads, but with no moves to go on from.
            const auto saved = ChessProgressUtils::LoadSnapShot(static_cast<int>(c.mode));
            ASSERT_TRUE(saved);
            EXPECT_TRUE(saved->movesHistory.empty());
        }
    }
    EXPECT_EQ(events.refusedWrites, 0);
}

TEST_F(GameSessionTest, UndoOverTheEndPutsTheRecordsBackAndTheGameGoesOn) {
    open(GameModeType::TWOPLAYER, fresh());
    const LevelRecord before = GameRecords::load(GameModeType::TWOPLAYER);
    playAll(kFoolsMate);
    ASSERT_TRUE(game->isGameOver());
    ASSERT_EQ(GameRecords::load(GameModeType::TWOPLAYER).games, before.games + 1);
    // Copied before the undo, so that the same file can be looked for afterwards.
    const std::string pgnFile = game->lastPgnPath();
    ASSERT_TRUE(std::filesystem::exists(pgnFile));

    ASSERT_TRUE(game->undo());
    EXPECT_FALSE(game->isGameOver());
    EXPECT_TRUE(game->isAwaitingInput());
    // Mate came on the fourth ply; taking it back leaves f2f3, e7e5 and g2g4.
    EXPECT_EQ(game->history().plies(), 3);
    const LevelRecord after = GameRecords::load(GameModeType::TWOPLAYER);
    EXPECT_EQ(after.games, before.games);
    EXPECT_EQ(after.wins, before.wins);
    EXPECT_FALSE(std::filesystem::exists(pgnFile));
    // The game came back as the level's saved game.
    const auto saved = ChessProgressUtils::LoadSnapShot(static_cast<int>(GameModeType::TWOPLAYER));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->movesHistory.size(), 3u);

    // The same mate again is counted once.
    play("d8h4");
    ASSERT_TRUE(game->isGameOver());
    EXPECT_EQ(GameRecords::load(GameModeType::TWOPLAYER).games, before.games + 1);
}

TEST_F(GameSessionTest, ASavedGameResumesWithItsColourAndTimeAndAFreshStartLeavesIt) {
    // With Black for the person, the computer has to open, so a move arrives before any is played
    // here.
    open(GameModeType::EASY, fresh(), false);
    ASSERT_FALSE(game->playerIsWhite());
    ASSERT_TRUE(awaitPerson());  // the computer's first move, as White
    ASSERT_EQ(game->history().plies(), 1);
    play("e7e5");
    ASSERT_TRUE(game->clock().running());
    // Time counts while the clock runs, which is why that is asserted first.
    game->advanceClock(7.5f);
    ASSERT_TRUE(awaitPerson());
    // A copy, because open() below destroys the session that owns the board. It holds the
    // computer's opening, e7e5 and the computer's answer.
    const ktMoveList played = game->board().moves;
    ASSERT_EQ(played.size(), 3u);

    // The default arguments ask for White and no fresh start, yet Black is expected: the saved
    // game decides the colour.
    open(GameModeType::EASY);  // as the menu opens the level
    EXPECT_FALSE(game->playerIsWhite());
    ASSERT_EQ(game->board().moves.size(), played.size());
    for (std::size_t i = 0; i < played.size(); ++i)
        EXPECT_EQ(rules::coordinateText(*game->board().moves[i]), rules::coordinateText(*played[i]));
    EXPECT_FLOAT_EQ(game->clock().seconds(), 7.5f);
    EXPECT_FALSE(game->clock().running());  // until the screen starts it
    EXPECT_TRUE(game->isAwaitingInput());
    EXPECT_TRUE(game->canUndo());

    // The person has White here, so no computer move can arrive and the list stays empty.
    open(GameModeType::EASY, fresh(), true);
    EXPECT_TRUE(game->board().moves.empty());
    EXPECT_EQ(game->clock().seconds(), 0.f);
}

TEST_F(GameSessionTest, AGameFromAPositionNumbersItsMovesAndIsNotTheLevelsSavedGame) {
    open(GameModeType::TWOPLAYER, fresh());
    play("e2e4");  // the level's saved game now holds this move
    // Black is to move at number 60, so the first move is written "60..." and White's answer gets
    // 61.
    open(GameModeType::TWOPLAYER, fresh("4k3/8/8/8/8/8/4P3/4K3 b - - 3 60"));
    EXPECT_TRUE(game->isFromPosition());
    EXPECT_FALSE(game->isBestTimeAllowed());
    EXPECT_EQ(game->history().firstMoveNumber(), 60);
    EXPECT_TRUE(game->history().blackMovesFirst());
    play("e8d7");
    play("e2e4");
    EXPECT_EQ(game->history().numberedText(), "60... Kd7 61. e4");
    EXPECT_NE(game->currentPgn().find("[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 3 60\"]"), std::string::npos);
    const auto saved = ChessProgressUtils::LoadSnapShot(static_cast<int>(GameModeType::TWOPLAYER));
    ASSERT_TRUE(saved);
    // Still e2e4 alone; the two moves from the position were not written over it.
    EXPECT_EQ(saved->movesHistory.size(), 1u);
}

TEST_F(GameSessionTest, TheMovedPiecesNameTheRookOfACastlingAndThePawnAnEnPassantTakes) {
    open(GameModeType::TWOPLAYER, fresh("4k3/8/8/8/3p4/8/4P3/R3K2R w KQ - 0 1"));
    play("e1g1");
    // Squares count from a8 = 0 along each rank down to h1 = 63. The king goes e1 to g1 (60, 62),
    // then the rook h1 to f1 (63, 61).
    EXPECT_EQ(events.lastPieces.squares(), (std::vector<int>{60, 62, 63, 61}));
    play("e8d8");
    play("e2e4");
    play("d4e3");
    // Black's pawn lands on e3, 5 * 8 + 4 = 44, while the pawn it takes stands one rank higher up
    // the board at 36.
    EXPECT_EQ(events.lastPieces.to, 44);
    EXPECT_EQ(events.lastPieces.takenAt, 36);  // e4, beside the square the pawn lands on
    EXPECT_EQ(events.lastPieces.rookFrom, -1);
}

// Time is dropped before the start and after the stop, so 1 + 1.5 + 1 gives 1.5. A reset of a
// running clock both clears and stops it.
TEST(GameClockTest, CountsOnlyWhileRunning) {
    GameClock t;
    t.advance(1);
    EXPECT_EQ(t.seconds(), 0);
    t.start();
    t.advance(1.5f);
    t.stop();
    t.advance(1);
    EXPECT_FLOAT_EQ(t.seconds(), 1.5f);
    t.start();
    t.reset();
    EXPECT_EQ(t.seconds(), 0);
    EXPECT_FALSE(t.running());
}

}  // namespace
