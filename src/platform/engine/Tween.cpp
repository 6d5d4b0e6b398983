/*
 * Moves values over time: a core holds timing, loops and easing, and its subclasses turn the eased
 * fraction into a value or, for a sequence, into a playhead that drives child tweens. Factories
 * register the core with the engine's TweenManager and return a handle sharing it. Each update
 * adds the scaled time to elapsed and calls gotoTime, which captures the start value on first
 * play, calls apply and fires the completion callback. Killing through a handle only sets a flag;
 * the next update drops the core.
 */
#include "platform/engine/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Widgets.h"

namespace engine {

float evaluateEase(Ease ease, float t) {
    constexpr float kBack = 1.70158f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InBack:
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            const float u = t - 1;
            return u * u * ((kBack + 1) * u + kBack) + 1;
        }
        case Ease::InOutSine:
            return -0.5f * (std::cos(3.14159265358979f * t) - 1);
    }
    return t;
}

// ---- core ----

float TweenCore::fullDuration() const {
    return delay + duration * float(std::max(loops, 1));
}

// Leaves started set, so begin does not run again: the first start value is kept and a relative
// end value is not added twice. Clearing completed lets onComplete fire again in the parent's next
// loop.
void TweenCore::rewind() {
    completed = false;
    if (started) apply(0, 0);
}

bool TweenCore::gotoTime(float t) {
    if (killed) return true;
    if (targetGone()) {
        killed = true;
        return true;
    }
    elapsed = t;
    const float playT = t - delay;
    // During the delay nothing is captured, so the start value is the one in place when the delay
    // ends. Once started, a time inside the delay counts as position 0 instead.
    if (playT < 0 && !started) return false;
    if (!started) {
        started = true;
        begin();
    }
    const bool infinite = loops < 0;
    const int loopCount = std::max(loops, 1);
    int loop = 0;
    float local = 1;
    bool atEnd = false;
    if (duration <= 0) {
        atEnd = !infinite;
        loop = infinite ? 0 : loopCount - 1;
    } else {
        const float p = std::max(playT, 0.f);
        // Example with duration 2 and 3 loops: at 5 seconds loop is 2 and local 0.5. At 6 the loop
        // would be 3, so it is held at 2 with local 1 and the tween ends.
        loop = int(std::floor(p / duration));
        if (!infinite && loop >= loopCount) {
            loop = loopCount - 1;
            local = 1;
            atEnd = true;
        } else {
            local = (p - float(loop) * duration) / duration;
        }
    }
    float shaped = local;
    // Odd turns are mirrored before easing, so a yoyo with two loops ends back at its start value.
    if (loopType == LoopType::Yoyo && (loop % 2) == 1) shaped = 1 - local;
    apply(evaluateEase(ease, shaped), loopType == LoopType::Incremental ? loop : 0);
    if (atEnd && !completed) {
        // Set before the callback, so that a kill(true) inside it does not complete the tween a
        // second time.
        completed = true;
        if (completeCallback && !targetGone()) {
            auto cb = completeCallback;  // the callback may replace itself
            cb();
        }
    }
    return atEnd;
}

// Going through gotoTime makes even a tween still in its delay capture its start value before it
// jumps to the end.
void TweenCore::complete() {
    if (killed || completed) return;
    const float end =
        loops < 0 ? delay + duration * std::ceil(std::max(elapsed - delay, 0.f) / std::max(duration, 1e-6f))
                  : fullDuration();
    if (loops < 0) {
        loops = 1;  // an endless loop completes at the end of the current turn
        gotoTime(std::max(end, delay + duration));
    } else {
        gotoTime(end);
    }
}

namespace {

template <class V>
class ValueTween : public TweenCore {
  public:
    std::function<V()> getter;
    std::function<void(V)> setter;
    V to{};
    V from{};

  protected:
    void begin() override {
        from = getter();
        // A relative end value becomes absolute here, once: a start of 10 and a given 5 end at 15.
        if (relative) to = from + to;
    }
    void apply(float e, int loopIndex) override {
        // Each finished incremental loop adds a whole span: from 0 to 10, with e 0.5 and loop
        // index 2, the value is 25.
        const V span = to - from;
        setter(from + span * e + span * float(loopIndex));
    }
};

template <class V>
Tween makeValue(std::function<V()> get, std::function<void(V)> set, V to, float duration,
                const Object* target, const void* id, const void* object) {
    auto core = std::make_shared<ValueTween<V>>();
    core->getter = std::move(get);
    core->setter = std::move(set);
    core->to = to;
    core->duration = duration;
    core->targetId = id;
    core->targetObject = object;
    if (target) {
        core->hasTarget = true;
        core->targetLife = target->lifeToken();
    }
    Engine::current().tweens().add(core);
    return Tween(core);
}

}  // namespace

class SequenceCore : public TweenCore {
  public:
    struct Item {
        float at;
        std::shared_ptr<TweenCore> tween;  // null for a callback
        std::function<void()> callback;
        bool fired = false;
    };
    std::vector<Item> items;
    float lastStart = 0;
    int currentLoop = -1;

