#pragma once
// Value animation. A tween moves a value from where it stands when the tween starts (after its delay) to
// an end value over a duration, shaped by an easing (OutQuad unless set). Tweens are advanced once per
// frame after the routines, with the frame's scaled delta time times the tween's own time scale and the
// global TweenManager::timeScale (setUnscaled(true) ignores Time's scale). A tween created during a frame
// starts moving on the next frame. A tween whose target (object or component) has been destroyed dies
// quietly: no further updates and no callbacks.
//
//   tweenLocalMove(go, {0, 100}, 0.5f).setEase(Ease::OutBack).onComplete([] { ... });
//   Sequence s = newSequence();
//   s.append(tweenLocalMove(go, {0, -120}, 1)).append(tweenFade(group, 0, 0.8f)).appendCallback(done);
//   s.kill();          // stops where it stands, no callback; kill(true) jumps to the end and completes
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

class GameObject;
class Image;
class Text;
class CanvasGroup;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InBack, OutBack, InOutSine };
enum class LoopType {
    Restart,     // each loop starts over from the start value
    Yoyo,        // every other loop runs backwards
    Incremental  // each loop continues from where the last one ended
};
float evaluateEase(Ease ease, float t);  // t in 0..1

class TweenCore;
class SequenceCore;

class Tween {
  public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : _core(std::move(core)) {}

    Tween& setEase(Ease ease);
    Tween& setDelay(float seconds);
    Tween& setLoops(int count, LoopType type = LoopType::Restart);  // -1 = without end
    Tween& setRelative(bool relative = true);                       // end value = start + given value
    Tween& setTimeScale(float scale);                               // may change while running
    Tween& setUnscaled(bool unscaled = true);
    Tween& onComplete(std::function<void()> callback);

    // Stops the tween; with complete, first jumps to the end and runs onComplete.
    void kill(bool complete = false);
    void pause();
    void play();
    bool isActive() const;  // neither finished nor killed
    bool isPlaying() const;
    float duration() const;  // one loop, without delay
    float elapsed() const;   // playing time, without delay
    explicit operator bool() const { return _core != nullptr; }
    const std::shared_ptr<TweenCore>& core() const { return _core; }

  protected:
    std::shared_ptr<TweenCore> _core;
};

class Sequence : public Tween {
  public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<SequenceCore> core);
    Sequence& append(Tween tween);  // after everything so far
    Sequence& join(Tween tween);    // alongside the last appended item
    Sequence& insert(float atSeconds, Tween tween);
    Sequence& appendInterval(float seconds);
    Sequence& appendCallback(std::function<void()> callback);
    Sequence& insertCallback(float atSeconds, std::function<void()> callback);
};

// Constructors; the returned tween is already running.
Tween tweenLocalMove(GameObject* object, Vec2 to, float duration);
Tween tweenLocalMoveY(GameObject* object, float toY, float duration);
Tween tweenScale(GameObject* object, Vec2 to, float duration);
Tween tweenScale(GameObject* object, float to, float duration);
// Local rotation in degrees, interpolated as a number (no wrap-around: 0 -> -360 is one full turn).
Tween tweenRotate(GameObject* object, float toDegrees, float duration);
Tween tweenFade(Image* image, float toAlpha, float duration);
Tween tweenFade(Text* text, float toAlpha, float duration);
Tween tweenFade(CanvasGroup* group, float toAlpha, float duration);
// Any float: `target` is the object whose destruction ends the tween (may be null: lives on its own).
Tween tweenFloat(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
                 const class Object* target = nullptr);
Sequence newSequence();
// Kills every tween whose target is `target` (an object also matches the tweens of its components).
int killTweens(const void* target, bool complete = false);

class TweenManager {
  public:
    float timeScale = 1;
    void add(std::shared_ptr<TweenCore> tween);
    void update(float scaledDelta, float unscaledDelta, unsigned long long frame);
    int kill(const void* target, bool complete);
    void killAll(bool complete = false);
    std::size_t activeCount() const;
    bool animating() const;  // a tween that will move on the next frame (not paused, not finished)

  private:
    std::vector<std::shared_ptr<TweenCore>> _tweens;
};

// The machinery behind the handles; screens use Tween/Sequence.
class TweenCore : public std::enable_shared_from_this<TweenCore> {
  public:
    virtual ~TweenCore() = default;

    float duration = 0;
    float delay = 0;
    float timeScale = 1;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool unscaled = false;
    const void* targetId = nullptr;
    const void* targetObject = nullptr;  // the GameObject owning the target, for killTweens(object)
    std::weak_ptr<void> targetLife;
    bool hasTarget = false;
    std::function<void()> completeCallback;

    bool killed = false;
    bool completed = false;
    bool paused = false;
    bool inSequence = false;
    bool started = false;
    float elapsed = 0;  // includes the delay
    unsigned long long createdFrame = 0;

    bool targetGone() const { return hasTarget && targetLife.expired(); }
    float fullDuration() const;  // delay + all loops; infinite loops count once
    // Puts the tween at `t` seconds since it began (delay included); fires onComplete when it reaches
    // the end the first time. Returns true when it reached its end.
    bool gotoTime(float t);
    void rewind();  // back to not started, for a restarting parent sequence
    void complete();

  protected:
    virtual void begin() {}                               // captures start values
    virtual void apply(float easedT, int loopIndex) = 0;  // easedT in 0..1 (beyond with back easings)
};

}  // namespace engine
