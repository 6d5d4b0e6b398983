/*
 * Checks the shell's central state: which scene counts as current, which mode and stage are being
 * played, and which skin sprites are handed out. The fixture tests go through the one shared
 * GameController, whose myGameInfo holds the settings and the stage that later calls read. What a
 * test puts in the preference store must therefore be there before its first call of Instance().
 */
#include "ScreensFixture.h"
#include "settings/StageManager.h"
#include "shell/scenes/Loading.h"

using namespace shell_test;

namespace {

// Values 5 and -1 have no name of their own: they fall back to MainMenu, which is also the name of
// value 3.
TEST(GameControllerNames, SceneNameTable) {
    const std::pair<int, const char*> cases[] = {
        {0, "MenuScene"}, {1, "Stages"},   {2, "Settings"},  {3, "MainMenu"},
        {4, "GameScene"}, {5, "MainMenu"}, {-1, "MainMenu"},
    };
    for (const auto& [value, name] : cases)
        EXPECT_EQ(GameController::getStringNameScence(static_cast<ScenceName>(value)), name) << value;
}

TEST_F(ShellTest, GameControllerLoadsSettingsOnFirstUseAndKeepsOneLevelOfHistory) {
    store.prefs().setString("kPlayAs", "2");
    GameController& gc = GameController::Instance();
    EXPECT_EQ(&gc, &GameController::Instance());
    EXPECT_EQ(gc.myGameInfo->CurrentPlayAsType, PlayAsType::Auto);
    EXPECT_EQ(gc.myGameInfo->ShowLastMove, 1);

    gc.setCurrentMode(GameModeType::HARD);
    gc.loadScence(ScenceName::MainPlayGame, false);
    EXPECT_EQ(gc.LastSceneName, ScenceName::MenuScene);
    EXPECT_EQ(gc.currentName, ScenceName::MainPlayGame);
    EXPECT_EQ(Loading::sceneNameToLoad, "GameScene");
    EXPECT_EQ(Loading::loadSceneMode, engine::LoadSceneMode::Single);
    EXPECT_TRUE(app.engine().scenes().isLoaded("Loading"));

    // Unloading goes back to LastSceneName, here MenuScene. The mode is not part of that history
    // and stays HARD.
    gc.unLoadScence(ScenceName::MainPlayGame, false);
    EXPECT_EQ(gc.currentName, ScenceName::MenuScene);
    EXPECT_EQ(gc.getCurrentMode(), GameModeType::HARD);
}

TEST_F(ShellTest, NextStageFollowsTheCurrentModesLadderAndStopsAtItsEnd) {
    GameController& gc = GameController::Instance();
    GameInfo& info = *gc.myGameInfo;
    StageManager::ResetInstance();
    info.CurrentMode = GameModeType::MEDIUM;
    gc.nextStage();  // no current stage: nothing to follow
    EXPECT_EQ(info.CurrentState, nullptr);

    info.CurrentState = StageManager::Instance().getListWithPage(GameModeType::MEDIUM, 0).at(5);
    gc.nextStage();
    ASSERT_NE(info.CurrentState, nullptr);
    EXPECT_EQ(info.CurrentState->Id, 6);

    // Id 299 ends the MEDIUM ladder, so the call must leave the stage as it is, neither wrapping
    // round nor clearing it.
    info.CurrentState = StageManager::Instance().getListWithPage(GameModeType::MEDIUM, 24).back();
    ASSERT_EQ(info.CurrentState->Id, 299);
    gc.nextStage();
    EXPECT_EQ(info.CurrentState->Id, 299);
    StageManager::ResetInstance();
}

TEST_F(ShellTest, SkinLookupsClampToTheLastSprite) {
    engine::Resources& r = app.engine().resources();
    // Each width is the index plus one, so the width tells which sprite came back: index 9 clamps
    // to 3 and gives width 4.
    for (int i = 0; i < 4; ++i)
        r.addSprite("skin/background/" + std::to_string(i),
                    engine::Sprite::solid(i + 1, 1, engine::Color::white()));
    r.addSprite("skin/X/0", engine::Sprite::solid(7, 1, engine::Color::white()));
    GameController& gc = GameController::Instance();
    gc.myGameInfo->SkinBoard = 9;
    ASSERT_TRUE(gc.GetCurrentBoardSkinSprite());
    EXPECT_EQ(gc.GetCurrentBoardSkinSprite()->width, 4);
    EXPECT_EQ(gc.GetCurrentBackgroundSprite()->width, 4);
    EXPECT_EQ(gc.GetBackgroundSprite(1)->width, 2);
    EXPECT_EQ(gc.GetCurrentSkinXSprite()->width, 7);
    EXPECT_EQ(gc.GetCurrentSkinOSprite(), nullptr);  // an empty folder has no sprite
    // The clamp works at the upper end only; a negative index gives null.
    EXPECT_EQ(gc.GetBackgroundSprite(-1), nullptr);
}

}  // namespace