    // The eased value becomes the playhead, so another easing would speed up and slow down the
    // sequence as a whole.
    SequenceCore() { ease = Ease::Linear; }
    // The length is the latest end of any item. Delay or loops changed on a child after it was
    // inserted count only at the next recompute, so set them before.
    void recompute() {
        duration = 0;
        for (const Item& i : items)
            duration = std::max(duration, i.at + (i.tween ? i.tween->fullDuration() : 0));
    }

  protected:
    void apply(float e, int loopIndex) override {
        (void)loopIndex;
        // Which loop we are in decides whether children start over.
        const float playT = std::max(elapsed - delay, 0.f);
        int loop = duration > 0 ? int(std::floor(playT / duration)) : 0;
        // At the very end the division gives one loop too many; without this limit a restarting
        // sequence of 2 loops would rewind its children on the final frame.
        if (loops > 0) loop = std::min(loop, loops - 1);
        if (loop != currentLoop) {
            // Going backwards through the items restores the earliest tween's start value last,
            // which matters when several drive the same value. Yoyo skips the reset: a falling
            // playhead plays the children back, and callbacks fire once in all.
            if (currentLoop >= 0 && loopType != LoopType::Yoyo)
                for (auto it = items.rbegin(); it != items.rend(); ++it) {
                    it->fired = false;
                    if (it->tween) it->tween->rewind();
                }
            currentLoop = loop;
        }
        const float t = e * duration;
        for (Item& i : items) {
            // A started child is still driven when the playhead drops below its start, so it gets
            // back to its own beginning. The clamp holds a finished child at its end.
            if (i.tween) {
                if (t >= i.at || i.tween->started)
                    i.tween->gotoTime(std::clamp(t - i.at, 0.f, i.tween->fullDuration()));
            } else if (!i.fired && t >= i.at) {
                i.fired = true;
                if (i.callback) i.callback();
            }
            if (killed) return;  // a callback killed the sequence
        }
    }
};

// ---- handles ----

Tween& Tween::setEase(Ease e) {
    if (_core) _core->ease = e;
    return *this;
}
Tween& Tween::setDelay(float s) {
    if (_core) _core->delay = s;
    return *this;
}
Tween& Tween::setLoops(int count, LoopType type) {
    if (_core) {
        _core->loops = count == 0 ? 1 : count;
        _core->loopType = type;
    }
    return *this;
}
Tween& Tween::setRelative(bool r) {
    if (_core) _core->relative = r;
    return *this;
}
Tween& Tween::setTimeScale(float s) {
    if (_core) _core->timeScale = s;
    return *this;
}
Tween& Tween::setUnscaled(bool u) {
    if (_core) _core->unscaled = u;
    return *this;
}
Tween& Tween::onComplete(std::function<void()> cb) {
    if (_core) _core->completeCallback = std::move(cb);
    return *this;
}
void Tween::kill(bool complete) {
    if (!_core || _core->killed) return;
    // Must come before the flag, since complete does nothing on a killed tween.
    if (complete) _core->complete();
    _core->killed = true;
}
void Tween::pause() {
    if (_core) _core->paused = true;
}
void Tween::play() {
    if (_core) _core->paused = false;
}
bool Tween::isActive() const {
    return _core && !_core->killed && !_core->completed;
}
bool Tween::isPlaying() const {
    return isActive() && !_core->paused;
}
float Tween::duration() const {
    return _core ? _core->duration : 0;
}
float Tween::elapsed() const {
    return _core ? std::max(_core->elapsed - _core->delay, 0.f) : 0;
}

Sequence::Sequence(std::shared_ptr<SequenceCore> core) : Tween(std::move(core)) {}

namespace {
SequenceCore* seqOf(const std::shared_ptr<TweenCore>& c) {
    return static_cast<SequenceCore*>(c.get());
}
}  // namespace

Sequence& Sequence::insert(float at, Tween tween) {
    if (!_core || !tween) return *this;
    SequenceCore* s = seqOf(_core);
    // The child was registered with the manager when made; this flag makes update skip and drop
    // it, leaving the sequence to drive it.
    tween.core()->inSequence = true;
    s->items.push_back({at, tween.core(), {}, false});
    s->lastStart = at;
    s->recompute();
    return *this;
}
Sequence& Sequence::append(Tween tween) {
    if (!_core) return *this;
    const float at = seqOf(_core)->duration;
    return insert(at, std::move(tween));
}
Sequence& Sequence::join(Tween tween) {
    if (!_core) return *this;
    return insert(seqOf(_core)->lastStart, std::move(tween));
}
Sequence& Sequence::appendInterval(float seconds) {
    if (!_core) return *this;
    SequenceCore* s = seqOf(_core);
    // A following join starts together with the interval, not after it. Example: at length 1, an
    // interval of 0.5 gives lastStart 1 and length 1.5.
    s->lastStart = s->duration;
    s->duration += seconds;
    // an empty callback keeps the interval part of the length when more items are inserted
    s->items.push_back({s->duration, nullptr, {}, false});
    return *this;
}
Sequence& Sequence::appendCallback(std::function<void()> cb) {
    if (!_core) return *this;
    return insertCallback(seqOf(_core)->duration, std::move(cb));
}
Sequence& Sequence::insertCallback(float at, std::function<void()> cb) {
    if (!_core) return *this;
    SequenceCore* s = seqOf(_core);
    s->items.push_back({at, nullptr, std::move(cb), false});
    s->recompute();
    return *this;
}

