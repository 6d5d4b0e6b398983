/*
 * Keeps assets, factories, templates and data tables in maps keyed by path. A sprite or clip load
 * returns the stored object if there is one and otherwise runs the factory and stores its result,
 * so repeated loads share one object. loadAsync only queues a request; updateRequests later fills
 * it through the same synchronous lookups.
 */
#include "platform/engine/Resources.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace engine {
namespace {

// Sprites and clips are made on first use from their factory and kept from then on.
template <class Ptr>
Ptr loadMade(std::map<std::string, Ptr>& made, const std::map<std::string, std::function<Ptr()>>& factories,
             const std::string& path) {
    // A stored entry wins over a factory, even when the entry is a null pointer.
    if (auto it = made.find(path); it != made.end()) return it->second;
    auto f = factories.find(path);
    if (f == factories.end() || !f->second) return nullptr;
    Ptr result = f->second();
    // A null result is not stored, so the next load runs the factory again.
    if (result) made[path] = result;
    return result;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::solid(int width, int height, Color color) {
    auto s = std::make_shared<Sprite>();
    s->width = std::max(width, 0);
    s->height = std::max(height, 0);
    // The sides are widened before multiplying, so a large sprite does not overflow int.
    s->rgba.resize(std::size_t(s->width) * std::size_t(s->height) * 4);
    // Clamps, then rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
    const auto to8 = [](float v) { return std::uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    for (std::size_t i = 0; i < s->rgba.size(); i += 4) {
        s->rgba[i] = to8(color.r);
        s->rgba[i + 1] = to8(color.g);
        s->rgba[i + 2] = to8(color.b);
        s->rgba[i + 3] = to8(color.a);
    }
    return s;
}

void Resources::addSprite(const std::string& path, SpritePtr sprite) {
    _sprites[path] = std::move(sprite);
}

void Resources::addSpriteFactory(const std::string& path, std::function<SpritePtr()> factory) {
    // Drops a sprite already stored, or it would hide the new factory. Holders of the old one keep
    // it through their shared pointers.
    _sprites.erase(path);
    _spriteFactories[path] = std::move(factory);
}

SpritePtr Resources::loadSprite(const std::string& path) {
    return loadMade(_sprites, _spriteFactories, path);
}

std::vector<SpritePtr> Resources::loadAllSprites(const std::string& folder) {
    // The trailing slash keeps "skin/X" from matching "skin/X2/a". An empty folder matches every
    // path.
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    std::vector<std::string> paths;
    for (const auto& [path, sprite] : _sprites)
        if (path.compare(0, prefix.size(), prefix) == 0) paths.push_back(path);
    // Skips paths already taken from _sprites, so a made sprite is not listed twice.
    for (const auto& [path, factory] : _spriteFactories)
        if (path.compare(0, prefix.size(), prefix) == 0 && !_sprites.count(path)) paths.push_back(path);
    // Loading waits until both maps have been walked, because loadSprite inserts into _sprites.
    // The sort merges the two runs into one path order.
    std::sort(paths.begin(), paths.end());
    std::vector<SpritePtr> out;
    for (const std::string& path : paths)
        if (SpritePtr s = loadSprite(path)) out.push_back(std::move(s));
    return out;
}

void Resources::addClip(const std::string& path, AudioClipPtr clip) {
    _clips[path] = std::move(clip);
}

void Resources::addClipFactory(const std::string& path, std::function<AudioClipPtr()> factory) {
    _clips.erase(path);
    _clipFactories[path] = std::move(factory);
}

AudioClipPtr Resources::loadClip(const std::string& path) {
    return loadMade(_clips, _clipFactories, path);
}

void Resources::addTemplate(const std::string& path, Template builder) {
    _templates[path] = std::move(builder);
}

// The pointer leads into the map: adding other paths leaves it valid, clear() does not, and
// registering the same path again changes what it points to.
const Template* Resources::findTemplate(const std::string& path) const {
    auto it = _templates.find(path);
    return it == _templates.end() ? nullptr : &it->second;
}

GameObject* Resources::instantiate(const std::string& path, GameObject* parent) {
    const Template* t = findTemplate(path);
    if (!t) return nullptr;
    const Template copy = *t;  // the builder may register templates itself
    return instantiate(copy, parent);
}

GameObject* Resources::instantiate(const Template& builder, GameObject* parent) {
    if (!builder) return nullptr;
    // Has to stay open across the builder call, so that the whole copy exists before the scope
    // ends.
    Engine::BuildScope scope;
    return builder(parent);
}

void Resources::addData(const std::string& path, std::any table) {
    _data[path] = std::move(table);
}

const std::any* Resources::loadData(const std::string& path) const {
    auto it = _data.find(path);
    return it == _data.end() ? nullptr : &it->second;
}

ResourceRequestPtr Resources::loadAsync(const std::string& path) {
    auto r = std::make_shared<ResourceRequest>();
    r->path = path;
    _requests.push_back(r);
    return r;
}

void Resources::updateRequests() {
    // The list is taken out first because a factory run below may call loadAsync; such a request
    // waits for the next call instead of growing the vector under the loop.
    auto pending = std::move(_requests);
    _requests.clear();
    for (auto& r : pending) {
        if (const Template* t = findTemplate(r->path))
            r->asset = *t;
        else if (SpritePtr s = loadSprite(r->path))
            r->asset = s;
        else if (AudioClipPtr c = loadClip(r->path))
            r->asset = c;
        else if (const std::any* d = loadData(r->path))
            r->asset = *d;
        // A path that holds nothing completes too, with an empty asset, so callers have to test
        // the asset and not just isDone.
        r->progress = 1;
        r->isDone = true;
    }
}

void Resources::clear() {
    _sprites.clear();
    _spriteFactories.clear();
    _clips.clear();
    _clipFactories.clear();
    _templates.clear();
    _data.clear();
    _requests.clear();
}

}  // namespace engine
