/*
 * Creates the application's shared state on first use and steers scene changes. Loading clears the
 * remains of interrupted saves, then reads the settings record, then the skin sprites; the sprite
 * getters pick from those lists with the skin numbers in the record. A scene change notes the
 * target in Loading's static fields and opens the Loading scene, while unloading and the settings
 * screen go to the scene manager directly.
 */
#include "shell/app/GameController.h"

#include "platform/engine/Engine.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"
#include "settings/StageManager.h"
#include "shell/scenes/Loading.h"

std::unique_ptr<GameController> GameController::instance;

GameController& GameController::Instance() {
    if (!instance) {
        // Published before loading so that anything LoadData reaches sees the same instance.
        instance.reset(new GameController());
        instance->LoadData();
    }
    return *instance;
}

void GameController::DestroyInstance() {
    // References obtained from Instance(), and to the settings record it owns, are invalid after
    // this.
    instance.reset();
}

void GameController::LoadData() {
    // What an interrupted save left behind goes before anything reads the folder, finished games'
    // folder included.
    const std::string folder = platform::DataFolder::path();
    platform::removeAtomicTemporaries(folder);
    platform::removeAtomicTemporaries(folder + "/games");
    myGameInfo = std::make_unique<GameInfo>();
    myGameInfo->LoadData();
    loadSkinsSprite();
}

void GameController::loadSkinsSprite() {
    engine::Resources& res = engine::resources();
    bgSkinSprites = res.loadAllSprites("skin/background");
    skinXSprites = res.loadAllSprites("skin/X");
    skinOSprites = res.loadAllSprites("skin/O");
}

namespace {
engine::SpritePtr clamped(const std::vector<engine::SpritePtr>& sprites, int index) {
    // Both tests must come before the clamp: with no sprites, size() - 1 would wrap round, and a
    // negative index cast to size_t would become huge and pick the last sprite. With three
    // sprites, index 5 gives sprite 2.
    if (sprites.empty() || index < 0) return nullptr;
    return sprites[std::min<std::size_t>(std::size_t(index), sprites.size() - 1)];
}
}  // namespace

engine::SpritePtr GameController::GetCurrentBoardSkinSprite() const {
    return clamped(BoardSkinSprite(), myGameInfo->SkinBoard);
}
engine::SpritePtr GameController::GetCurrentBackgroundSprite() const {
    return clamped(bgSkinSprites, myGameInfo->SkinBoard);
}
engine::SpritePtr GameController::GetBackgroundSprite(int index) const {
    return clamped(bgSkinSprites, index);
}
engine::SpritePtr GameController::GetCurrentSkinXSprite() const {
    return clamped(skinXSprites, myGameInfo->SkinBlack);
}
engine::SpritePtr GameController::GetCurrentSkinOSprite() const {
    return clamped(skinOSprites, myGameInfo->SkinWhite);
}

void GameController::setCurrentMode(GameModeType mode) {
    myGameInfo->CurrentMode = mode;
}
GameModeType GameController::getCurrentMode() const {
    return myGameInfo->CurrentMode;
}

std::string GameController::getStringNameScence(ScenceName stage) {
    switch (static_cast<int>(stage)) {
        case 0:
            return "MenuScene";
        case 1:
            return "Stages";
        case 2:
            return "Settings";
        case 4:
            return "GameScene";
        // A value without a case of its own, 3 included, ends up here.
        default:
            return "MainMenu";
    }
}

void GameController::loadScence(ScenceName stage, bool loadIntop, std::any argument) {
    // Only one step back is remembered. Going from scene 0 to 1 to 4 leaves LastSceneName at 1;
    // unLoadScence then makes 1 current, and a further call goes no further back.
    LastSceneName = currentName;
    currentName = stage;
    loadSceneWithLoading(getStringNameScence(stage), loadIntop, std::move(argument));
}

void GameController::loadSceneWithLoading(const std::string& sceneName, bool loadAdditive, std::any argument) {
    Loading::sceneNameToLoad = sceneName;
    Loading::loadSceneMode = loadAdditive ? engine::LoadSceneMode::Additive : engine::LoadSceneMode::Single;
    // The Loading scene is always added over what is open; the caller's choice of mode applies to
    // the target and travels in loadSceneMode.
    engine::scenes().loadScene("Loading", engine::LoadSceneMode::Additive, std::move(argument));
}

void GameController::unLoadScence(ScenceName stage, bool /*loadIntop*/) {
    currentName = LastSceneName;
    engine::scenes().unloadSceneAsync(getStringNameScence(stage));
}

void GameController::openSettings() {
    // The settings lie over the current screen without being recorded: currentName and
    // LastSceneName keep their values.
    engine::scenes().loadScene("Settings", engine::LoadSceneMode::Additive);
}

void GameController::nextStage() {
    GameInfo& info = *myGameInfo;
    if (!info.CurrentState) return;
    // The search starts from the current stage's Id. At the top of the ladder CurrentState stays
    // as it is, and the move is made in memory only, with nothing saved here.
    std::shared_ptr<StageInfo> next =
        StageManager::Instance().getNextStageInfo(info.CurrentMode, info.CurrentState->Id);
    if (next) info.CurrentState = next;
}
