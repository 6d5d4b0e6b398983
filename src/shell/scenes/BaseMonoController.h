#pragma once
// Base of the screen controllers. Every frame each live controller looks whether the back key went
// down in this frame and, if so, calls its own OnBackButtonPressed(); there is no arbitration, so one
// press reaches every live controller. A controller with per-frame work of its own overrides Update
// and calls UpdateBackButtonPressed() from it.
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
