// The back key through the real key path: it acts on the topmost thing only.
#include <string>

#include "ScreensFixture.h"
#include "board_view/Board.h"
#include "session/GameplayController.h"
#include "session/scene/GameScene.h"
#include "session/ui/PromotionPopup.h"
#include "shell/screens/MenuController.h"
#include "shell/screens/SettingsController.h"
#include "shell/ui/dialogs/Dialog.h"

using namespace shell_test;

namespace {

enum class Where { Menu, Game };
enum class Over { Nothing, Settings, Dialog };

struct BackCase {
    const char* name;
    Where where;
    Over over;
};

// Helpers that bring the app to a known screen and act on it as a player would, by taps and the
// back key. menu() and game() look the controller up at each call, because a pointer kept over a
// scene change may no longer be valid.
class BackKeyTest : public ShellTest {
  protected:
    bool inScene(const char* name) { return app.engine().scenes().activeSceneName() == name; }
    MenuController* menu() const {
        engine::GameObject* go = app.find("MenuController");
        return go ? go->getComponent<MenuController>() : nullptr;
    }
    GameplayController* game() const { return GameplayController::Instance; }

    // Returns nothing because gtest's ASSERT macros can stand only in a void function.
    void openMenu() {
        app.engine().scenes().loadScene("MenuScene");
        ASSERT_TRUE(app.stepUntil([&] { return menu() && menu()->isShown(); }, 8));
    }
    // A two-player game opened from the menu, ready for its first move.
    // The two-player game from the menu's button, or, with moves, a new one after them as the
    // command line opens it over the menu.
    void openGame(std::vector<std::string> moves = {}) {
        openMenu();
        if (moves.empty()) {
            ASSERT_TRUE(app.tap("Canvas/Menu/TwoPlayersBtn"));
        } else {
            // No menu button is tapped on this route, so the mode that TwoPlayersBtn would set
            // must be set by hand before the screen opens.
            GameController::Instance().setCurrentMode(GameModeType::TWOPLAYER);
            GameStart start;
            start.fresh = true;
            start.moves = std::move(moves);
            session_scene::openGameScreen(std::move(start));
        }
        ASSERT_TRUE(app.stepUntil([&] { return inScene("GameScene") && game() && game()->finishedInit; }, 5));
        // Waits out the opening fade, with 0.1 s to spare, so that callers start with it behind
        // them.
        frames(GameplayController::kFadeSeconds + 0.1f);
    }
    static std::string settingsPath(Where where) {
        return where == Where::Menu ? "Canvas/WindowsKeeper/SettingsPopup"
                                    : "Canvas/GameScreen/WindowsKeeper/SettingsPopup";
    }
    void back() {
        app.pressBack();
        frames(0.6f);  // any closing animation
    }
    void tapSquare(const std::string& name) {
        // Squares count from a8 along each rank and down to h1: b7 gives 8 * (8 - 7) + 1 = 9 and
        // a8 gives 0. The name must be a lower-case file letter and a rank digit, as nothing here
        // checks it.
        const int square = 8 * (8 - (name[1] - '0')) + (name[0] - 'a');
        app.tapAt(game()->_gameView->screenPointOfSquare(square));
    }
};

class BackOverTest : public BackKeyTest, public ::testing::WithParamInterface<BackCase> {};

// Each case opens a screen, puts at most one thing over it, then presses back once for that thing
// and once more for the screen itself.
TEST_P(BackOverTest, ClosesTheTopmostThingOnlyThenLeavesTheScreen) {
    const BackCase& c = GetParam();
    if (c.where == Where::Menu)
        openMenu();
    else
        openGame();
    const char* screen = c.where == Where::Menu ? "MenuScene" : "GameScene";

    // Held by Ref because the dialog may be destroyed while the test still asks about it, which a
    // raw pointer could not show.
    engine::Ref<DialogTextV2> dialog;
    switch (c.over) {
        case Over::Nothing:
            break;
        case Over::Settings:
            ASSERT_TRUE(app.tap(c.where == Where::Menu ? "Canvas/Menu/SettingsBtn"
                                                       : "Canvas/GameScreen/HudBars/ButtonSettings"));
            frames(0.4f);
            ASSERT_TRUE(alive(settingsPath(c.where)));
            // The back key saves like the close button.
            ASSERT_TRUE(app.tap(settingsPath(c.where) + "/Window/Promotion/Any piece"));
            break;
        case Over::Dialog:
            Dialog::ShowDialogOk("Note", "Something to read.", {}, "OK",
                                 [&](DialogTextV2* d) { dialog = d; });
            // The dialog arrives through the callback and switches its back handler on in its own
            // time; the key must not be pressed before both have happened.
            ASSERT_TRUE(app.stepUntil([&] { return dialog && dialog->_isEnableBackButtonHandler; }, 2));
            frames(0.6f);
            break;
    }

    if (c.over != Over::Nothing) {
        back();
        EXPECT_FALSE(app.engine().quitRequested());
        EXPECT_TRUE(inScene(screen));
        EXPECT_FALSE(app.engine().scenes().isLoaded("Loading"));
        if (c.over == Over::Settings) {
            EXPECT_FALSE(alive(settingsPath(c.where)));
            // The rule tapped above is stored as "1", which shows that the back key closed the
            // popup by way of saving.
            EXPECT_EQ(store.prefs().getString("kPromotionRule"), "1");
            if (c.where == Where::Game) {
                // Closing the settings must leave the game running.
                EXPECT_FALSE(game()->session().isPaused());
            }
        } else {
            // Destroyed and merely hidden both count as closed.
            EXPECT_TRUE(!dialog || !dialog->gameObject()->activeInHierarchy());
        }
    }

    // Nothing lies over the screen now, so this press reaches the screen itself: the menu asks to
    // quit, the game returns to the menu. With Over::Nothing it is the first press of the case.
    back();
    if (c.where == Where::Menu)
        EXPECT_TRUE(app.engine().quitRequested());
    else
        EXPECT_TRUE(app.stepUntil([&] { return inScene("MenuScene"); }, 3));
}

// The last argument puts each case's name into the test's name, so the names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BackOverTest,
                         ::testing::Values(BackCase{"MenuAlone", Where::Menu, Over::Nothing},
                                           BackCase{"MenuSettings", Where::Menu, Over::Settings},
                                           BackCase{"MenuDialog", Where::Menu, Over::Dialog},
                                           BackCase{"GameAlone", Where::Game, Over::Nothing},
                                           BackCase{"GameSettings", Where::Game, Over::Settings},
                                           BackCase{"GameDialog", Where::Game, Over::Dialog}),
                         [](const auto& info) { return std::string(info.param.name); });

