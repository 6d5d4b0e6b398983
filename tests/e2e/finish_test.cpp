// What the end of a game leaves behind, through taps on the headless game: counted once with its PGN
// file whatever write a kill stops, taken back by Undo, not counted when the command line's replay
// decided it; the clock, Copy PGN, the dialogs' back key, and the toasts of refused writes.
#include <filesystem>
#include <fstream>

#include "platform/engine/Clipboard.h"
#include "platform/storage/AtomicFile.h"
#include "settings/GameInfo.h"
#include "settings/GameRecords.h"
#include "shell/screens/MenuController.h"
#include "shell/ui/dialogs/DialogTextV2.h"
#include "shell/ui/overlays/ToastManager.h"
#include "shell/ui/records/RecordsPopup.h"
#include "settings/GameModeNames.h"
#include "support/GameFixture.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kFoolsMate{"f2f3", "e7e5", "g2g4", "d8h4"};

class FinishTest : public GameTest {
  protected:
    ~FinishTest() override { platform::setWriteFault({}); }

    std::string data() const { return store.dir.path(); }
    std::vector<std::string> pgnFiles() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(fs::path(data()) / "games", ec))
            names.push_back(e.path().filename().string());
        return names;
    }
    // Every write fails from now on (a full disk, or a process that died).
    static void failEveryWrite() {
        platform::setWriteFault([](const std::string&) { return true; });
    }
    // The process dies: nothing more reaches the disk, then a new one starts on the same folder and
    // reads it afresh.
    void killAndRestart() {
        failEveryWrite();
        GameController::Instance().loadScence(ScenceName::MenuScene, false);
        ASSERT_TRUE(app.stepUntil([&] { return gc() == nullptr; }, 5));
        frames(0.2f);
        platform::setWriteFault({});
        platform::PreferenceStore::resetShared(store.dir.file("prefs.json"));
        GameController::DestroyInstance();
        ToastManager::Instance().ResetWriteFailures();
    }
    DialogTextV2* dialog() { return engine::findObjectOfType<DialogTextV2>(); }
    bool dialogOpen() {
        if (!app.stepUntil([&] { return dialog() != nullptr; }, 5)) return false;
        frames(0.5f);
        return true;
    }
    std::string toastText() const {
        ToastV2* t = ToastManager::Instance()._lastToast.get();
        return t && t->_content ? t->_content->text : std::string();
    }
    // The menu's Records page, opened by its button.
    RecordsPopup* openRecords() {
        GameController::Instance().loadScence(ScenceName::MenuScene, false);
        MenuController* menu = nullptr;
        const bool ready = app.stepUntil(
            [&] {
                return (menu = engine::findObjectOfType<MenuController>()) && menu->isReady() &&
                       menu->isShown();
            },
            10);
        if (!ready || !tapButton(menu->RecordsBtn)) return nullptr;
        frames(0.5f);
        return engine::findObjectOfType<RecordsPopup>();
    }
};

}  // namespace

// A kill at each write of the finish in turn: afterwards the game is counted once with its one PGN
// file, or it resumes uncounted and its finish, run again, counts it once with one file. A temporary
// an interrupted write left in games/ goes at the next start.
TEST_F(FinishTest, AKillAtAnyWriteOfTheFinishCountsTheGameOnceOrLeavesItResumable) {
    for (int kill = 1;; ++kill) {
        SCOPED_TRACE("killed at write " + std::to_string(kill));
        GameRecords::reset();
        fs::remove_all(fs::path(data()) / "games");
        open(GameModeType::TWOPLAYER, 1, fresh());
        playAll({kFoolsMate.begin(), kFoolsMate.end() - 1});
        int writes = 0;
        platform::setWriteFault([&](const std::string&) { return ++writes >= kill; });
        playAll({kFoolsMate.back()});
        ASSERT_EQ(resultTitle(), "Black wins");
        const bool cut = writes >= kill;
        killAndRestart();

        const LevelRecord found = GameRecords::load(GameModeType::TWOPLAYER);
        const auto saved = ChessProgressUtils::LoadSnapShot(static_cast<int>(GameModeType::TWOPLAYER));
        // The mating move itself may not be in it: the player makes it again.
        const std::size_t kept = saved ? saved->movesHistory.size() : 0;
        const bool resumable = kept + 1 >= kFoolsMate.size();
        if (found.games == 1) {
            EXPECT_EQ(pgnFiles().size(), 1u);
        } else {
            EXPECT_EQ(found.games, 0);
            EXPECT_TRUE(resumable);
        }
        fs::create_directories(fs::path(data()) / "games");
        std::ofstream(fs::path(data()) / "games" / ".x.pgn.tmp-a1b2c3") << "partial";

        open(GameModeType::TWOPLAYER, -1);
        if (found.games == 0) {
            // Resumed uncounted; the mate (made again when it was not kept) finishes it again.
            ASSERT_EQ(gc()->session().pliesPlayed(), static_cast<int>(kept));
            if (kept < kFoolsMate.size()) playAll({kFoolsMate.back()});
            EXPECT_EQ(resultTitle(), "Black wins");
        } else {
            EXPECT_EQ(gc()->session().pliesPlayed(), 0);  // counted: over, not resumed
        }
        EXPECT_EQ(GameRecords::load(GameModeType::TWOPLAYER).games, 1);
        EXPECT_EQ(pgnFiles().size(), 1u) << testing::PrintToString(pgnFiles());
        if (!cut) break;  // the finish wrote all it writes: each write has had its turn
    }
}

