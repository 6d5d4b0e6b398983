#pragma once
// The application-wide controller: owns the settings record and the skin sprites for the whole run,
// remembers the current and the previous screen, and moves between scenes through the loading scene.
#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Resources.h"
#include "settings/GameEnums.h"
#include "settings/GameInfo.h"

class GameController {
  public:
    // The instance, created on first use; the first call loads the settings and the skins.
    static GameController& Instance();
    // Forgets the instance so the next Instance() starts afresh (tests and tools).
    static void DestroyInstance();

    std::unique_ptr<GameInfo> myGameInfo;
    GameInfo& MyGameInfo() { return *myGameInfo; }
    ScenceName currentName = ScenceName::MenuScene;
    ScenceName CurrentSceneName() const { return currentName; }
    std::vector<engine::SpritePtr> bgSkinSprites;
    // The board skins are the background skins.
    const std::vector<engine::SpritePtr>& BoardSkinSprite() const { return bgSkinSprites; }
    std::vector<engine::SpritePtr> skinXSprites;
    std::vector<engine::SpritePtr> skinOSprites;
    const std::vector<engine::SpritePtr>& SkinXSprites() const { return skinXSprites; }
    const std::vector<engine::SpritePtr>& SkinOSprites() const { return skinOSprites; }
    ScenceName LastSceneName = ScenceName::MenuScene;

    void LoadData();
    void loadSkinsSprite();

    // Indexes past the end give the last sprite; a negative index or an empty folder gives none.
    engine::SpritePtr GetCurrentBoardSkinSprite() const;
    engine::SpritePtr GetCurrentBackgroundSprite() const;
    engine::SpritePtr GetBackgroundSprite(int index) const;
    engine::SpritePtr GetCurrentSkinXSprite() const;
    engine::SpritePtr GetCurrentSkinOSprite() const;

    void setCurrentMode(GameModeType mode);
    GameModeType getCurrentMode() const;

    static std::string getStringNameScence(ScenceName stage);
    // `argument` goes to the opened scene's builder (for instance how a game screen begins).
    void loadScence(ScenceName stage, bool loadIntop, std::any argument = {});
    void loadSceneWithLoading(const std::string& sceneName, bool loadAdditive, std::any argument = {});
    void unLoadScence(ScenceName stage, bool loadIntop);
    void openSettings();
    // Moves CurrentState to the next stage of the current mode's ladder, when there is one (no current
    // stage counts as none).
    void nextStage();

  private:
    GameController() = default;
    static std::unique_ptr<GameController> instance;
};
