/*
 * Plays effects and music through one pool of audio players on child objects. An effect borrows an
 * idle player or adds a new one, while the music claims a player on first use and keeps it. Awake
 * reads the switches and volumes from the store; the mute setters write theirs back at once, but
 * volumes are written only by SaveVolume.
 */
#include "shell/audio/SoundController.h"

#include "platform/engine/Tween.h"
#include "platform/storage/PreferenceStore.h"

namespace {

// "Musics/music.ogg" -> "music"
std::string fileStem(const std::string& path) {
    std::string name =
        path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    // A dot at the very start belongs to the name: ".ogg" stays whole, while "a.b.ogg" gives
    // "a.b".
    if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

platform::PreferenceStore& store() {
    return platform::PreferenceStore::shared();
}

}  // namespace

void SoundController::Awake() {
    // A duplicate has already been marked for removal and must not go on to set itself up.
    if (!RegisterInstance()) return;
    _soundObjectPools.reserve(10);
    _isMute = store().getInt(KEY_MUTE, 0) == 1;
    _isMuteMusic = store().getInt(KEY_MUTE_MUSIC, 0) == 1;
    _volumeMusic = store().getFloat(KEY_VOLUME_MUSIC, 1);
    _volumeSound = store().getFloat(KEY_VOLUME_SOUND, 1);
}

void SoundController::PlayOneShot(const std::string& sound) {
    SoundController* s = Instance();
    if (s && !s->_isMute) s->PlaySound(sound);
}

void SoundController::PlaySound(const std::string& sound) {
    engine::AudioSource* player = GetUnuseAudio();
    engine::AudioClipPtr clip = engine::resources().loadClip(sound);
    player->volume = _volumeSound;
    player->playOneShot(clip, _volumeSound);
}

void SoundController::PlayMusic() {
    if (!_isMuteMusic) PlayBg("Musics/music");
}

void SoundController::PlayBg(const std::string& sound) {
    // While music is still null any idle player may be taken; from then on GetUnuseAudio passes
    // over it.
    if (!music) music = GetUnuseAudio();
    if (!music || music->isPlaying()) return;
    music->gameObject()->setName(sound);
    music->clip = engine::resources().loadClip(sound);
    music->loop = true;
    startMusic();
}

void SoundController::startMusic() {
    // From silence to its own volume: a loop that starts at full level clicks.
    engine::killTweens(music->gameObject());
    // StopBg leaves the player's object inactive, so it has to be woken before playing.
    music->gameObject()->SetActive(true);
    music->setVolume(0);
    music->play();
    engine::AudioSource* player = music;
    // The tween is tied to the player's object, which is how killTweens finds it when the music is
    // muted, restarted or given a new volume.
    engine::tweenFloat([player] { return player->volume; }, [player](float v) { player->setVolume(v); },
                       _volumeMusic, kMusicFadeIn, music->gameObject())
        .setUnscaled();
}

void SoundController::Play(const std::string& sound) {
    SoundController* s = Instance();
    if (s && !s->_isMute) s->PlayBg(sound);
}

void SoundController::Stop(const std::string& sound) {
    SoundController* s = Instance();
    if (s && !s->_isMute) s->StopBg(sound);
}

void SoundController::StopBg(const std::string& sound) {
    // The search goes by clip, and in this class only PlayBg assigns one, so effects started by
    // PlaySound are not what this looks for.
    if (engine::AudioSource* player = GetAudio(sound)) {
        player->stop();
        player->gameObject()->SetActive(false);
    }
}

bool SoundController::IsMute() {
    SoundController* s = Instance();
    return s && s->_isMute;
}

bool SoundController::IsMuteMusic() {
    SoundController* s = Instance();
    return s && s->_isMuteMusic;
}

void SoundController::SetMute(bool isMute) {
    if (SoundController* s = Instance()) s->SetMuteSound(isMute);
}

void SoundController::SetMuteSound(bool isMute) {
    // The switch changes before the store is written, so it holds for this run even when the write
    // is refused and throws.
    _isMute = isMute;
    store().setInt(KEY_MUTE, isMute ? 1 : 0);
    store().flush();
}

void SoundController::SetMuteMusic(bool isMute) {
    // Must be set before the branches below, because PlayMusic does nothing while this is true.
    _isMuteMusic = isMute;
    if (isMute && music && music->isPlaying()) {
        // A fade still under way would go on changing the volume of the stopped player.
        engine::killTweens(music->gameObject());
        music->stop();
    } else if (!isMute && !(music && music->isPlaying())) {
        // Muted at launch, the music never started: it starts now.
        if (music && music->clip)
            startMusic();
        else
            PlayMusic();
    }
    store().setInt(KEY_MUTE_MUSIC, isMute ? 1 : 0);
    store().flush();
}

void SoundController::SetVolumeMusic(float value) {
    // Moving the volume switches muted music back on, even at value 0. That may start a fade
    // towards the old volume, which is why the tweens are killed below before the new value is
    // set.
    if (_isMuteMusic) SetMuteMusic(false);
    _volumeMusic = value;
    if (music) {
        engine::killTweens(music->gameObject());
        music->setVolume(value);
    }
}

void SoundController::SetVolumeSound(float value) {
    if (_isMute) SetMuteSound(false);
    // Effects already playing keep their level; PlaySound applies the new one from the next effect
    // on.
    _volumeSound = value;
}

// Kept apart from the volume setters so that a slider can call them repeatedly without a store
// write for each step.
void SoundController::SaveVolume() {
    store().setFloat(KEY_VOLUME_MUSIC, _volumeMusic);
    store().setFloat(KEY_VOLUME_SOUND, _volumeSound);
    store().flush();
}

bool SoundController::IsVibrate() {
    SoundController* s = Instance();
    return s && s->_isVirate;
}

engine::AudioSource* SoundController::GetUnuseAudio() {
    // The music's player stays the music's, even while it is silent: an effect on it would leave the
    // music at the effect's volume.
    for (engine::AudioSource* player : _soundObjectPools)
        if (player != music && !player->isPlaying()) {
            player->gameObject()->SetActive(true);
            return player;
        }
    return CreateAudio();
}

engine::AudioSource* SoundController::CreateAudio() {
    // As children of this object, the players survive scene changes with it, which keeps the raw
    // pointers in the pool valid.
    engine::GameObject* go = engine::GameObject::Create("Audio", gameObject());
    go->transform.localScale = {1, 1};
    go->transform.localPosition = {0, 0};
    auto* player = go->addComponent<engine::AudioSource>();
    _soundObjectPools.push_back(player);
    return player;
}

engine::AudioSource* SoundController::GetAudio(const std::string& sound) const {
    // Both names lose folder and extension, so "Musics/music" finds a clip named "music.ogg".
    const std::string wanted = fileStem(sound);
    for (engine::AudioSource* player : _soundObjectPools)
        if (player->clip && fileStem(player->clip->name) == wanted) return player;
    return nullptr;
}
