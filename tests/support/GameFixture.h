#pragma once
// A headless game with its own preference store and data folder, opened on the game screen of one
// mode, and a driver that taps squares and buttons where they are drawn.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "shell/app/GameController.h"
#include "board_view/Board.h"
#include "game/GameContent.h"
#include "platform/base/MainThread.h"
#include "platform/engine/App.h"
#include "platform/storage/PreferenceStore.h"
#include "session/saved/ChessProgressUtils.h"
#include "session/GameplayController.h"
#include "session/scene/GameScene.h"
#include "session/ui/GameManager.h"
#include "session/ui/GameOverWindow.h"
#include "session/ui/MaterialView.h"
#include "session/ui/MoveListView.h"
#include "session/ui/PlayWindow.h"
#include "session/ui/PromotionPopup.h"
#include "session/ui/ReviewBar.h"
#include "shell/ui/dialogs/DialogManager.h"
#include "support/GameStore.h"
#include "support/Headless.h"

namespace e2e {

// "e2" -> 52
inline int sq(const std::string& name) {
    return 8 * (8 - (name[1] - '0')) + (name[0] - 'a');
}

using Store = test_support::GameStore;
using test_support::headless;

class GameTest : public ::testing::Test {
  protected:
    Store store;
    engine::App app{headless()};

    GameTest() {
        app.engine().scenes().asyncLoadFrames = 0;
        game::registerContent(app.engine());
    }

    GameInfo& info() { return *GameController::Instance().myGameInfo; }
    GameplayController* gc() const { return GameplayController::Instance; }
    // The game's board; its move search and check test are not const, and leave it as it was.
    ktBoard& board() const { return const_cast<ktBoard&>(gc()->session().board()); }
    Board& view() const { return *gc()->_gameView; }

    // A new game (not the level's saved one), from `fen` when given, after `moves` played by script.
    static GameStart fresh(std::vector<std::string> moves = {}, std::string fen = {}) {
        GameStart start;
        start.fresh = true;
        start.moves = std::move(moves);
        start.fen = std::move(fen);
        return start;
    }

    // Opens the game screen of `mode` as the menu (or with `start`, the picker) does, and waits for its
    // first turn step. A colour of 1 or 0 is the "Play as" choice for the game (-1 leaves the choice as
    // it is).
    void open(GameModeType mode, int playerIsWhite = 1, GameStart start = {}) {
        if (playerIsWhite >= 0)
            info().CurrentPlayAsType = playerIsWhite ? PlayAsType::WHITE : PlayAsType::BLACK;
        GameController::Instance().setCurrentMode(mode);
        session_scene::openGameScreen(std::move(start));
        ASSERT_TRUE(app.stepUntil([&] { return gc() && gc()->finishedInit; }, 5));
        frames(GameplayController::kFadeSeconds + 0.1f);
    }

    // Opens the game a command line asks for, as the game's main does.
    void openArgs(std::vector<std::string> words) {
        words.insert(words.begin(), "chess");
        std::vector<const char*> argv;
        for (const std::string& w : words) argv.push_back(w.c_str());
        ASSERT_TRUE(session_scene::openGameFromArgs(static_cast<int>(argv.size()), argv.data()));
        ASSERT_TRUE(app.stepUntil([&] { return gc() && gc()->finishedInit; }, 5));
        frames(GameplayController::kFadeSeconds + 0.1f);
    }

    void frames(float seconds) { app.stepFor(seconds); }
    // True while the computer or the hint searches for a move.
    bool searching() const {
        GameplayController* g = gc();
        return g && ((g->session().computer() && g->session().computer()->isSolving()) || g->session().isHintSearching());
    }
    // Frames until pred holds. While a search runs, the next frame waits for its answer to be posted
    // instead of spending game time; the deadline only guards against a hang.
    bool until(const std::function<bool()>& pred, double realSeconds = 60) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            app.step(1.f / 60);
            if (pred()) break;
            while (searching() && platform::MainThread::pending() == 0 &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
        }
        return true;
    }
    bool inputOpen() const { return gc() && gc()->_gameView && gc()->_gameView->IsReceivingInput(); }
    // The human may tap, or the game has ended.
    bool waitForHuman(double realSeconds = 120) {
        return until([&] { return inputOpen() || gc()->session().isGameOver(); }, realSeconds);
    }

    // An Expert game (its book off) at 1.e4 and 2.d4 with the computer thinking on its second move;
    // false when it never gets there.
    bool expertThinkingOnItsSecondMove() {
        open(GameModeType::EXPERT, 1);
        if (!gc()) return false;
        gc()->session().computer()->setBookEnabled(false);
        play("e2", "e4");
        if (!waitForHuman()) return false;
        play("d2", "d4");
        return until([&] { return gc()->session().isWaitingForComputer(); }, 5);
    }

    void tapSquare(int square) { app.tapAt(view().screenPointOfSquare(square)); }
    void tapSquare(const std::string& name) { tapSquare(sq(name)); }
    // Two taps, then the slide.
    void play(const std::string& from, const std::string& to) {
        tapSquare(from);
        tapSquare(to);
        frames(0.6f);
    }
    bool tapButton(BasicButton* b) { return b && app.tap(b->gameObject()); }
    bool undoUsable() const {
        BasicButton* undo = gc()->_gameUI->ButtonUndo;
        return undo && undo->button && undo->button->interactable;
    }
    std::string resultTitle() const {
        GameOverWindow* w = gc()->gameOverWindow;
        return w && w->isShown() && w->titleTxt ? w->titleTxt->text : std::string();
    }
    std::string resultReason() const {
        GameOverWindow* w = gc()->gameOverWindow;
        return w && w->isShown() && w->reasonTxt ? w->reasonTxt->text : std::string();
    }
    // Plays coordinate moves ("g1f3") through taps, for whichever side is to move.
    void playAll(const std::vector<std::string>& moves) {
        for (const std::string& m : moves) play(m.substr(0, 2), m.substr(2, 2));
    }
};

}  // namespace e2e
