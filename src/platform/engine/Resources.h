#pragma once
// What the game loads by path, and the hooks the media library plugs in: sprites (RGBA pixels), text
// rendering, audio clips (PCM) and the audio backend. The game fills the registries at start-up.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

class GameObject;

// An image in memory: width x height pixels, 4 bytes each in the order R, G, B, A (not premultiplied).
struct Sprite {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::string name;
    // Pixels at the left, bottom, right and top edges that a sliced Image keeps unstretched (rounded
    // corners of a panel); one sprite pixel draws as one canvas unit.
    int border[4] = {0, 0, 0, 0};

    static std::shared_ptr<Sprite> solid(int width, int height, Color color);
};
using SpritePtr = std::shared_ptr<const Sprite>;

// Renders a line (or, with wrapWidth > 0, a paragraph wrapped at that many pixels) as white glyphs on a
// transparent background; the engine tints it with the text's colour. Null when nothing can be drawn.
class TextRenderer {
  public:
    virtual ~TextRenderer() = default;
    virtual SpritePtr renderText(const std::string& utf8, int pixelSize, bool bold, int wrapWidth) = 0;
};

// Interleaved signed 16-bit PCM.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples;
    float length() const {
        return channels > 0 && sampleRate > 0 ? float(samples.size()) / float(channels * sampleRate) : 0.f;
    }
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// The sound device. Voices are ids > 0; an id that has ended or never existed is simply not playing.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual int play(const AudioClipPtr& clip, float volume, bool loop) = 0;
    virtual void stop(int voice) = 0;
    virtual void setVolume(int voice, float volume) = 0;
    virtual bool isPlaying(int voice) const = 0;
};

// Plays nothing; used until a real backend is installed.
class NullAudioBackend : public AudioBackend {
  public:
    int play(const AudioClipPtr&, float, bool) override { return 0; }
    void stop(int) override {}
    void setVolume(int, float) override {}
    bool isPlaying(int) const override { return false; }
};

// Completion of something that takes frames (scene loads, resource requests).
struct AsyncOperation {
    float progress = 0;  // 0..1; a scene load waits at 0.9 while activation is not allowed
    bool isDone = false;
    bool allowSceneActivation = true;  // scene loads only
};
using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

// Builds a copy of a template under `parent` and returns its root (null when it cannot).
using Template = std::function<GameObject*(GameObject* parent)>;

struct ResourceRequest : AsyncOperation {
    std::string path;
    std::any asset;  // a Template, SpritePtr, AudioClipPtr or data table; empty when nothing is there
    const Template* templateAsset() const { return std::any_cast<Template>(&asset); }
};
using ResourceRequestPtr = std::shared_ptr<ResourceRequest>;

class Resources {
  public:
    void addSprite(const std::string& path, SpritePtr sprite);
    void addSpriteFactory(const std::string& path, std::function<SpritePtr()> factory);  // made on first load
    SpritePtr loadSprite(const std::string& path);                                       // null when absent
    // Every sprite directly or deeper under `folder` ("skin/X" gives "skin/X/..."), ordered by path.
    std::vector<SpritePtr> loadAllSprites(const std::string& folder);

    void addClip(const std::string& path, AudioClipPtr clip);
    void addClipFactory(const std::string& path, std::function<AudioClipPtr()> factory);
    AudioClipPtr loadClip(const std::string& path);

    void addTemplate(const std::string& path, Template builder);
    const Template* findTemplate(const std::string& path) const;
    // Builds the template under parent (null parent: a root of the current scene). Awake and OnEnable of
    // the new components run once the whole copy exists. Null when the path has no template.
    GameObject* instantiate(const std::string& path, GameObject* parent = nullptr);
    static GameObject* instantiate(const Template& builder, GameObject* parent = nullptr);

    void addData(const std::string& path, std::any table);
    const std::any* loadData(const std::string& path) const;
    template <class T>
    const T* loadDataAs(const std::string& path) const {
        const std::any* a = loadData(path);
        return a ? std::any_cast<T>(a) : nullptr;
    }

    // Completes on the next frame with whatever the path holds (template, sprite, clip, data, in that order).
    ResourceRequestPtr loadAsync(const std::string& path);
    void updateRequests();                            // frame loop
    bool busy() const { return !_requests.empty(); }  // requests wait for the end of a frame

    void clear();

  private:
    std::map<std::string, SpritePtr> _sprites;
    std::map<std::string, std::function<SpritePtr()>> _spriteFactories;
    std::map<std::string, AudioClipPtr> _clips;
    std::map<std::string, std::function<AudioClipPtr()>> _clipFactories;
    std::map<std::string, Template> _templates;
    std::map<std::string, std::any> _data;
    std::vector<ResourceRequestPtr> _requests;
};

}  // namespace engine