// Undo over a finished game takes back what its finish wrote (the records as they were, the best
// time, the PGN file); the same finish again counts once.
TEST_F(FinishTest, UndoOverAFinishedGameTakesBackItsRecordsAndItsFile) {
    const struct {
        GameModeType mode;
        std::vector<std::string> args;  // a command line, or none for the mode's own game
        std::vector<std::string> moves;
        const char* title;
    } cases[] = {
        {GameModeType::TWOPLAYER, {}, {"e2e4", "e7e5", "f1c4", "b8c6", "d1h5", "g8f6", "h5f7"}, "White wins"},
        // From a position: no saved game, the same records.
        {GameModeType::TWOPLAYER,
         {"--fen", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "--mode", "two"},
         {"a1a8"},
         "White wins"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        fs::remove_all(fs::path(data()) / "games");
        const LevelRecord before{5, 3, 1, 1, 2, 3, 100};
        ASSERT_EQ(GameRecords::restore(c.mode, before, "earlier.pgn"), "");
        info().putBestTime(c.mode, 100);
        if (c.args.empty()) {
            open(c.mode, 1, fresh());
        } else {
            openArgs(c.args);
        }
        for (int round = 0; round < 2; ++round) {
            for (const std::string& m : c.moves) {
                ASSERT_TRUE(waitForHuman());
                play(m.substr(0, 2), m.substr(2, 2));
            }
            ASSERT_EQ(resultTitle(), c.title);
            const LevelRecord after = GameRecords::load(c.mode);
            EXPECT_EQ(after.games, 6);
            EXPECT_EQ(after.wins, 4);
            EXPECT_EQ(after.streak, 3);
            EXPECT_EQ(pgnFiles().size(), 1u);
            if (round == 1) break;
            frames(0.5f);
            ASSERT_TRUE(tapButton(gc()->_gameUI->ButtonUndo));
            frames(0.5f);
            EXPECT_FALSE(gc()->session().isGameOver());
            const LevelRecord back = GameRecords::load(c.mode);
            EXPECT_EQ(std::vector<int>({back.games, back.wins, back.draws, back.losses, back.streak,
                                        back.bestStreak, back.bestTime}),
                      std::vector<int>({5, 3, 1, 1, 2, 3, 100}));
            EXPECT_EQ(GameRecords::lastGame(c.mode), "earlier.pgn");
            EXPECT_EQ(info().getBestTime(c.mode), 100);
            EXPECT_TRUE(pgnFiles().empty());
        }
    }
}

// A game the command line's own replay decided (moves, a PGN file, a position already over) shows
// its result but is neither counted nor written.
TEST_F(FinishTest, AGameDecidedByTheReplayIsNotCounted) {
    std::ofstream(store.dir.file("mate.pgn")) << "[Event \"?\"]\n\n1. f3 e5 2. g4 Qh4# 0-1\n";
    const std::vector<std::string> commandLines[] = {
        {"--mode", "two", "--moves", "f2f3,e7e5,g2g4,d8h4"},
        {"--pgn", store.dir.file("mate.pgn")},
        {"--fen", "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3"},
    };
    for (const auto& args : commandLines) {
        SCOPED_TRACE(testing::PrintToString(args));
        openArgs(args);
        ASSERT_TRUE(until([&] { return gc()->session().isGameOver(); }));
        frames(0.5f);
        EXPECT_EQ(resultTitle(), "Black wins");
        EXPECT_EQ(GameRecords::load(GameModeType::TWOPLAYER).games, 0);
        EXPECT_TRUE(pgnFiles().empty());
    }
}

// Undo back to before any move of the player's stops the clock, on either colour.
TEST_F(FinishTest, UndoBeforeThePlayersFirstMoveStopsTheClock) {
    for (const int white : {1, 0}) {
        SCOPED_TRACE(white);
        open(GameModeType::EASY, white, fresh());
        ASSERT_TRUE(waitForHuman());
        const std::size_t opening = board().moves.size();
        play(white ? "e2" : "e7", white ? "e4" : "e5");
        ASSERT_TRUE(waitForHuman());
        ASSERT_TRUE(gc()->session().clock().running());
        ASSERT_TRUE(tapButton(gc()->_gameUI->ButtonUndo));
        frames(0.2f);
        ASSERT_EQ(board().moves.size(), opening);
        const float stopped = gc()->session().clock().seconds();
        frames(2);
        EXPECT_FALSE(gc()->session().clock().running());
        EXPECT_FLOAT_EQ(gc()->session().clock().seconds(), stopped);
        play(white ? "d2" : "d7", white ? "d4" : "d5");  // the player's move starts it again
        EXPECT_TRUE(gc()->session().clock().running());
    }
}

// Copy PGN while the mating move still slides gives the finished game.
TEST_F(FinishTest, CopyPgnJustAfterTheMateCopiesTheFinishedGame) {
    engine::Clipboard::clear();
    open(GameModeType::TWOPLAYER, 1);
    playAll({kFoolsMate.begin(), kFoolsMate.end() - 1});
    tapSquare("d8");
    tapSquare("h4");
    ASSERT_FALSE(gc()->session().isGameOver());
    ASSERT_TRUE(tapButton(gc()->_gameUI->ButtonCopyPgn));
    const std::string copied = engine::Clipboard::lastText();
    EXPECT_NE(copied.find("Qh4# {Checkmate} 0-1"), std::string::npos) << copied;
    EXPECT_EQ(copied.find("unterminated"), std::string::npos) << copied;
}

// Between two players a resignation sets no best time, and the records page shows them no streak.
TEST_F(FinishTest, TwoPlayersResignationSetsNoBestTimeAndTheirRecordsShowNoStreak) {
    open(GameModeType::TWOPLAYER, 1);
    playAll({"e2e4"});
    ASSERT_TRUE(tapButton(gc()->_gameUI->ButtonResign));
    ASSERT_TRUE(dialogOpen());
    ASSERT_TRUE(app.tap(dialog()->_buttonLeft->gameObject()));
    frames(0.6f);
    ASSERT_EQ(resultTitle(), "White wins");
    const LevelRecord two = GameRecords::load(GameModeType::TWOPLAYER);
    EXPECT_EQ(two.wins, 1);
    EXPECT_FALSE(two.hasBestTime());
    EXPECT_EQ(info().getBestTime(GameModeType::TWOPLAYER), GameInfo::kNoBestTime);

    RecordsPopup* page = openRecords();
    ASSERT_NE(page, nullptr);
    const int twoRow = gameModeMenuIndex(GameModeType::TWOPLAYER);  // the rows follow the menu
    EXPECT_EQ(page->DetailTxt[twoRow]->text.find("Streak"), std::string::npos)
        << page->DetailTxt[twoRow]->text;
    EXPECT_NE(page->DetailTxt[0]->text.find("Streak"), std::string::npos);
}

// The back key on a yes/no question answers No: its asker goes on (the picker closes, Resign and
// Reset ask again).
TEST_F(FinishTest, TheBackKeyAnswersAQuestionNo) {
    // Resign's question.
    open(GameModeType::TWOPLAYER, 1);
    playAll({"e2e4"});
    for (int ask = 0; ask < 2; ++ask) {
        ASSERT_TRUE(tapButton(gc()->_gameUI->ButtonResign));
        ASSERT_TRUE(dialogOpen()) << ask;
        app.pressBack();
        frames(0.6f);
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_FALSE(gc()->session().isGameOver());
    }

    // The picker's question about a level's unfinished game (Easy's).
    open(GameModeType::EASY, 1, fresh());
    play("e2", "e4");
    ASSERT_TRUE(waitForHuman());
    open(GameModeType::TWOPLAYER, 1, fresh());
    playAll(kFoolsMate);
    ASSERT_EQ(resultTitle(), "Black wins");
    frames(0.4f);
    ASSERT_TRUE(tapButton(gc()->gameOverWindow->continueButton));
    frames(0.8f);
    PlayWindow* picker = gc()->playWindow;
    ASSERT_TRUE(picker->isShown());
    for (int i = 0; i < 8 && picker->DiffTxt->text != "Easy"; ++i) {
        ASSERT_TRUE(tapButton(picker->prevBtn));
        frames(0.4f);
    }
    ASSERT_EQ(picker->DiffTxt->text, "Easy");
    ASSERT_TRUE(tapButton(picker->playBtn));
    ASSERT_TRUE(dialogOpen());
    app.pressBack();
    frames(0.6f);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(picker->isAsking());
    ASSERT_TRUE(tapButton(picker->closeBtn));
    frames(0.6f);
    EXPECT_FALSE(picker->isShown());
    EXPECT_EQ(resultTitle(), "Black wins");

    // The records page's Reset.
    RecordsPopup* page = openRecords();
    ASSERT_NE(page, nullptr);
    for (int ask = 0; ask < 2; ++ask) {
        ASSERT_TRUE(tapButton(page->ResetButton));
        ASSERT_TRUE(dialogOpen()) << ask;
        app.pressBack();
        frames(0.6f);
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_NE(engine::findObjectOfType<RecordsPopup>(), nullptr);  // the page stays
    }
    EXPECT_EQ(GameRecords::load(GameModeType::TWOPLAYER).games, 1);  // not reset
}

// A check that ends the game by threefold repetition is told by the result window alone.
TEST_F(FinishTest, NoCheckToastOverTheResultOfARepetition) {
    // The queen checks from h5 and g4 while the king steps between f7 and e6: the check from h5 is
    // the first position seen three times.
    openArgs({"--mode", "two", "--moves", "e2e4,f7f6,d2d4,e8f7"});
    ASSERT_TRUE(waitForHuman());
    const std::vector<std::string> cycle{"d1h5", "f7e6", "h5g4", "e6f7", "g4h5",
                                         "f7e6", "h5g4", "e6f7", "g4h5"};
    for (const std::string& m : cycle) {
        SCOPED_TRACE(m);
        ASSERT_FALSE(gc()->session().isGameOver());
        const engine::Ref<ToastV2> before(ToastManager::Instance()._lastToast.get());
        tapSquare(m.substr(0, 2));
        tapSquare(m.substr(2, 2));
        frames(0.55f);
        ToastV2* now = ToastManager::Instance()._lastToast.get();
        const bool check = m[2] == 'h' || m[2] == 'g';
        if (gc()->session().isGameOver()) {
            EXPECT_TRUE(!now || now == before.get()) << toastText();
        } else if (check) {
            EXPECT_EQ(toastText(), "Check!");  // a check in a game that goes on
        }
        frames(0.1f);
    }
    EXPECT_EQ(resultTitle(), "Draw");
    EXPECT_EQ(resultReason(), "Threefold repetition");
}

// Refused writes: kinds that fail together share one toast, a kind is told once until a write of it
// succeeds again, and the toast over a result window stays off its rows.
TEST_F(FinishTest, RefusedWritesAreToldOnceAndKeepOffTheResultsRows) {
    open(GameModeType::TWOPLAYER, 1);
    playAll({"f2f3"});
    failEveryWrite();
    playAll({"e7e5"});
    EXPECT_EQ(toastText().rfind("Cannot save your game and its clock: ", 0), 0u) << toastText();
    const engine::Ref<ToastV2> told(ToastManager::Instance()._lastToast.get());
    playAll({"a2a3"});
    EXPECT_EQ(ToastManager::Instance()._lastToast.get(), told.get());  // not again
    platform::setWriteFault({});
    playAll({"a7a6"});
    EXPECT_EQ(ToastManager::Instance()._lastToast.get(), told.get());  // saved: nothing to tell

    // The finish: every file it writes is refused.
    playAll({"g2g4"});
    failEveryWrite();
    playAll({"d8h4"});
    ASSERT_EQ(resultTitle(), "Black wins");
    const std::string text = toastText();
    for (const char* kind : {"your game", "its clock", "your records", "the PGN file"})
        EXPECT_NE(text.find(kind), std::string::npos) << kind << " in " << text;
    ToastV2* toast = ToastManager::Instance()._lastToast.get();
    ASSERT_NE(toast, nullptr);
    const auto [bottom, top] = gc()->gameOverWindow->rowsBand();
    ASSERT_LT(bottom, top);
    for (int frame = 0; frame < 60 && ToastManager::Instance()._lastToast.get() == toast; ++frame) {
        const engine::RectTransform& t = toast->gameObject()->transform;
        const float y = t.position().y, half = t.size.y / 2;
        EXPECT_TRUE(y + half < bottom || y - half > top) << "frame " << frame << " at " << y;
        frames(1.f / 30);
    }
}

// "Play as" from the command line that the store refuses is told as the settings screen tells it.
TEST_F(FinishTest, ARefusedColourFromTheCommandLineIsTold) {
    platform::setWriteFault([](const std::string& path) { return path.ends_with("prefs.json"); });
    openArgs({"--mode", "two", "--black"});
    frames(0.2f);
    EXPECT_EQ(toastText().rfind("Could not save preferences: ", 0), 0u) << toastText();
    EXPECT_EQ(info().CurrentPlayAsType, PlayAsType::BLACK);  // it holds for this run
}
