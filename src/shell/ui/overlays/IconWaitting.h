#pragma once
// The spinning icon of the loading indicator: a full turn every 0.7 seconds, paused while hidden.
#include "platform/engine/Tween.h"
#include "platform/engine/Widgets.h"

class IconWaitting : public engine::Component {
  public:
    static constexpr float kTurnSeconds = 0.7f;

    void Show();
    void Dismiss();

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Tween _spin;
};
