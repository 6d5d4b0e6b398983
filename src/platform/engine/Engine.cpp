/*
 * Runs the engine's frame and answers when the next one is needed. runFrame() advances the clock,
 * then passes through input, Start, Update, routines, tweens and posted work before it compares
 * the draw list with the previous one and draws if needed. Callbacks may create or destroy objects
 * at nearly any point, so passes over components hold Ref handles, which read null once their
 * target is gone, and destruction waits in lists until flushDestroys(). The list from
 * collectDrawList() serves both the comparison and the renderer. The audio players at the end
 * reach their backend through the current engine.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <limits>
#include <thread>

#include "platform/base/Log.h"
#include "platform/base/MainThread.h"
#include "platform/engine/Widgets.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
std::atomic<unsigned long long> g_generation{0};
// Atomic because isMainThread() may be asked from other threads; the default id stands for no
// engine.
std::atomic<std::thread::id> g_mainThread{};
}  // namespace

// Members are built before g_current is set, so their constructors cannot use Engine::current().
Engine::Engine() : _scenes(std::make_unique<SceneManager>()), _audio(std::make_unique<NullAudioBackend>()) {
    assert(!g_current && "one Engine at a time");
    g_current = this;
    ++g_generation;
    g_mainThread = std::this_thread::get_id();
}

// The scenes are emptied while g_current is still set, so teardown callbacks can reach the engine.
// It is cleared before the remaining members, such as the audio backend, are destroyed; from then
// on exists() is false.
Engine::~Engine() {
    _scenes->destroyAll();
    _routines.clear();
    _tweens.killAll();
    _scenes.reset();
    g_current = nullptr;
    g_mainThread = std::thread::id();
}

Engine& Engine::current() {
    assert(g_current && "no Engine exists");
    return *g_current;
}

bool Engine::exists() {
    return g_current != nullptr;
}

unsigned long long Engine::generation() {
    return g_generation.load();
}

bool Engine::isMainThread() {
    const std::thread::id main = g_mainThread.load();
    return main != std::thread::id() && main == std::this_thread::get_id();
}

void Engine::setAudioBackend(std::unique_ptr<AudioBackend> backend) {
    // A null backend is replaced by the silent one, because audio() dereferences the pointer
    // unchecked.
    _audio = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

Engine::BuildScope::BuildScope() {
    ++Engine::current()._buildDepth;
}

Engine::BuildScope::~BuildScope() {
    Engine& e = Engine::current();
    // Scopes nest, and only the outermost brings the depth to 0. The depth drops before
    // endBuild(), so building() is already false while the deferred components wake.
    if (--e._buildDepth == 0) e.endBuild();
}

void Engine::endBuild() {
    // Awake/OnEnable of everything the build created, in creation order; more may be added meanwhile.
    for (std::size_t i = 0; i < _deferredActivation.size(); ++i) {
        // The handle is copied and the loop goes by index, because refresh() may append to the
        // vector and move its storage.
        Ref<Component> r = _deferredActivation[i];
        if (Component* c = r.get()) c->refresh();
    }
    _deferredActivation.clear();
}

void Engine::deferActivation(Component* c) {
    _deferredActivation.emplace_back(c);
}
void Engine::scheduleStart(Component* c) {
    _pendingStart.emplace_back(c);
}
void Engine::scheduleDestroy(GameObject* o) {
    _destroyObjects.emplace_back(o);
}
void Engine::scheduleDestroy(Component* c) {
    _destroyComponents.emplace_back(c);
}

void Engine::runFrame(float deltaSeconds, const std::function<void()>& draw, bool forceDraw) {
    // A negative step counts as zero, so unscaled time never runs backwards.
    deltaSeconds = std::max(deltaSeconds, 0.f);
    _inFrame = true;
    ++_time.frameCount;
    _time.unscaledDeltaTime = deltaSeconds;
    _time.deltaTime = deltaSeconds * _time.timeScale;
    _time.unscaledTime += deltaSeconds;
    _time.time += _time.deltaTime;
    // Drops every wake-up due by now, including one at exactly this time. This happens before any
    // callback, so a request made during the frame survives.
    _wakeUps.erase(_wakeUps.begin(), _wakeUps.upper_bound(_time.unscaledTime));
    _settle = false;
    // Read before any callback runs, to tell work already waiting from work posted during this
    // frame.
    const std::uint64_t postedBeforeFrame = platform::MainThread::postedSoFar();

    applyInput();
    startPending();
    updateAll();
    _routines.resumeAll(_time.frameCount);
    _tweens.update(_time.deltaTime, _time.unscaledDeltaTime, _time.frameCount);
    platform::MainThread::drainPostedBefore(postedBeforeFrame);
    _drewLastFrame = false;
    if (draw) {
        const bool changed = showsChange();  // always taken, so the next frame compares with this one
        if (changed || forceDraw) {
            draw();
            _drewLastFrame = true;
            ++_framesDrawn;
        }
    }
    // what leaves the tree after the draw, or a scene built at the end of the frame, is shown next frame
    _settle = !_destroyObjects.empty() || !_destroyComponents.empty() || _scenes->busy();
    // Freeing comes after the draw, whose items hold raw Graphic pointers. _settle had to be
    // worked out first, since this call empties both lists.
    flushDestroys();
    _resources.updateRequests();
    _inFrame = false;
    // Scene changes run once inFrame() is false and no pass is walking the tree.
    _scenes->endOfFrame();
}

// ---- canvas size ----

Vec2 Engine::canvasSizeFor(float outputWidth, float outputHeight) {
    // Written as a negation so that NaN also falls back to the reference size.
    if (!(outputWidth > 0 && outputHeight > 0)) return {kCanvasWidth, kCanvasHeight};
    // whole units, so the window's logical size matches the canvas exactly
    if (outputWidth <= outputHeight)
        return {kCanvasShortSide, std::round(kCanvasShortSide * outputHeight / outputWidth)};
    // The short side stays at 1080 units: an output of 1280 x 720 gives 1920 x 1080.
    return {std::round(kCanvasShortSide * outputWidth / outputHeight), kCanvasShortSide};
}

// Components are collected before any is told, because OnCanvasResized may change the tree being
// walked. The new size is stored first, so canvasSize() already returns it inside those callbacks.
void Engine::setOutputSize(float outputWidth, float outputHeight) {
    const Vec2 size = canvasSizeFor(outputWidth, outputHeight);
    if (size == _canvasSize) return;
    _canvasSize = size;
    _dirty = true;
    std::vector<Ref<Component>> all;
    const auto collect = [&all](const auto& self, const GameObject& o) -> void {
        // A component that has not had its Awake is left out.
        for (const auto& c : o.components())
            if (c->_awoken && !c->_destroyed) all.emplace_back(c.get());
        for (const auto& ch : o.children()) self(self, *ch);
    };
    for (const auto& s : _scenes->scenes())
        for (const auto& r : s->roots()) collect(collect, *r);
    for (const auto& r : _scenes->persistentScene().roots()) collect(collect, *r);
    for (auto& ref : all)
        if (Component* c = ref.get(); c && !c->_destroyPending) c->OnCanvasResized(size);
}

Vec2 canvasSize() {
    return Engine::exists() ? Engine::current().canvasSize()
                            : Vec2{Engine::kCanvasWidth, Engine::kCanvasHeight};
}

// ---- frames on demand ----

bool Engine::frameDue() const {
    // Unscaled time moves only in runFrame(), so a wake-up still ahead does not count here; a
    // sleeping loop must watch nextWakeUp() against its own clock.
    return _dirty || _settle || !_input._queue.empty() || !_pendingStart.empty() || _tweens.animating() ||
           _scenes->busy() || _resources.busy() || !_deferredActivation.empty() ||
           platform::MainThread::pending() > 0 || nextWakeUp() <= _time.unscaledTime;
}

double Engine::nextWakeUp() const {
    const double routines = _routines.nextWakeUp(_time);
    const double asked = _wakeUps.empty() ? std::numeric_limits<double>::infinity() : *_wakeUps.begin();
    return std::min(routines, asked);
}

void Engine::wakeUpAfter(float seconds) {
    // Negative values and NaN become 0, which makes a frame due at once. Asked at 12.0 for 0.5
    // seconds, the entry lasts until the first frame at or past 12.5.
    if (!(seconds >= 0)) seconds = 0;
    _wakeUps.insert(_time.unscaledTime + double(seconds));
}

namespace {
// FNV-1a: each byte is xored in before the multiplication, which wraps at 64 bits by design. The
// hash lets two frames be compared without keeping a copy of every text.
std::uint64_t fnv(std::uint64_t h, const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}
// Compares exactly, without tolerance, so even the slightest movement counts as a change.
bool sameAffine(const Affine& x, const Affine& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}
}  // namespace

bool Engine::Shown::operator==(const Shown& o) const {
    return graphic == o.graphic && sameAffine(world, o.world) && alpha == o.alpha && color == o.color &&
           tint == o.tint && size == o.size && sprite == o.sprite && text == o.text && style == o.style;
}

// Records what each graphic would show and compares it with the previous record, count and order
// included. The two vectors are swapped rather than rebuilt, so their storage is reused from frame
// to frame.
bool Engine::showsChange() {
    _shownNext.clear();
    for (const DrawItem& item : collectDrawList()) {
        const Graphic& g = *item.graphic;
        Shown s{&g, item.world, item.alpha, g.color, g.tint, g.gameObject()->transform.size, nullptr, 0, 0};
        if (auto* img = dynamic_cast<const Image*>(&g)) {
            s.sprite = img->sprite;
            // Bit 0 holds preserveAspect and the bits above it the type, so either one changes the
            // number.
            s.style = int(img->type) << 1 | (img->preserveAspect ? 1 : 0);
        } else if (auto* txt = dynamic_cast<const Text*>(&g)) {
            s.text = fnv(14695981039346656037ull, txt->text.data(), txt->text.size());
            // Wrap takes bit 0, bold bit 1, alignment bits 2 to 5 and the font size the rest. Size
            // 40, alignment 4, bold, unwrapped: 2560 + 16 + 2 = 2578.
            s.style =
                txt->fontSize << 6 | int(txt->alignment) << 2 | (txt->bold ? 2 : 0) | (txt->wrap ? 1 : 0);
        }
        _shownNext.push_back(std::move(s));
    }
    const bool changed = _dirty || _shownNext != _shown || _shownTextHook != _textRenderer.get() ||
                         _shownCanvas != _canvasSize;
    _shown.swap(_shownNext);
    _shownTextHook = _textRenderer.get();
    _shownCanvas = _canvasSize;
    // Cleared only after it has gone into the result, or a markDirty() call would be lost.
    _dirty = false;
    return changed;
}

void Engine::applyInput() {
    // A key counts as newly pressed for one frame only; _held keeps it until its release.
    _input._down.clear();
    while (!_input._queue.empty()) {
        // The event leaves the queue before it is dispatched, so a handler may queue more, which
        // this same loop then handles.
        InputEvent e = std::move(_input._queue.front());
        _input._queue.pop_front();
        switch (e.type) {
            case InputEvent::Type::KeyDown:
                // A repeated KeyDown of a held key is not a new press, yet the event system still
                // hears it. A press and release within one frame leave the key in _down though no
                // longer in _held.
                if (!_input._held.count(e.key)) _input._down.insert(e.key);
                _input._held.insert(e.key);
                _events.key(e.key);
                break;
            case InputEvent::Type::KeyUp:
                _input._held.erase(e.key);
                break;
            case InputEvent::Type::TextInput:
                _events.textInput(e.text);
                break;
            case InputEvent::Type::PointerDown:
                _events.pointerDown(e.position, e.pointerId);
                break;
            case InputEvent::Type::PointerUp:
                _events.pointerUp(e.position, e.pointerId);
                break;
            case InputEvent::Type::PointerMove:
                _events.pointerMove(e.position, e.pointerId);
                break;
        }
    }
}

void Engine::startPending() {
    // Start may add components, whose Start then runs in this same pass.
    for (std::size_t i = 0; i < _pendingStart.size(); ++i) {
        Ref<Component> r = _pendingStart[i];
        if (Component* c = r.get()) c->callStart();
    }
    // Live components that callStart() left unstarted stay listed for the next frame, and
    // frameDue() stays true as long as there are any.
    std::erase_if(_pendingStart, [](const Ref<Component>& r) {
        const Component* c = r.get();
        return !c || c->_started || c->_destroyPending || c->gameObject()->isDestroyPending();
    });
}

namespace {
// Lists parents before children; an inactive object hides its whole subtree.
void collectComponents(const GameObject& o, std::vector<Ref<Component>>& out) {
    if (!o.activeInHierarchy()) return;
    for (const auto& c : o.components())
        if (c->isActiveAndEnabled()) out.emplace_back(c.get());
    for (const auto& ch : o.children()) collectComponents(*ch, out);
}
}  // namespace

// Works on a snapshot, so a component added during Update waits for the next frame.
void Engine::updateAll() {
    std::vector<Ref<Component>> all;
    for (const auto& s : _scenes->scenes())
        for (const auto& r : s->roots()) collectComponents(*r, all);
    for (const auto& r : _scenes->persistentScene().roots()) collectComponents(*r, all);
    const float dt = _time.deltaTime;
    for (auto& ref : all) {
        Component* c = ref.get();
        // Checked again for each component, since an earlier Update may have disabled or destroyed
        // it.
        if (c && c->_isOn && c->_started && !c->_destroyPending && !c->gameObject()->isDestroyPending())
            c->Update(dt);
    }
}

void Engine::flushDestroys() {
    // OnDisable, OnDestroy and the object callbacks may schedule further destroys, so this repeats
    // until both lists stay empty. Each batch is moved out first, which keeps those additions from
    // disturbing the loop.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        auto comps = std::move(_destroyComponents);
        _destroyComponents.clear();
        for (auto& r : comps) {
            Component* c = r.get();
            // Covers a component scheduled twice or already freed with its object.
            if (!c || c->_destroyed) continue;
            if (c->_isOn) {
                // The flag drops before the callback, so the component already counts as off
                // inside OnDisable, and its routines are stopped by then.
                c->_isOn = false;
                _routines.stopAll(c);
                c->OnDisable();
            }
            c->_destroyed = true;
            // OnDestroy is the counterpart of Awake, so a component that never woke does not get
            // it.
            if (c->_awoken) c->OnDestroy();
            c->gameObject()->removeDestroyedComponents();
        }
        auto objects = std::move(_destroyObjects);
        _destroyObjects.clear();
        for (auto& r : objects) {
            GameObject* o = r.get();
            if (!o) continue;
            o->runDestroyCallbacks();
            // The handle is read again because the callbacks may have removed the object. detach()
            // hands over ownership, and the object dies with the local variable.
            if (GameObject* again = r.get()) auto owned = again->detach();  // freed here
        }
    }
}

namespace {
struct Layer {
    int sortOrder;
    std::vector<Engine::DrawItem> items;
};

// Adds the graphics of one subtree to the layers. Alpha, blocking and layer are passed by value,
// so what a group or canvas sets reaches its own subtree but not its siblings. Until underCanvas
// is true, the layer index means nothing.
void walk(const GameObject& o, const Affine& parentWorld, float alpha, bool blocks,
          std::vector<Layer>& layers, std::size_t layer, bool underCanvas) {
    if (!o.activeInHierarchy()) return;
    const Affine world = parentWorld * o.transform.localMatrix();
    // Groups are read in a pass of their own, so they affect graphics on the same object whatever
    // the component order. Nested groups multiply: 0.5 inside 0.5 gives 0.25.
    for (const auto& c : o.components()) {
        if (auto* g = dynamic_cast<const CanvasGroup*>(c.get())) {
            alpha *= g->alpha;
            blocks = blocks && g->blocksRaycasts;
        }
    }
    for (const auto& c : o.components()) {
        if (auto* cv = dynamic_cast<const Canvas*>(c.get()); cv && cv->isActiveAndEnabled()) {
            // A nested canvas draws within its parent's layer unless it overrides sorting. Layers
            // are kept by index, because push_back may move them.
            if (!underCanvas || cv->overrideSorting) {
                layers.push_back({cv->sortOrder, {}});
                layer = layers.size() - 1;
                underCanvas = true;
            }
        }
    }
    // Graphics outside any canvas are not drawn. An object's own graphics go in before its
    // children's, so children appear on top.
    if (underCanvas)
        for (const auto& c : o.components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled())
                layers[layer].items.push_back({g, world, alpha * g->color.a * g->canvasAlpha, blocks});
    for (const auto& ch : o.children()) walk(*ch, world, alpha, blocks, layers, layer, underCanvas);
}
}  // namespace

std::vector<Engine::DrawItem> Engine::collectDrawList() const {
    std::vector<Layer> layers;
    const Affine identity{};
    for (const auto& s : _scenes->scenes())
        for (const auto& r : s->roots()) walk(*r, identity, 1, true, layers, 0, false);
    for (const auto& r : _scenes->persistentScene().roots()) walk(*r, identity, 1, true, layers, 0, false);
    // The sort must be stable: canvases of equal order stay in tree order, with the persistent
    // scene after the loaded ones and so above them.
    std::stable_sort(layers.begin(), layers.end(),
                     [](const Layer& a, const Layer& b) { return a.sortOrder < b.sortOrder; });
    std::vector<DrawItem> out;
    for (auto& l : layers) out.insert(out.end(), l.items.begin(), l.items.end());
    return out;
}

// ---- AudioSource ----

void AudioSource::play() {
    AudioBackend& a = Engine::current().audio();
    // Playing again restarts: the running voice is stopped first. Voice 0 means none, which is
    // also the result without a clip.
    if (_voice) a.stop(_voice);
    _voice = clip ? a.play(clip, volume, loop) : 0;
}

void AudioSource::playOneShot(const AudioClipPtr& shot, float shotVolume) {
    if (!shot) return;
    AudioBackend& a = Engine::current().audio();
    // Finished voices are dropped at each new shot, so the list does not grow with every sound
    // played.
    std::erase_if(_oneShots, [&a](int v) { return !a.isPlaying(v); });
    if (const int v = a.play(shot, shotVolume, false)) _oneShots.push_back(v);
}

void AudioSource::stop() {
    // The engine may already be gone when a player stops; its voice numbers are then simply
    // forgotten.
    if (Engine::exists()) {
        AudioBackend& a = Engine::current().audio();
        if (_voice) a.stop(_voice);
        for (int v : _oneShots) a.stop(v);
    }
    _voice = 0;
    _oneShots.clear();
}

bool AudioSource::isPlaying() const {
    if (!Engine::exists()) return false;
    const AudioBackend& a = Engine::current().audio();
    if (_voice && a.isPlaying(_voice)) return true;
    for (int v : _oneShots)
        if (a.isPlaying(v)) return true;
    return false;
}

void AudioSource::setVolume(float v) {
    volume = v;
    // Reaches the main voice only; one-shots keep the volume they started with. Without a voice,
    // the stored value serves the next play().
    if (_voice) Engine::current().audio().setVolume(_voice, v);
}

}  // namespace engine
