/*
 * Drives the sound service through its static and instance calls and checks what reaches the
 * recording audio backend: clip, volume, loop flag and voice. Effects go to pooled players, one
 * per sound still playing, while music runs on a looping player that fades in and can be muted
 * apart from the effects. Mute flags and volumes come from the preference store when the
 * controller is first used; mute changes are written to disk at once, volume changes on
 * SaveVolume. finishAll ends the sounds in progress, and frame moves the fades on.
 */
#include "shell/audio/SoundController.h"
#include "support/ShellFixture.h"

using namespace engine;
using namespace shell_test;

namespace {

class SoundTest : public ShellTest {
  protected:
    SoundTest() {
        // Clips are registered by full path, but a recorded play carries the last part of it:
        // "Sounds/click" shows up as "click".
        for (const char* p :
             {"Sounds/click", "Sounds/chessmove", "Sounds/checked", "Sounds/error", "Sounds/select_piece",
              "Sounds/win", "Sounds/lose", "Musics/music", "Musics/other"})
            addClip(p);
    }
    SoundController* sound() { return SoundController::Instance(); }
    std::vector<std::string> clipsPlayed() const {
        std::vector<std::string> out;
        for (const auto& p : audio->plays) out.push_back(p.clip);
        return out;
    }
    // The store as a restarted application would read it.
    platform::PreferenceStore reopened() { return platform::PreferenceStore(dir.file("prefs.json")); }
};

TEST_F(SoundTest, NamedEffectsPlayTheirClipsOncePerCall) {
    SoundController::PlaySelectPiece();
    SoundController::PlayError();
    SoundController::PlayCheckMove();
    SoundController::PlayChecked();
    SoundController::ClickPlaySound();
    SoundController::PlayWinSound();
    SoundController::PlayLoseSound();
    EXPECT_EQ(clipsPlayed(), (std::vector<std::string>{"select_piece", "error", "chessmove", "checked",
                                                       "click", "win", "lose"}));
    for (const auto& p : audio->plays) EXPECT_FALSE(p.loop);
    EXPECT_EQ(sound()->gameObject()->name(), "[SoundController]");
}

TEST_F(SoundTest, MutedEffectsPlayNothingAndCreateNoPlayer) {
    sound()->SetMuteSound(true);
    SoundController::PlayOneShot("Sounds/click");
    SoundController::Play("Musics/music");
    EXPECT_TRUE(audio->plays.empty());
    // The mute check comes before a player is taken, so a muted call leaves the pool empty.
    EXPECT_TRUE(sound()->_soundObjectPools.empty());
    EXPECT_TRUE(SoundController::IsMute());
    EXPECT_EQ(reopened().getInt("Mute"), 1);  // stored and flushed at once
}

TEST_F(SoundTest, ThePoolGrowsWhileEveryPlayerSoundsAndReusesTheFirstFreeOne) {
    SoundController::ClickPlaySound();
    SoundController::PlayCheckMove();
    // The click is still sounding when the move effect starts, so the two cannot share the first
    // player.
    ASSERT_EQ(sound()->_soundObjectPools.size(), 2u);
    AudioSource* first = sound()->_soundObjectPools[0];
    EXPECT_NE(first->gameObject()->parent(), nullptr);
    EXPECT_EQ(first->gameObject()->parent(), sound()->gameObject());
    audio->finishAll();
    // Both players are idle now, so the effect takes entry 0; the pool stays at two and the next
    // free player is entry 1.
    SoundController::PlayChecked();
    EXPECT_EQ(sound()->_soundObjectPools.size(), 2u);
    EXPECT_EQ(sound()->GetUnuseAudio(), sound()->_soundObjectPools[1]);  // the first sounds again
}

// Muted at launch, the music has never started: switching it on starts it at once, rising from
// silence to its own volume.
TEST_F(SoundTest, MutedMusicStartsNothingAndUnmutingStartsItWithAFadeIn) {
    sound()->SetVolumeMusic(0.5f);
    // Muting has to follow the volume call, because SetVolumeMusic lifts the mute.
    sound()->SetMuteMusic(true);
    sound()->PlayMusic();
    EXPECT_TRUE(audio->plays.empty());
    sound()->SetMuteMusic(false);
    ASSERT_EQ(clipsPlayed(), (std::vector<std::string>{"music"}));
    EXPECT_TRUE(audio->plays[0].loop);
    EXPECT_FLOAT_EQ(audio->plays[0].volume, 0.f);
    // plays keeps the volume a sound started with; volumes, looked up by voice, follows it as the
    // fade runs.
    const int voice = audio->plays[0].voice;
    frame(SoundController::kMusicFadeIn / 2);
    EXPECT_GT(audio->volumes[voice], 0.f);
    EXPECT_LT(audio->volumes[voice], 0.5f);
    // One and a half fade times have now passed in all, so the ramp has ended at the full 0.5.
    frame(SoundController::kMusicFadeIn);
    EXPECT_FLOAT_EQ(audio->volumes[voice], 0.5f);
    // The default of 7 tells a stored 0 from a key that was never written.
    EXPECT_EQ(reopened().getInt("MuteMusic", 7), 0);
}

TEST_F(SoundTest, APlayingTrackIsNeverReplacedAndMutingStopsAndRestartsIt) {
    sound()->PlayMusic();
    sound()->PlayBg("Musics/other");
    ASSERT_EQ(clipsPlayed(), (std::vector<std::string>{"music"}));
    EXPECT_TRUE(audio->plays[0].loop);
    AudioSource* music = sound()->music;
    EXPECT_EQ(music->gameObject()->name(), "Musics/music");

    sound()->SetMuteMusic(true);
    EXPECT_FALSE(music->isPlaying());
    sound()->SetMuteMusic(false);
    EXPECT_TRUE(music->isPlaying());
    // Unmuting plays the clip again on the same AudioSource, hence the second entry.
    EXPECT_EQ(clipsPlayed(), (std::vector<std::string>{"music", "music"}));

    SoundController::Stop("Musics/music.ogg");  // found by the file name without extension
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(music->gameObject()->activeSelf());
}

TEST_F(SoundTest, StoredVolumesApplyAndSlidersUnmute) {
    platform::PreferenceStore::shared().setFloat("MusicVolume", 0.25f);
    platform::PreferenceStore::shared().setFloat("SoundVolume", 0.5f);
    platform::PreferenceStore::shared().setInt("Mute", 1);
    platform::PreferenceStore::shared().setInt("MuteMusic", 1);
    // The preferences are in the store before this first call, so the controller it creates starts
    // out with them.
    SoundController* s = sound();
    EXPECT_TRUE(s->_isMute);
    EXPECT_TRUE(s->_isMuteMusic);
    EXPECT_FLOAT_EQ(s->VolumeMusic(), 0.25f);

    s->SetVolumeMusic(0.25f);  // unmutes the music first
    EXPECT_FALSE(s->_isMuteMusic);
    s->PlayMusic();
    ASSERT_EQ(audio->plays.size(), 1u);
    frame(SoundController::kMusicFadeIn + 0.1f);
    EXPECT_FLOAT_EQ(audio->volumes[audio->plays[0].voice], 0.25f);
    s->SetVolumeMusic(0.75f);
    EXPECT_FLOAT_EQ(audio->volumes[audio->plays[0].voice], 0.75f);  // at once on the playing track

    s->SetVolumeSound(0.4f);
    EXPECT_FALSE(s->_isMute);
    SoundController::ClickPlaySound();
    EXPECT_FLOAT_EQ(audio->plays.back().volume, 0.4f);

    // The -1 default would give away a missing key: the file does hold 0.25, but not yet the 0.75
    // set above.
    EXPECT_FLOAT_EQ(reopened().getFloat("MusicVolume", -1), 0.25f);  // volumes wait for SaveVolume
    s->SaveVolume();
    EXPECT_FLOAT_EQ(reopened().getFloat("MusicVolume", -1), 0.75f);
    EXPECT_FLOAT_EQ(reopened().getFloat("SoundVolume", -1), 0.4f);
}

// An effect played while the music is muted takes a player of its own: unmuted, the music comes back
// at its own volume, not the effect's.
TEST_F(SoundTest, AnEffectWhileTheMusicIsMutedLeavesTheMusicItsVolume) {
    sound()->SetVolumeMusic(0.8f);
    sound()->SetVolumeSound(0.3f);
    sound()->PlayMusic();
    AudioSource* music = sound()->music;
    sound()->SetMuteMusic(true);
    SoundController::ClickPlaySound();
    EXPECT_EQ(audio->plays.back().clip, "click");
    // The silenced music player does not count as free: the click gets a second one.
    EXPECT_EQ(sound()->_soundObjectPools.size(), 2u);
    audio->finishAll();
    sound()->SetMuteMusic(false);
    EXPECT_EQ(audio->plays.back().clip, "music");
    EXPECT_TRUE(audio->plays.back().loop);
    EXPECT_TRUE(music->isPlaying());
    frame(SoundController::kMusicFadeIn + 0.1f);
    EXPECT_FLOAT_EQ(audio->volumes[audio->plays.back().voice], 0.8f);
}

}  // namespace