// ---- constructors ----

Tween tweenLocalMove(GameObject* o, Vec2 to, float d) {
    return makeValue<Vec2>([o] { return o->transform.localPosition; },
                           [o](Vec2 v) { o->transform.localPosition = v; }, to, d, o, o, o);
}
Tween tweenLocalMoveY(GameObject* o, float toY, float d) {
    return makeValue<float>([o] { return o->transform.localPosition.y; },
                            [o](float v) { o->transform.localPosition.y = v; }, toY, d, o, o, o);
}
Tween tweenScale(GameObject* o, Vec2 to, float d) {
    return makeValue<Vec2>([o] { return o->transform.localScale; },
                           [o](Vec2 v) { o->transform.localScale = v; }, to, d, o, o, o);
}
Tween tweenScale(GameObject* o, float to, float d) {
    return tweenScale(o, Vec2{to, to}, d);
}
Tween tweenRotate(GameObject* o, float toDegrees, float d) {
    return makeValue<float>([o] { return o->transform.localRotation; },
                            [o](float v) { o->transform.localRotation = v; }, toDegrees, d, o, o, o);
}
// The life check follows the image, while its GameObject is stored too, so that killTweens finds
// the tween by either.
Tween tweenFade(Image* img, float to, float d) {
    return makeValue<float>([img] { return img->color.a; }, [img](float v) { img->color.a = v; }, to, d, img,
                            img, img->gameObject());
}
Tween tweenFade(Text* txt, float to, float d) {
    return makeValue<float>([txt] { return txt->color.a; }, [txt](float v) { txt->color.a = v; }, to, d, txt,
                            txt, txt->gameObject());
}
Tween tweenFade(CanvasGroup* g, float to, float d) {
    return makeValue<float>([g] { return g->alpha; }, [g](float v) { g->alpha = v; }, to, d, g, g,
                            g->gameObject());
}
Tween tweenFloat(std::function<float()> getter, std::function<void(float)> setter, float to, float d,
                 const Object* target) {
    return makeValue<float>(std::move(getter), std::move(setter), to, d, target, target, nullptr);
}
// A sequence has no target, so killTweens with an object reaches neither it nor its children; stop
// it through its handle.
Sequence newSequence() {
    auto core = std::make_shared<SequenceCore>();
    Engine::current().tweens().add(core);
    return Sequence(core);
}
int killTweens(const void* target, bool complete) {
    return Engine::current().tweens().kill(target, complete);
}

// ---- manager ----

void TweenManager::add(std::shared_ptr<TweenCore> t) {
    t->createdFrame = Engine::current().time().frameCount;
    _tweens.push_back(std::move(t));
}

void TweenManager::update(float scaledDelta, float unscaledDelta, unsigned long long frame) {
    // A copy is walked because callbacks may create tweens, which would upset a loop over _tweens
    // itself.
    const auto copy = _tweens;
    for (const auto& t : copy) {
        if (t->killed || t->inSequence) continue;
        // Tested before paused, so a paused tween with a destroyed target is dropped too.
        if (t->targetGone()) {
            t->killed = true;
            continue;
        }
        if (t->paused || t->createdFrame >= frame) continue;
        const float dt = (t->unscaled ? unscaledDelta : scaledDelta) * timeScale * t->timeScale;
        if (t->gotoTime(t->elapsed + dt)) t->killed = true;
    }
    std::erase_if(_tweens, [](const auto& t) { return t->killed || t->inSequence; });
}

int TweenManager::kill(const void* target, bool complete) {
    int n = 0;
    const auto copy = _tweens;
    for (const auto& t : copy) {
        if (t->killed || t->inSequence) continue;
        if (t->targetId != target && t->targetObject != target) continue;
        Tween(t).kill(complete);
        ++n;
    }
    return n;
}

void TweenManager::killAll(bool complete) {
    const auto copy = _tweens;
    for (const auto& t : copy) Tween(t).kill(complete);
    _tweens.clear();
}

std::size_t TweenManager::activeCount() const {
    return std::count_if(_tweens.begin(), _tweens.end(),
                         [](const auto& t) { return !t->killed && !t->inSequence; });
}

// Unlike in activeCount, paused tweens do not count here. Killed ones can stay in the list until
// the next update, so both have to filter them.
bool TweenManager::animating() const {
    return std::any_of(_tweens.begin(), _tweens.end(),
                       [](const auto& t) { return !t->killed && !t->inSequence && !t->paused; });
}

}  // namespace engine
