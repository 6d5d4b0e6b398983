#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/base/Log.h"
#include "session/saved/ChessProgressUtils.h"
#include "session/scene/GameScene.h"
#include "settings/ZPlayerPrefs.h"
#include "shell/screens/MenuController.h"
#include "shell/screens/SettingsController.h"
#include "support/GameFixture.h"

using namespace e2e;

namespace {

bool snapshotExists(const Store& s, int level) {
    return std::filesystem::exists(s.dir.path() + ChessProgressUtils::SnapshotFileNameWithAILevel(level));
}

}  // namespace

TEST_F(GameTest, TwoPlayerFoolsMateNamesTheWinner) {
    open(GameModeType::TWOPLAYER, 1);
    ASSERT_TRUE(inputOpen());
    EXPECT_EQ(gc()->session().computer(), nullptr);
    EXPECT_EQ(gc()->_gameUI->GameModeTxt->text, "TWO PLAYERS");
    EXPECT_EQ(gc()->_gameUI->Player2->text, "Player 2");
    play("f2", "f3");
    ASSERT_TRUE(inputOpen());  // the other colour inputs on the same view
    play("e7", "e5");
    play("g2", "g4");
    play("d8", "h4");
    EXPECT_TRUE(gc()->session().isGameOver());
    EXPECT_EQ(resultTitle(), "Black wins");
    EXPECT_EQ(resultReason(), "by checkmate");
    EXPECT_FALSE(inputOpen());
    EXPECT_FALSE(gc()->session().clock().running());
    // The two-player game's own saved game, emptied at its end.
    ASSERT_TRUE(snapshotExists(store, 4));
    EXPECT_TRUE(ChessProgressUtils::LoadSnapShot(4)->movesHistory.empty());
}

TEST_F(GameTest, TapsSelectRefuseAndSwitchPieces) {
    info().ShowAvailableMoves = 1;
    open(GameModeType::TWOPLAYER, 1);
    tapSquare("e7");  // an opponent's piece: refused
    EXPECT_EQ(gc()->selectedPieceAt, -1);
    tapSquare("g1");
    EXPECT_EQ(gc()->selectedPieceAt, sq("g1"));
    tapSquare("e2");  // another movable piece takes the selection over
    EXPECT_EQ(gc()->selectedPieceAt, sq("e2"));
    tapSquare("e5");  // no such move: the selection ends, nothing moves
    EXPECT_EQ(gc()->selectedPieceAt, -1);
    EXPECT_EQ(board().squares[sq("e2")], 1);
    tapSquare("e2");
    tapSquare("e4");
    frames(0.6f);
    EXPECT_EQ(board().squares[sq("e4")], 1);
    EXPECT_EQ(gc()->selectedPieceAt, -1);  // the turn step ends the selection
    EXPECT_TRUE(gc()->session().clock().running());
}

struct PromotionCase {
    PromotionRule rule;
    bool popup;
    int expected;
};

class PromotionTest : public GameTest, public ::testing::WithParamInterface<PromotionCase> {};

TEST_P(PromotionTest, CapturePromotionOnA8) {
    info().PromotionRule = GetParam().rule;
    open(GameModeType::TWOPLAYER, 1, fresh({"a2a4", "b7b5", "a4b5", "a7a6", "b5a6", "c8b7", "a6b7", "b8c6"}));
    ASSERT_TRUE(waitForHuman(10));
    ASSERT_EQ(board().squares[sq("b7")], 1);
    tapSquare("b7");
    tapSquare("a8");
    if (GetParam().popup) {
        ASSERT_TRUE(gc()->isChoosingPromotion());
        EXPECT_FALSE(inputOpen());
        frames(0.4f);
        ASSERT_TRUE(tapButton(gc()->PromotionPopup->Knight));
    }
    frames(0.7f);
    EXPECT_EQ(board().squares[sq("a8")], GetParam().expected);
    EXPECT_FALSE(board().whiteTurnToMove());
    EXPECT_TRUE(inputOpen());
}

INSTANTIATE_TEST_SUITE_P(Rules, PromotionTest,
                         ::testing::Values(PromotionCase{PromotionRule::ANY, true, 3},
                                           PromotionCase{PromotionRule::QUEEN, false, 5}));

