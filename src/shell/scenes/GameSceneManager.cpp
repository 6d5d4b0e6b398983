/*
 * Opens scenes by name and remembers the names to go back to. LoadScene and LoadLastScene first
 * settle the stack and _currentLevelName, and openCurrent then looks that name up in the table and
 * loads it. The current name therefore changes before the load has finished.
 */
#include "shell/scenes/GameSceneManager.h"

void GameSceneManager::Awake() {
    if (!RegisterInstance()) return;
    _sceneStacks.clear();
    if (const auto* table = engine::resources().loadDataAs<GameSceneData>(kSceneDataPath))
        _sceneData = *table;
    _currentLevelName = engine::scenes().activeSceneName();
}

const GameScene* GameSceneManager::find(const std::string& name) const {
    for (const GameScene& s : _sceneData._listGameScene)
        if (s._name == name) return &s;
    return nullptr;
}

void GameSceneManager::LoadScene(const std::string& nextScene, bool isNeedStackTrace,
                                 bool isIgnoreStackTrace) {
    const GameScene* entry = find(nextScene);
    if (!isIgnoreStackTrace) {
        // With the stack [A] and B current, opening an additive C gives [A, B]; opening a plain C
        // without isNeedStackTrace empties the stack.
        if ((entry && entry->_isAdditive) || isNeedStackTrace)
            _sceneStacks.push_back(_currentLevelName);
        else
            _sceneStacks.clear();
    }
    _currentLevelName = nextScene;
    StartCoroutine(openCurrent());
}

void GameSceneManager::LoadLastScene() {
    const auto& table = _sceneData._listGameScene;
    if (_sceneStacks.empty()) {
        if (table.empty()) return;
        int position = -1;
        for (std::size_t i = 0; i < table.size(); ++i)
            if (table[i]._name == _currentLevelName) {
                position = int(i);
                break;
            }
        if (position == 0) return;
        // An empty stack falls back on table order: in [A, B, C] with C current, B is pushed and
        // popped again just below. A current name the table lacks leads to the last entry; the
        // first entry has nothing before it.
        _sceneStacks.push_back(position > 0 ? table[std::size_t(position) - 1]._name : table.back()._name);
    }
    const std::string old = _currentLevelName;
    _currentLevelName = _sceneStacks.back();
    _sceneStacks.pop_back();
    const GameScene* oldEntry = find(old);
    // The scene being left decides, not the one returned to.
    if (oldEntry && oldEntry->_isAdditive)
        engine::scenes().unloadSceneAsync(old);  // the scene below is still open
    else
        StartCoroutine(openCurrent());
}

bool GameSceneManager::isOpenScene(const std::string& name) const {
    return engine::scenes().activeSceneName() == name;
}

engine::Routine GameSceneManager::openCurrent() {
    const GameScene* entry = find(_currentLevelName);
    // A name that is not in the table loads nothing.
    if (!entry) co_return;
    const engine::LoadSceneMode mode =
        entry->_isAdditive ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single;
    engine::AsyncOperationPtr op = engine::scenes().loadSceneAsync(entry->_name, mode);
    co_await op;
}
