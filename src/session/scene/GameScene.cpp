#include "session/scene/GameScene.h"

#include <strings.h>

#include <cstring>
#include <sstream>

#include "app/GameController.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "session/GameplayController.h"
#include "session/ui/GameScreenViews.h"
#include "shell/ui/overlays/FadeManager.h"

namespace session_scene {

namespace {

using engine::GameObject;

// The fader normally comes with the menu and stays for the run; a game opened directly makes its own,
// starting black so that the screen fades in like after the menu.
void ensureFader() {
    if (FadeManager::Instance) return;
    GameObject* root = GameObject::Create("FadeManager");
    root->addComponent<engine::Canvas>()->sortOrder = 1000;
    GameObject* fade = GameObject::Create("Fade", root);
    fade->transform.size = {engine::Engine::kCanvasWidth, engine::Engine::kCanvasHeight};
    auto* black = fade->addComponent<engine::Image>();
    black->color = engine::Color::black();
    black->raycastTarget = true;
    root->addComponent<FadeManager>()->Fade = black;
}

}  // namespace

GameplayController* buildGameScene(GameObject* canvasRoot) {
    GameObject* background = GameObject::Create("Background", canvasRoot);
    background->transform.size = {engine::Engine::kCanvasWidth, engine::Engine::kCanvasHeight};
    auto* image = background->addComponent<engine::Image>();
    image->sprite = engine::resources().loadSprite("ui/menu_background");
    image->color = image->sprite ? engine::Color::white() : engine::Color::rgba8(18, 24, 44);
    image->raycastTarget = false;

    GameInfo* info = GameController::Instance().myGameInfo.get();
    GameScreenViews views = buildGameScreenViews(canvasRoot, info);

    auto* controller = GameObject::Create("GameplayController")->addComponent<GameplayController>();
    controller->windowsKeeper = views.windowsKeeper;
    controller->playWindow = views.playWindow;
    controller->gameOverWindow = views.gameOverWindow;
    controller->PromotionPopup = views.promotionPopup;
    controller->_gameView = views.board;
    controller->_gameUI = views.gameManager;
    if (views.board) {
        views.board->gameplayController = controller;
        engine::Ref<GameplayController> self(controller);
        views.board->squaresSource = [self] {
            GameplayController* c = self.get();
            return c && c->_gameLogic ? c->_gameLogic->squares : std::vector<std::int8_t>{};
        };
        views.board->IsReceivingInput(false);
    }
    ensureFader();
    return controller;
}

bool openGameFromArgs(int argc, const char* const* argv) {
    const char* modeName = nullptr;
    const char* moves = nullptr;
    int white = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--mode") == 0 && i + 1 < argc)
            modeName = argv[++i];
        else if (std::strcmp(argv[i], "--moves") == 0 && i + 1 < argc)
            moves = argv[++i];
        else if (std::strcmp(argv[i], "--white") == 0)
            white = 1;
        else if (std::strcmp(argv[i], "--black") == 0)
            white = 0;
    }
    if (!modeName) return false;
    static const struct {
        const char* name;
        GameModeType mode;
    } kModes[] = {{"easy", GameModeType::EASY},     {"medium", GameModeType::MEDIUM},
                  {"hard", GameModeType::HARD},     {"expert", GameModeType::EXPERT},
                  {"two", GameModeType::TWOPLAYER}, {"twoplayer", GameModeType::TWOPLAYER}};
    bool known = false;
    GameModeType mode = GameModeType::EASY;
    for (const auto& m : kModes)
        if (strcasecmp(modeName, m.name) == 0) {
            mode = m.mode;
            known = true;
        }
    if (!known) {
        platform::Log::debug(std::string("unknown mode: ") + modeName);
        return false;
    }
    GameController& gc = GameController::Instance();
    if (white >= 0) {
        try {
            gc.myGameInfo->setPlayAs(white == 1 ? PlayAsType::WHITE : PlayAsType::BLACK);
        } catch (const std::exception& e) {
            platform::Log::debug(std::string("could not store the colour choice: ") + e.what());
        }
    }
    gc.myGameInfo->CurrentMode = mode;
    gc.LastSceneName = ScenceName::MenuScene;
    gc.currentName = ScenceName::MainPlayGame;
    GameplayController::scriptedMoves.clear();
    if (moves) {
        std::stringstream list(moves);
        std::string move;
        while (std::getline(list, move, ','))
            if (!move.empty()) GameplayController::scriptedMoves.push_back(move);
        // A scripted game is a new one, not the level's saved game.
        GameplayController::startNewGame = true;
    }
    engine::scenes().loadScene("GameScene");
    return true;
}

}  // namespace session_scene