TEST_F(GameTest, UndoOnTheHumansTurnReturnsToTheStart) {
    open(GameModeType::EASY, 1);
    EXPECT_FALSE(undoUsable());
    play("e2", "e4");
    ASSERT_TRUE(waitForHuman());
    ASSERT_EQ(gc()->session().pliesPlayed(), 2);
    EXPECT_TRUE(undoUsable());
    ASSERT_TRUE(tapButton(gc()->_gameUI->ButtonUndo));
    frames(0.1f);
    EXPECT_EQ(gc()->session().pliesPlayed(), 0);
    EXPECT_TRUE(board().moves.empty());
    EXPECT_EQ(board().squares, ktBoard::defaultStartPosition);
    EXPECT_EQ(gc()->session().lastMove(), nullptr);
    EXPECT_TRUE(inputOpen());
    EXPECT_FALSE(undoUsable());
    EXPECT_NE(view().pieceAt(sq("e2")), nullptr);
}

TEST_F(GameTest, UndoWhileTheComputerThinksDropsItsAnswer) {
    ASSERT_TRUE(expertThinkingOnItsSecondMove());
    ASSERT_EQ(gc()->session().pliesPlayed(), 3);
    ASSERT_TRUE(tapButton(gc()->_gameUI->ButtonUndo));
    EXPECT_EQ(gc()->session().pliesPlayed(), 2);
    EXPECT_TRUE(inputOpen());
    const auto squares = board().squares;
    // Whatever the cancelled search still finds never reaches the board.
    ASSERT_TRUE(until([&] { return gc()->session().computer()->isIdle(); }));
    EXPECT_EQ(board().squares, squares);
    EXPECT_EQ(gc()->session().pliesPlayed(), 2);
    EXPECT_TRUE(inputOpen());
}

TEST_F(GameTest, UndoInTwoPlayerModeTakesBackOnePly) {
    open(GameModeType::TWOPLAYER, 1);
    play("e2", "e4");
    play("e7", "e5");
    play("g1", "f3");
    ASSERT_EQ(gc()->session().pliesPlayed(), 3);
    ASSERT_TRUE(tapButton(gc()->_gameUI->ButtonUndo));
    EXPECT_EQ(gc()->session().pliesPlayed(), 2);
    EXPECT_TRUE(board().whiteTurnToMove());
    EXPECT_EQ(board().squares[sq("g1")], 3);
    EXPECT_TRUE(inputOpen());
}

TEST_F(GameTest, PlayAgainDuringTheComputersTurnStartsANewGame) {
    open(GameModeType::EXPERT, 0);  // the computer plays white and opens at random
    gc()->session().computer()->setBookEnabled(false);
    ASSERT_TRUE(waitForHuman());
    ASSERT_EQ(gc()->session().pliesPlayed(), 1);
    EXPECT_FALSE(undoUsable());
    // The human plays any legal move; the computer then searches.
    const ktMovePtr reply = board().findStrictLegalMoves(false).front();
    tapSquare(reply->from);
    tapSquare(reply->to);
    // Checked before every frame: the search that starts when the slide ends is caught before a frame
    // could hand its answer over.
    ASSERT_TRUE(until([&] { return gc()->session().isWaitingForComputer(); }, 5));
    gc()->PlayAgain();
    // A new random first move, and nothing from the cancelled search.
    EXPECT_EQ(gc()->session().pliesPlayed(), 1);
    ASSERT_TRUE(waitForHuman());
    ASSERT_TRUE(until([&] { return gc()->session().computer()->isIdle(); }));
    EXPECT_EQ(gc()->session().pliesPlayed(), 1);
    EXPECT_FALSE(board().whiteTurnToMove());
    EXPECT_EQ(gc()->session().clock().seconds(), 0.f);
}

