/*
 * Connects a controller's frame update to the back-key stack and its scene requests to the scene
 * manager.
 */
#include "shell/scenes/BaseMonoController.h"

#include "shell/scenes/BackKeyStack.h"
#include "shell/scenes/GameSceneManager.h"

void BaseMonoController::UpdateBackButtonPressed() {
    if (BackKeyStack::Claim(this)) OnBackButtonPressed();
}

void BaseMonoController::LoadScene(const std::string& sceneName, bool isNeedStackTrace,
                                   bool isIgnoreStackTrace) {
    // With no manager instance the request is dropped, and the caller is not told.
    if (GameSceneManager* manager = GameSceneManager::Instance())
        manager->LoadScene(sceneName, isNeedStackTrace, isIgnoreStackTrace);
}

void BaseMonoController::Update(float /*deltaTime*/) {
    UpdateBackButtonPressed();
}