// The back key cancels the promotion choice, and does nothing else: the game screen stays.
TEST_F(BackKeyTest, CancelsThePromotionChoiceAndNothingElse) {
    // "1" is the value stored for "Any piece"; with it the player is asked what the pawn becomes.
    store.prefs().setString("kPromotionRule", "1");
    // The white pawn captures on b5, a6 and b7 and then stands diagonally below the rook on a8.
    // Eight half-moves leave White to move, so b7 takes a8 promotes at once.
    openGame({"a2a4", "b7b5", "a4b5", "a7a6", "b5a6", "c8b7", "a6b7", "b8c6"});
    ASSERT_TRUE(app.stepUntil([&] { return game()->_gameView->IsReceivingInput(); }, 5));
    tapSquare("b7");
    tapSquare("a8");
    ASSERT_TRUE(game()->isChoosingPromotion());
    frames(0.4f);

    back();
    frames(0.4f);
    EXPECT_TRUE(inScene("GameScene"));
    EXPECT_FALSE(game()->isChoosingPromotion());
    EXPECT_FALSE(game()->PromotionPopup->isShown());
    EXPECT_EQ(game()->session().board().squares[9], 1);  // the pawn back on b7

    // The cancelled move must be playable again as soon as the board takes input.
    ASSERT_TRUE(app.stepUntil([&] { return game()->_gameView->IsReceivingInput(); }, 5));
    tapSquare("b7");
    tapSquare("a8");
    ASSERT_TRUE(game()->isChoosingPromotion());
    frames(0.4f);
    // This time a piece is chosen, so no choice is left open and the next back press leaves the
    // game.
    ASSERT_TRUE(app.tap(game()->PromotionPopup->Knight->gameObject()));
    frames(0.7f);
    EXPECT_FALSE(game()->isChoosingPromotion());
    back();
    EXPECT_TRUE(app.stepUntil([&] { return inScene("MenuScene"); }, 3));
}

}  // namespace
