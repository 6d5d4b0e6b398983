#pragma once
// A frame-by-frame fade of a widget's own opacity, optionally applied to every child (recursively).
// The loading indicator and screens' templates play it; _isAutoRun plays it when the widget starts.
#include <functional>
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/Widgets.h"

struct TweenAlphaSetting {
    std::string _name;
    float _from = 0;
    float _to = 1;
    float _duration = 1;
    float _delay = 0;
    bool _includeChild = false;
    bool _isAutoRun = false;
};

class uGUITweenAlpha : public engine::Component {
  public:
    std::string _name;
    float _from = 0;
    float _to = 1;
    float _duration = 1;
    float _delay = 0;
    bool _includeChild = false;
    bool _isRunning = false;
    bool _isPaused = false;  // carried, not used
    bool _isAutoRun = false;
    float _start = 0;
    float _end = 0;
    bool _isFadeIn = false;
    engine::Ref<engine::Graphic> _renderer;  // whose canvasAlpha is faded
    engine::Event<> OnComplete;              // raised at the end of every fade

    // Starts a fade from _from; callback (may be empty) runs one frame after the fade reached _to.
    void Play(std::function<void()> callback);
    void Play(const TweenAlphaSetting& setting, std::function<void()> callback);
    static void Play(engine::GameObject* go, std::function<void()> callback);
    static void PlayWithName(engine::GameObject* go, const std::string& name, std::function<void()> callback);

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Routine fade(std::function<void()> callback);
};
