#pragma once
// A scene-stack navigator over the scene table "GameSetting/GameSceneData". Scenes that open beside the
// others (additive) or that ask for it push the scene they cover; LoadLastScene goes back down.
#include <string>
#include <vector>

#include "shell/core/MonoSingleton.h"

struct GameScene {
    int _index = 0;
    std::string _name;
    // Resources a scene could warm up before it opens; the navigator does not use them.
    std::vector<std::string> _preloadSprites;
    std::vector<std::string> _preloadSounds;
    std::vector<std::string> _preloadPrefabs;
    bool _isAdditive = false;
};

struct GameSceneData {
    std::vector<GameScene> _listGameScene;
};

class GameSceneManager : public MonoSingleton<GameSceneManager> {
  public:
    static constexpr const char* kSceneDataPath = "GameSetting/GameSceneData";

    std::vector<std::string> _sceneStacks;  // top at the end
    GameSceneData _sceneData;
    std::string _currentLevelName;

    void LoadScene(const std::string& nextScene, bool isNeedStackTrace, bool isIgnoreStackTrace);
    void LoadLastScene();
    // Whether the active scene is called `name`.
    bool isOpenScene(const std::string& name) const;
    const std::string& CurrentScene() const { return _currentLevelName; }

  protected:
    void Awake() override;

  private:
    const GameScene* find(const std::string& name) const;
    engine::Routine openCurrent();
};
