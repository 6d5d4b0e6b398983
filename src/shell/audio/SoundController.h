#pragma once
// The sound service: short effects on a growing pool of audio players, one looping music track, and
// the mute switches and volumes kept in the preference store. Most calls are static shortcuts to the
// single instance.
//
// A refused write of the preference store (platform::PreferenceStoreError) passes through the mute
// setters and SaveVolume to their caller, which is the one that can tell the player.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "shell/core/MonoSingleton.h"

class SoundController : public MonoSingleton<SoundController> {
  public:
    static constexpr const char* KEY_MUTE = "Mute";
    static constexpr const char* KEY_MUTE_MUSIC = "MuteMusic";
    static constexpr const char* KEY_VOLUME_MUSIC = "MusicVolume";
    static constexpr const char* KEY_VOLUME_SOUND = "SoundVolume";
    // Seconds the music takes to rise to its volume when it starts.
    static constexpr float kMusicFadeIn = 0.6f;

    std::vector<engine::AudioSource*> _soundObjectPools;  // creation order; players live on child objects
    engine::AudioSource* music = nullptr;
    bool _isMute = false;
    bool _isMuteMusic = false;
    bool _isVirate = false;
    float _volumeMusic = 1;
    float _volumeSound = 1;

    // Named effects and the music.
    static void PlaySelectPiece() { PlayOneShot("Sounds/select_piece"); }
    static void PlayError() { PlayOneShot("Sounds/error"); }
    static void PlayCheckMove() { PlayOneShot("Sounds/chessmove"); }
    static void PlayChecked() { PlayOneShot("Sounds/checked"); }
    static void ClickPlaySound() { PlayOneShot("Sounds/click"); }
    static void PlayWinSound() { PlayOneShot("Sounds/win"); }
    static void PlayLoseSound() { PlayOneShot("Sounds/lose"); }
    void PlayMusic();

    static void PlayOneShot(const std::string& sound);
    void PlaySound(const std::string& sound);
    // Starts `sound` looping on the music player unless a track already plays there.
    void PlayBg(const std::string& sound);
    static void Play(const std::string& sound);
    static void Stop(const std::string& sound);
    void StopBg(const std::string& sound);

    static bool IsMute();
    static bool IsMuteMusic();
    static void SetMute(bool isMute);
    void SetMuteSound(bool isMute);
    void SetMuteMusic(bool isMute);
    void SetVolumeMusic(float value);
    void SetVolumeSound(float value);
    float VolumeMusic() const { return _volumeMusic; }
    float VolumeSound() const { return _volumeSound; }
    void SaveVolume();
    static bool IsVibrate();
    void Vibrate() {}

    engine::AudioSource* GetUnuseAudio();
    engine::AudioSource* CreateAudio();
    // The first player whose clip is named like the file name of `sound` without its extension.
    engine::AudioSource* GetAudio(const std::string& sound) const;

  protected:
    void Awake() override;

  private:
    // Plays the music player's clip from silence, rising to the music's volume.
    void startMusic();
};
