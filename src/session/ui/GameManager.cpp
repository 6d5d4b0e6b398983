/*
 * Copies the session's state onto the screen's labels, turn highlights and buttons. It keeps no
 * game state of its own: callers pass in names, turn and time, and each call overwrites what was
 * shown. Widgets that a layout leaves null are skipped.
 */
#include "session/ui/GameManager.h"

#include "platform/engine/Tween.h"
#include "session/ui/GameTime.h"

// Null until a screen wakes, and again once the current one is destroyed.
GameManager* GameManager::Instance = nullptr;

void GameManager::Awake() {
    Instance = this;
}

void GameManager::OnDestroy() {
    // If a newer screen has already registered itself, its pointer must survive the old screen's
    // destruction.
    if (Instance == this) Instance = nullptr;
}

void GameManager::SetInfo(const std::string& title, const std::string& Player1Name,
                          const std::string& Player2Name, engine::SpritePtr player1Avatar,
                          engine::SpritePtr player2Avatar) {
    if (GameModeTxt) GameModeTxt->text = title;
    if (Player1) Player1->text = Player1Name;
    if (Player2) Player2->text = Player2Name;
    // The caption depends on the exact name "AI"; any other name is shown as a human.
    if (Player1Caption) Player1Caption->text = Player1Name == "AI" ? "Computer" : "Human";
    if (Player2Caption) Player2Caption->text = Player2Name == "AI" ? "Computer" : "Human";
    if (Player1Avatar) Player1Avatar->sprite = std::move(player1Avatar);
    if (Player2Avatar) Player2Avatar->sprite = std::move(player2Avatar);
}

void GameManager::updateCurrentTurnVisually(bool isPlayer1Turn) {
    engine::CanvasGroup* on = isPlayer1Turn ? Player1Turn : Player2Turn;
    engine::CanvasGroup* off = isPlayer1Turn ? Player2Turn : Player1Turn;
    // A fade still running from the last turn must not bring back the highlight just switched off.
    if (on) {
        engine::killTweens(on);
        // The new highlight fades in over 0.3 seconds while the old one goes out at once, so the
        // two are not both fully lit.
        engine::tweenFade(on, 1.f, 0.3f);
    }
    if (off) {
        engine::killTweens(off);
        off->alpha = 0;
    }
    if (player1TurnObj) player1TurnObj->SetActive(isPlayer1Turn);
    if (Player2TurnObj) Player2TurnObj->SetActive(!isPlayer1Turn);
}

void GameManager::clearTurn() {
    for (engine::CanvasGroup* g : {Player1Turn, Player2Turn}) {
        if (!g) continue;
        // Stopped first, or a fade still running could raise the alpha again after it is set to 0.
        engine::killTweens(g);
        g->alpha = 0;
    }
    for (engine::GameObject* o : {player1TurnObj, Player2TurnObj})
        if (o) o->SetActive(false);
}

void GameManager::updateGameTimeVisually(float gameTime) {
    if (GameTimeTxt) GameTimeTxt->text = GameTime::FormatTime(gameTime);
}

void GameManager::SetDisableButtons(bool disable) {
    for (BasicButton* b : {ButtonHome, ButtonSettings, ButtonUndo, ButtonHint, ButtonResign, ButtonCopyPgn})
        if (b) b->SetDisable(disable);
}
