#pragma once
// Base of the screen controllers. Every frame each live controller looks whether the back key went
// down in this frame and whether it is the one to answer it (BackKeyStack: the topmost open popup, else
// the screen), and only then calls its own OnBackButtonPressed(). A controller with per-frame work of
// its own overrides Update and calls UpdateBackButtonPressed() from it.
#include <string>

#include "platform/engine/Engine.h"

class BaseMonoController : public engine::Component {
  public:
    virtual void OnBackButtonPressed() {}
    void UpdateBackButtonPressed();
    // Forwards to GameSceneManager.
    void LoadScene(const std::string& sceneName, bool isNeedStackTrace, bool isIgnoreStackTrace);

  protected:
    void Update(float deltaTime) override;
};