TEST_F(GameTest, PickerStartsANewGameWithTheChosenModeAndColour) {
    open(GameModeType::TWOPLAYER, 1);
    play("f2", "f3");
    play("e7", "e5");
    play("g2", "g4");
    play("d8", "h4");
    ASSERT_EQ(resultTitle(), "Black wins");
    frames(0.4f);
    ASSERT_TRUE(tapButton(gc()->gameOverWindow->continueButton));
    frames(0.8f);
    PlayWindow* picker = gc()->playWindow;
    ASSERT_TRUE(picker->isShown());
    EXPECT_EQ(picker->DiffTxt->text, "Two Players");  // the level just played
    EXPECT_EQ(picker->Selected->transform.localPosition, picker->pieceColor[0]->transform.localPosition);
    // Back in the menu's order: Master, Expert, Hard, Medium.
    for (const char* label : {"Master", "Expert", "Hard", "Medium"}) {
        ASSERT_TRUE(tapButton(picker->prevBtn));
        frames(0.4f);
        EXPECT_EQ(picker->DiffTxt->text, label);
    }
    ASSERT_TRUE(app.tap(picker->pieceColor[1]));
    // The finished game keeps its level and colours until Play, and "Play as" waits for it too.
    EXPECT_EQ(info().CurrentMode, GameModeType::TWOPLAYER);
    EXPECT_TRUE(gc()->session().playerIsWhite());
    EXPECT_EQ(info().CurrentPlayAsType, PlayAsType::WHITE);
    ASSERT_TRUE(tapButton(picker->playBtn));
    GameplayController* old = gc();
    ASSERT_TRUE(until([&] { return gc() && gc() != old && gc()->finishedInit; }, 10));
    ASSERT_TRUE(waitForHuman());
    EXPECT_EQ(info().CurrentMode, GameModeType::MEDIUM);
    EXPECT_EQ(info().CurrentPlayAsType, PlayAsType::BLACK);
    EXPECT_EQ(ZPlayerPrefs::GetInt("kPlayAs", -1), static_cast<int>(PlayAsType::BLACK));
    EXPECT_FALSE(gc()->session().playerIsWhite());
    EXPECT_NE(gc()->session().computer(), nullptr);
    EXPECT_EQ(gc()->session().pliesPlayed(), 1);  // the computer opened as white
    EXPECT_EQ(gc()->_gameUI->GameModeTxt->text, "MEDIUM");
}

class LeaveTest : public GameTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LeaveTest, TheSavedGameResumesWithItsColour) {
    const bool byHome = GetParam();
    open(GameModeType::EASY, 1);
    play("e2", "e4");
    ASSERT_TRUE(waitForHuman());
    const auto squares = board().squares;
    ASSERT_TRUE(snapshotExists(store, 0));
    if (byHome)
        ASSERT_TRUE(tapButton(gc()->_gameUI->ButtonHome));
    else
        app.pressBack();
    ASSERT_TRUE(until([&] { return app.engine().scenes().activeSceneName() == "MenuScene"; }, 5));
    EXPECT_EQ(gc(), nullptr);
    // The menu marks the level that holds the unfinished game, and no other.
    MenuController* menu = engine::findObjectOfType<MenuController>();
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu->EasyBtn->gameObject()->find("Unfinished"), nullptr);
    EXPECT_EQ(menu->MediumBtn->gameObject()->find("Unfinished"), nullptr);
    EXPECT_EQ(menu->TwoPlayersBtn->gameObject()->find("Unfinished"), nullptr);
    // New games are now black's, but the saved game was white's.
    open(GameModeType::EASY, 0);
    ASSERT_TRUE(waitForHuman());
    EXPECT_TRUE(gc()->session().playerIsWhite());
    EXPECT_EQ(gc()->session().pliesPlayed(), 2);
    EXPECT_EQ(board().squares, squares);
    EXPECT_NE(gc()->session().lastMove(), nullptr);
    EXPECT_TRUE(undoUsable());
}

INSTANTIATE_TEST_SUITE_P(HomeOrBack, LeaveTest, ::testing::Values(true, false));

