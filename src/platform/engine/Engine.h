#pragma once
// The engine context: clock, input, scenes, routines, tweens, resources and the media hooks, and the
// frame. One Engine exists at a time (App makes it; tests may make one directly); Engine::current() and
// the short accessors below reach it from anywhere on the main thread.
//
// A frame: apply queued input (pointer dispatch, keys) -> Start of pending components -> Update ->
// routines -> tweens -> posted main-thread work (platform::MainThread) -> draw -> deferred destroys ->
// scene loads and unloads.
//
// Frames on demand: a frame draws only when what it would show differs from what was drawn last (the
// engine compares the draw list, so a field set anywhere counts) or markDirty() was called; a loop that
// sleeps between frames asks frameDue() and nextWakeUp() when the next frame is needed.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Tween.h"

namespace engine {

struct Time {
    double time = 0;          // scaled seconds since start, advanced at the start of each frame
    double unscaledTime = 0;  // real seconds since start (the manual clock in headless mode)
    float deltaTime = 0;      // this frame's scaled step
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    unsigned long long frameCount = 0;  // frames started so far
};

class Engine {
  public:
    // The portrait canvas the screens are drawn for, and the canvas until an output size is set.
    static constexpr float kCanvasWidth = 1080;
    static constexpr float kCanvasHeight = 1920;
    // The canvas keeps this many units on the screen's short side and grows along the long side.
    static constexpr float kCanvasShortSide = 1080;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();
    // Counts the Engines made so far in this process. Services that keep process-wide state (single
    // instances) start afresh when it changes: each test makes an Engine of its own.
    static unsigned long long generation();
    // Whether the calling thread is the one that made the current Engine (false when none exists).
    static bool isMainThread();

    // One frame with `deltaSeconds` of real time; `draw` runs between main-thread work and the destroys,
    // when the frame shows a change (or forceDraw).
    void runFrame(float deltaSeconds, const std::function<void()>& draw = {}, bool forceDraw = false);
    bool inFrame() const { return _inFrame; }

    // ---- Canvas size ----
    // Canvas units of the screen: portrait 1080 x H, landscape W x 1080 (whole units, rounded).
    Vec2 canvasSize() const { return _canvasSize; }
    static Vec2 canvasSizeFor(float outputWidth, float outputHeight);
    // Sizes the canvas for an output of that shape (pixels, or any unit), at once, inside a frame too:
    // root canvases follow, then every component in the tree hears OnCanvasResized (tree order).
    void setOutputSize(float outputWidth, float outputHeight);

    // ---- Frames on demand ----
    // Whether the next frame has work now: queued input, components to start, a running tween, a
    // routine polling its wait, posted main-thread work, a scene or resource load, a change that must
    // still be drawn (markDirty, a destroy or scene change after the last draw), a wake-up that is due.
    bool frameDue() const;
    // Time::unscaledTime of the earliest wake-up (asked for, or a routine's timed wait); +infinity
    // when none, -infinity when a routine polls every frame.
    double nextWakeUp() const;
    // Asks for a frame that many real seconds from now, once: a clock showing whole seconds, a timeout
    // counted in Update. While the frames run anyway (an animation) it costs nothing.
    void wakeUpAfter(float seconds);
    // Something shown changed that the draw list cannot see (a sprite's pixels changed in place, the
    // window's content was lost, a new text hook): the next frame draws.
    void markDirty() { _dirty = true; }
    unsigned long long framesDrawn() const { return _framesDrawn; }
    bool drewLastFrame() const { return _drewLastFrame; }

    Time& time() { return _time; }
    Input& input() { return _input; }
    EventSystem& eventSystem() { return _events; }
    SceneManager& scenes() { return *_scenes; }
    TweenManager& tweens() { return _tweens; }
    RoutineScheduler& routines() { return _routines; }
    Resources& resources() { return _resources; }

    // Media hooks; the engine owns what it is given. The audio backend is never null.
    void setTextRenderer(std::unique_ptr<TextRenderer> renderer) { _textRenderer = std::move(renderer); }
    TextRenderer* textRenderer() const { return _textRenderer.get(); }
    void setAudioBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& audio() { return *_audio; }

