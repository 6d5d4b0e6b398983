#pragma once
// The screen fader: a full-screen image whose opacity blacks the screen out before a scene change and
// reveals the next one. Lives for the whole run; a second fader created later removes itself.
#include <functional>

#include "platform/engine/Tween.h"
#include "platform/engine/Widgets.h"

class FadeManager : public engine::Component {
  public:
    static FadeManager* Instance;

    engine::Image* Fade = nullptr;

    void show(float time, std::function<void()> act = {});
    void hide(float time, std::function<void()> act = {});

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void fadeTo(float alpha, float time, std::function<void()> act);
    engine::Tween _tween;
    bool _duplicate = false;
};
