/*
 * Adapts the media library to the engine's text, audio and resource interfaces. Installing
 * registers factories that draw an image or make a sound when called and copy the result into the
 * engine's own types. For audio the engine holds voice numbers while the backend knows players,
 * and two maps tie them together; a voice has effect only while both maps agree on it. The
 * backend's clock is moved on from play and isPlaying, so no separate update call is needed.
 */
#include "platform/engine_media/EngineMedia.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/media/AudioBackend.h"
#include "platform/media/Font.h"

namespace engine_media {

engine::SpritePtr toSprite(const media::Image& image, const std::string& name) {
    if (image.empty()) return nullptr;
    auto s = std::make_shared<engine::Sprite>();
    s->width = image.width;
    s->height = image.height;
    // The pixels are copied, so the sprite does not depend on the image's lifetime.
    s->rgba = image.pixels;
    s->name = name;
    return s;
}

namespace {

class MediaText : public engine::TextRenderer {
  public:
    engine::SpritePtr renderText(const std::string& utf8, int pixelSize, bool bold, int wrapWidth) override {
        media::Fonts* fonts = media::Fonts::shared();
        // Without fonts or text there is nothing to draw, and callers get a null sprite.
        if (!fonts || utf8.empty()) return nullptr;
        media::TextStyle style;
        style.size = pixelSize;
        style.bold = bold;
        style.wrapWidth = wrapWidth;
        style.centred = true;
        return toSprite(fonts->renderText(utf8, style), utf8);
    }
};

// The engine asks for voices (a clip at a volume); the media backend has numbered players and clips by
// name. Voices are handed out per play, so a finished voice never reports the state of the player's next
// clip.
class MediaAudio : public engine::AudioBackend {
  public:
    explicit MediaAudio(std::unique_ptr<media::AudioBackend> backend) : _backend(std::move(backend)) {}

    int play(const engine::AudioClipPtr& clip, float volume, bool loop) override {
        // Runs first so that one-shots whose time is up free their players before freePlayer looks
        // for one.
        tick();
        // 0 stands for no voice; real voices start at 1 because _nextVoice is incremented before
        // use.
        if (!clip) return 0;
        // Samples are handed over on the first play of a name; later plays use what the backend
        // already has.
        if (!_backend->hasClip(clip->name) && !load(*clip)) return 0;
        const media::PlayerId player = freePlayer();
        // Set before play, so the clip does not begin at the volume of the player's previous
        // voice.
        _backend->setVolume(player, volume);
        _backend->play(player, clip->name, loop);
        const int voice = ++_nextVoice;
        _voiceOfPlayer[player] = voice;
        _playerOfVoice[voice] = player;
        return voice;
    }
    void stop(int voice) override {
        // The maps are left alone here; freePlayer drops the old voice when the player is reused.
        if (auto p = owned(voice)) _backend->stop(*p);
    }
    void setVolume(int voice, float volume) override {
        if (auto p = owned(voice)) _backend->setVolume(*p, volume);
    }
    bool isPlaying(int voice) const override {
        // Moving time on changes the backend, hence the cast. Without it, a caller polling a
        // one-shot on a backend without a device would not see it end.
        const_cast<MediaAudio*>(this)->tick();
        auto p = owned(voice);
        return p && _backend->isPlaying(*p);
    }