    void quit() { _quitRequested = true; }  // the application's quit: the window loop ends
    bool quitRequested() const { return _quitRequested; }

    // Graphics in draw order, grouped by canvas (canvases sorted by sort order).
    struct DrawItem {
        Graphic* graphic;
        Affine world;
        float alpha;
        bool blocksRaycasts;
    };
    std::vector<DrawItem> collectDrawList() const;

    // Builds in a batch delay Awake/OnEnable of new components until the outermost batch ends.
    class BuildScope {
      public:
        BuildScope();
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
    };
    bool building() const { return _buildDepth > 0; }

    // Internal to the object tree.
    void scheduleStart(Component* c);
    void scheduleDestroy(GameObject* o);
    void scheduleDestroy(Component* c);
    void deferActivation(Component* c);
    void flushDestroys();

  private:
    void startPending();
    void updateAll();
    void applyInput();
    void endBuild();
    bool showsChange();  // takes this frame's fingerprint; true when it differs from the one drawn

    // What one graphic looks like on screen, as compared between frames.
    struct Shown {
        const Graphic* graphic;
        Affine world;
        float alpha;
        Color color, tint;
        Vec2 size;
        std::shared_ptr<const Sprite> sprite;  // held, so a new sprite cannot reuse a compared address
        std::uint64_t text;                    // a hash of the text and its styling
        int style;
        bool operator==(const Shown& o) const;
    };

    Time _time;
    Input _input;
    EventSystem _events;
    std::unique_ptr<SceneManager> _scenes;
    TweenManager _tweens;
    RoutineScheduler _routines;
    Resources _resources;
    std::unique_ptr<TextRenderer> _textRenderer;
    std::unique_ptr<AudioBackend> _audio;
    std::vector<Ref<Component>> _pendingStart;
    std::vector<Ref<GameObject>> _destroyObjects;
    std::vector<Ref<Component>> _destroyComponents;
    std::vector<Ref<Component>> _deferredActivation;
    int _buildDepth = 0;
    bool _inFrame = false;
    bool _quitRequested = false;

    Vec2 _canvasSize{kCanvasWidth, kCanvasHeight};
    std::multiset<double> _wakeUps;  // unscaled times asked for
    std::vector<Shown> _shown, _shownNext;
    const TextRenderer* _shownTextHook = nullptr;
    Vec2 _shownCanvas;
    bool _dirty = true;
    bool _settle = false;  // the tree changed after this frame's draw
    bool _drewLastFrame = false;
    unsigned long long _framesDrawn = 0;
};

// The current engine's canvas size (the portrait reference when no engine exists).
Vec2 canvasSize();

inline Time& time() {
    return Engine::current().time();
}
inline Input& input() {
    return Engine::current().input();
}
inline SceneManager& scenes() {
    return Engine::current().scenes();
}
inline Resources& resources() {
    return Engine::current().resources();
}

// Every component of type T in every loaded scene and the persistent scene, in tree order (singletons use
// this to notice duplicates). Inactive objects only when asked; objects being destroyed are left out.
template <class T>
std::vector<T*> findObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    SceneManager& sm = Engine::current().scenes();
    for (const auto& s : sm.scenes())
        for (const auto& r : s->roots())
            if (!r->isDestroyPending()) r->template getComponentsInChildren<T>(out, includeInactive);
    for (const auto& r : sm.persistentScene().roots())
        if (!r->isDestroyPending()) r->template getComponentsInChildren<T>(out, includeInactive);
    return out;
}
template <class T>
T* findObjectOfType(bool includeInactive = false) {
    auto all = findObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

// Plays a clip on the engine's audio backend: an audio player on an object.
class AudioSource : public Component {
  public:
    AudioClipPtr clip;
    float volume = 1;
    bool loop = false;
    void play();
    // Plays `shot` once beside whatever the player plays, leaving `clip` and `loop` as they are;
    // stop() ends it too and isPlaying() counts it.
    void playOneShot(const AudioClipPtr& shot, float shotVolume);
    void stop();
    bool isPlaying() const;
    void setVolume(float v);

  protected:
    void OnDisable() override { stop(); }

  private:
    int _voice = 0;
    std::vector<int> _oneShots;
};

}  // namespace engine
