/*
 * Fades a graphic's canvasAlpha from _from to _to in a coroutine that advances once a frame. The
 * other Play overloads lead to the one that takes just a callback; it resets the running state,
 * hands its settings to the children when _includeChild is set and starts fade. A new Play stops
 * the earlier coroutine, so a fade cut short runs neither its callback nor OnComplete.
 */
#include "shell/ui/widgets/uGUITweenAlpha.h"

#include <cmath>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

void uGUITweenAlpha::Awake() {
    _renderer = gameObject()->getComponent<engine::Graphic>();
}

void uGUITweenAlpha::Start() {
    if (_isAutoRun) Play(std::function<void()>());
}

void uGUITweenAlpha::Play(std::function<void()> callback) {
    // An inactive widget, or one with a Toggle, starts no fade, and its callback is not called.
    if (!gameObject()->activeInHierarchy() || gameObject()->getComponent<engine::Toggle>()) return;
    if (_from > 1 || _to > 1)
        platform::Log::debug(
            "uGUITweenAlpha only run from 0 to 1 , other value will cause the wrong behaviour !!!");
    _start = _from;
    _end = _to;
    if (engine::Graphic* g = _renderer.get()) g->canvasAlpha = _start;
    _isRunning = true;
    _isFadeIn = _start < _end;
    if (_includeChild) {
        engine::GameObject* go = gameObject();
        for (std::size_t i = 0; i < go->childCount(); ++i) {
            auto* child = go->child(i)->getOrAddComponent<uGUITweenAlpha>();
            child->_from = _from;
            child->_to = _to;
            child->_includeChild = _includeChild;
            child->_duration = _duration;
            child->_delay = _delay;
            // The copied _includeChild carries the fade further down the tree. Children get an
            // empty callback, so the caller's belongs to this widget's fade alone.
            child->Play(std::function<void()>());
        }
    }
    // The children have been started by now, so a container without a graphic still fades them,
    // though its own callback does not run.
    if (!_renderer) return;
    StopAllCoroutines();
    StartCoroutine(fade(std::move(callback)));
}

void uGUITweenAlpha::Play(const TweenAlphaSetting& setting, std::function<void()> callback) {
    _name = setting._name;
    _from = setting._from;
    _to = setting._to;
    _duration = setting._duration;
    _delay = setting._delay;
    _includeChild = setting._includeChild;
    _isAutoRun = setting._isAutoRun;
    Play(std::move(callback));
}

void uGUITweenAlpha::Play(engine::GameObject* go, std::function<void()> callback) {
    if (!go) return;
    if (auto* t = go->getComponent<uGUITweenAlpha>()) t->Play(std::move(callback));
}

void uGUITweenAlpha::PlayWithName(engine::GameObject* go, const std::string& name,
                                  std::function<void()> callback) {
    if (!go) return;
    // One object may carry several fades; the first with a matching _name takes the callback by
    // move, so the search has to end there.
    for (auto* t : go->getComponents<uGUITweenAlpha>())
        if (t->_name == name) {
            t->Play(std::move(callback));
            return;
        }
}

engine::Routine uGUITweenAlpha::fade(std::function<void()> callback) {
    if (_delay != 0) co_await engine::WaitSeconds(_delay);
    // A fade without length has no step: it lands on _to in its first frame.
    const bool instant = !(_duration > 0);
    // Opacity per second: from 0 to 1 in 2 seconds the step is 0.5, so a frame of 0.1 seconds adds
    // 0.05.
    const float step = instant ? 0.f : std::fabs(_from - _to) / _duration;
    const bool fadeIn = _isFadeIn;
    float value = _from;
    while (_isRunning) {
        const float dt = engine::time().deltaTime;
        value = instant ? _to : fadeIn ? value + step * dt : value - step * dt;
        if (fadeIn ? value >= _to : value <= _to) _isRunning = false;
        if (engine::Graphic* g = _renderer.get()) g->canvasAlpha = value;
        co_await engine::WaitFrame();
    }
    if (callback) callback();
    OnComplete.invoke();
}