  private:
    // Finds the player a voice still holds. If voice 1 ended on player 0 and voice 2 took that
    // player over, voice 1 yields nothing, so a late stop(1) cannot cut off voice 2.
    std::optional<media::PlayerId> owned(int voice) const {
        auto it = _playerOfVoice.find(voice);
        if (it == _playerOfVoice.end()) return std::nullopt;
        auto cur = _voiceOfPlayer.find(it->second);
        if (cur == _voiceOfPlayer.end() || cur->second != voice) return std::nullopt;
        return it->second;
    }
    media::PlayerId freePlayer() {
        // The lowest idle player is reused, and a new one is made only when all are busy, so their
        // number follows the most sounds heard at once.
        for (media::PlayerId p = 0; p < _backend->playerCount(); ++p) {
            if (_backend->isPlaying(p)) continue;
            // the voice that had this player has ended; forget it
            if (auto cur = _voiceOfPlayer.find(p); cur != _voiceOfPlayer.end())
                _playerOfVoice.erase(cur->second);
            return p;
        }
        return _backend->createPlayer();
    }
    bool load(const engine::AudioClip& clip) {
        media::Pcm pcm;
        // Any other channel count is treated as mono, with each sample written twice: 5, 9 becomes
        // 5, 5, 9, 9.
        if (clip.channels == media::Pcm::kChannels) {
            pcm.samples = clip.samples;
        } else {
            pcm.samples.reserve(clip.samples.size() * 2);
            for (std::int16_t s : clip.samples) {
                pcm.samples.push_back(s);
                pcm.samples.push_back(s);
            }
        }
        return _backend->loadClip(clip.name, pcm);
    }
    // Backends without a device end their one-shots by the time that passes.
    void tick() {
        if (!engine::Engine::exists()) return;
        const double now = engine::Engine::current().time().unscaledTime;
        // If the clock has gone back, say from 5.0 to 0.1, nothing is advanced and counting goes
        // on from 0.1.
        if (now > _lastTime) _backend->advance(now - _lastTime);
        _lastTime = now;
    }

    std::unique_ptr<media::AudioBackend> _backend;
    std::map<media::PlayerId, int> _voiceOfPlayer;
    std::map<int, media::PlayerId> _playerOfVoice;
    int _nextVoice = 0;
    double _lastTime = 0;
};

// An empty factory or a null result gives no clip. For a name without a slash find_last_of returns
// npos, and npos + 1 wraps to 0, so the whole name is kept.
engine::AudioClipPtr toClip(const std::string& name, const media::SoundFactory& make) {
    const media::Pcm* pcm = make ? make() : nullptr;
    if (!pcm) return nullptr;
    auto clip = std::make_shared<engine::AudioClip>();
    // The player names a clip by the file name of its path ("Sounds/click" -> "click").
    clip->name = name.substr(name.find_last_of('/') + 1);
    clip->sampleRate = media::Pcm::kSampleRate;
    clip->channels = media::Pcm::kChannels;
    clip->samples = pcm->samples;
    return clip;
}

}  // namespace

media::Color toMediaColor(engine::Color c) {
    // Clamped first, since converting a float outside the target's range is undefined; adding 0.5
    // rounds to nearest, so 0.5 becomes 128.
    const auto to8 = [](float v) { return std::uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return media::Color{to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
}

void installSpritesAndText(engine::Engine& engine, const media::SpriteTable& sprites, bool withText) {
    if (withText) engine.setTextRenderer(std::make_unique<MediaText>());
    engine::Resources& r = engine.resources();
    for (const auto& [path, factory] : sprites) {
        media::SpriteFactory make = factory;
        const std::string name = path;
        // The factory and name are captured by value because this runs later, when the caller's
        // table may be gone.
        r.addSpriteFactory(path, [make, name] { return toSprite(make(), name); });
    }
}

void installMedia(engine::Engine& engine, const media::SpriteTable& sprites, const media::SoundTable& sounds,
                  bool withDevice) {
    installSpritesAndText(engine, sprites, true);
    // openAudio asks whether to be headless, the opposite of withDevice.
    engine.setAudioBackend(std::make_unique<MediaAudio>(media::openAudio(!withDevice)));
    engine::Resources& r = engine.resources();
    for (const auto& [path, factory] : sounds) {
        const std::string name = path;
        const media::SoundFactory make = factory;
        // Registered under the full path, although the clip itself carries only the last part of
        // it.
        r.addClipFactory(name, [name, make] { return toClip(name, make); });
    }
}

}  // namespace engine_media