// The menu's marks only read the saved games: a damaged one gets no mark and stays where it is, for the
// game screen to report when its level opens.
TEST_F(GameTest, TheMenusMarksLeaveADamagedSavedGameAlone) {
    ChessProgressUtils::InitDataPath();
    const std::string path =
        ChessProgressUtils::DataPath + ChessProgressUtils::SnapshotFileNameWithAILevel(1);
    {
        std::ofstream out(path, std::ios::binary);
        out << std::string("\0\1\0\0\0\xff\xff\xff\xff\x07", 10);
    }
    GameController::Instance().loadScence(ScenceName::MenuScene, false);
    MenuController* menu = nullptr;
    ASSERT_TRUE(
        app.stepUntil([&] { return (menu = engine::findObjectOfType<MenuController>()) != nullptr; }, 10));
    EXPECT_EQ(menu->MediumBtn->gameObject()->find("Unfinished"), nullptr);
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(GameTest, AGameFromThePickerIsAlwaysNew) {
    open(GameModeType::EASY, 1);
    play("e2", "e4");
    ASSERT_TRUE(waitForHuman());
    ASSERT_EQ(gc()->session().pliesPlayed(), 2);
    open(GameModeType::EASY, 1, fresh());  // as the picker's play button opens it
    ASSERT_TRUE(waitForHuman());
    EXPECT_EQ(gc()->session().pliesPlayed(), 0);
    EXPECT_EQ(board().squares, ktBoard::defaultStartPosition);
}

TEST_F(GameTest, LeavingWhileTheComputerThinksEndsTheSearch) {
    ASSERT_TRUE(expertThinkingOnItsSecondMove());
    ::AIAgent* agent = gc()->session().computer();
    ASSERT_TRUE(agent->isSolving());
    app.pressBack();
    app.step(1.f / 60);
    ASSERT_NE(gc(), nullptr);  // still fading out: the agent is alive
    EXPECT_FALSE(agent->isSolving());
    ASSERT_TRUE(until([&] { return app.engine().scenes().activeSceneName() == "MenuScene"; }, 5));
    // The session is gone; its search neither answers nor touches it.
    frames(2);
    EXPECT_EQ(gc(), nullptr);
}

TEST_F(GameTest, SettingsPausePausesTheClockAndInput) {
    open(GameModeType::TWOPLAYER, 1);
    play("e2", "e4");
    play("e7", "e5");
    ASSERT_TRUE(gc()->session().clock().running());
    ASSERT_TRUE(tapButton(gc()->_gameUI->ButtonSettings));
    frames(0.5f);
    EXPECT_TRUE(gc()->session().isPaused());
    EXPECT_FALSE(inputOpen());
    const float t = gc()->session().clock().seconds();
    frames(2);
    EXPECT_FLOAT_EQ(gc()->session().clock().seconds(), t);
    auto* popup = engine::findObjectOfType<SettingsController>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(tapButton(popup->CloseButton));
    frames(0.6f);
    EXPECT_FALSE(gc()->session().isPaused());
    EXPECT_TRUE(inputOpen());
    EXPECT_GT(gc()->session().clock().seconds(), t);
    play("g1", "f3");
    EXPECT_EQ(board().squares[sq("f3")], 3);
}

TEST_F(GameTest, AnUnwritableSnapshotIsLoggedAndTheTurnGoesOn) {
    platform::LogCapture log;
    ChessProgressUtils::DataPath = store.dir.file("missing/folder");
    open(GameModeType::EASY, 1);
    EXPECT_TRUE(inputOpen());
    EXPECT_TRUE(log.contains("cannot save the game"));
    play("e2", "e4");
    ASSERT_TRUE(waitForHuman());
    EXPECT_TRUE(inputOpen());
    EXPECT_EQ(gc()->session().pliesPlayed(), 2);
}

TEST_F(GameTest, TheCommandLineOpensALevelAndPlaysTheScriptedMoves) {
    const char* argv[] = {"chess", "--mode", "hard", "--black", "--moves", "e2e4,e7e5,g1f3"};
    ASSERT_TRUE(session_scene::openGameFromArgs(6, argv));
    ASSERT_TRUE(app.stepUntil([&] { return gc() && gc()->finishedInit; }, 5));
    ASSERT_TRUE(waitForHuman());
    EXPECT_EQ(info().CurrentMode, GameModeType::HARD);
    EXPECT_EQ(info().CurrentPlayAsType, PlayAsType::BLACK);  // kept as the "Play as" choice
    EXPECT_FALSE(gc()->session().playerIsWhite());
    EXPECT_EQ(gc()->session().pliesPlayed(), 3);
    EXPECT_EQ(board().squares[sq("f3")], 3);
    EXPECT_EQ(board().squares[sq("e5")], -1);

    const char* menu[] = {"chess", "--mode", "blitz"};
    EXPECT_FALSE(session_scene::openGameFromArgs(3, menu));
}

// Turning the screen mid-game, mid-slide too: the board moves to its place for the new shape at once,
// and taps where the squares are drawn now move the right pieces.
TEST_F(GameTest, TapsLandOnTheRightSquaresAfterTheScreenTurns) {
    open(GameModeType::TWOPLAYER, 1);
    const engine::Vec2 before = view().screenPointOfSquare(sq("e2"));
    app.setOutputSize(1920, 1080);  // a wide window
    EXPECT_NE(view().screenPointOfSquare(sq("e2")), before);
    tapSquare("e2");
    tapSquare("e4");
    app.setOutputSize(1080, 2400);  // a tall phone, while the pawn slides
    frames(0.6f);
    EXPECT_EQ(board().squares[sq("e4")], 1);
    play("e7", "e5");
    EXPECT_EQ(board().squares[sq("e5")], -1);
    app.setOutputSize(1536, 2048);  // a tablet
    play("g1", "f3");
    EXPECT_EQ(board().squares[sq("f3")], 3);
    app.setOutputSize(1080, 1920);
    play("b8", "c6");
    EXPECT_EQ(board().squares[sq("c6")], -3);
}
