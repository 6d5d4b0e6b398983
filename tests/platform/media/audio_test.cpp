/*
 * Tests two audio backends that share the same player calls. The silent one records what it is
 * asked to do and measures clip length on a clock moved by hand. The SDL mixer one runs on SDL's
 * dummy driver, so no sound hardware is needed. The last test covers the choice between them,
 * including the fall back to silence when the device cannot be opened.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/base/Log.h"
#include "platform/media/SdlMixerAudio.h"
#include "platform/media/SilentAudio.h"

namespace {

using media::AudioEvent;

media::Pcm silence(double seconds) {
    media::Pcm pcm;
    // Two values are stored per sample time, so 0.1 s takes kSampleRate / 5 of them. The cast
    // comes before the doubling, which keeps the count even.
    pcm.samples.assign(static_cast<std::size_t>(seconds * media::Pcm::kSampleRate) * 2, 0);
    return pcm;
}

TEST(SilentAudio, RecordsPlayLoopStopAndVolume) {
    media::SilentAudio audio;
    audio.loadClip("Sounds/click", silence(0.1));
    audio.loadClip("Musics/music", silence(2));
    const media::PlayerId fx = audio.createPlayer();
    const media::PlayerId music = audio.createPlayer();
    EXPECT_EQ(audio.playerCount(), 2);
    EXPECT_EQ(audio.clipName(fx), "");

    audio.setVolume(fx, 0.5f);
    audio.play(fx, "Sounds/click", false);
    audio.setVolume(music, 1.7f);  // clamped
    audio.play(music, "Musics/music", true);
    audio.stop(music);

    const auto& ev = audio.events();
    // Two volume changes, two plays and one stop, in call order; loading clips and creating
    // players leave no event.
    ASSERT_EQ(ev.size(), 5u);
    EXPECT_EQ(ev[1].kind, AudioEvent::Kind::Play);
    EXPECT_EQ(ev[1].clip, "Sounds/click");
    EXPECT_FALSE(ev[1].looped);
    // A play event carries the volume set earlier on its player.
    EXPECT_FLOAT_EQ(ev[1].volume, 0.5f);
    EXPECT_FLOAT_EQ(ev[2].volume, 1.f);
    EXPECT_TRUE(ev[3].looped);
    EXPECT_EQ(ev[4].kind, AudioEvent::Kind::Stop);
    EXPECT_EQ(ev[4].clip, "Musics/music");
    // Counts plays only. The clip name also stays with the player after a stop.
    EXPECT_EQ(audio.played().size(), 2u);
    EXPECT_EQ(audio.clipName(music), "Musics/music");
    EXPECT_FALSE(audio.isPlaying(music));
}

TEST(SilentAudio, OneShotsEndAfterTheirLengthLoopsDoNot) {
    media::SilentAudio audio;
    audio.loadClip("short", silence(0.1));
    const media::PlayerId a = audio.createPlayer(), b = audio.createPlayer(), c = audio.createPlayer();
    audio.play(a, "short", false);
    audio.play(b, "short", true);
    audio.play(c, "missing", false);
    EXPECT_TRUE(audio.isPlaying(a));
    EXPECT_FALSE(audio.isPlaying(c));  // nothing to play
    // The name is remembered although the clip does not exist and nothing plays.
    EXPECT_EQ(audio.clipName(c), "missing");
    audio.advance(0.05);
    EXPECT_TRUE(audio.isPlaying(a));
    // Now at 0.11 s, past the clip's 0.1 s: the one-shot has ended and the looping player goes on.
    audio.advance(0.06);
    EXPECT_FALSE(audio.isPlaying(a));
    EXPECT_TRUE(audio.isPlaying(b));
    // Unknown players are ignored, not trusted.
    audio.play(7, "short", false);
    audio.setVolume(-1, 0.2f);
    EXPECT_FALSE(audio.isPlaying(7));
    // The play of the missing clip counts as well, the one on unknown player 7 does not.
    EXPECT_EQ(audio.played().size(), 3u);
}

class SdlAudio : public ::testing::Test {
  protected:
    // SDL reads this variable when audio is opened, so it must be set first. The last argument
    // overwrites any earlier value, including the one the failing device test puts there.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(SdlAudio, OpensWithTheDummyDriverAndPlaysChannels) {
    std::string error;
    auto audio = media::SdlMixerAudio::open(&error);
    ASSERT_NE(audio, nullptr) << error;
    ASSERT_TRUE(audio->loadClip("Sounds/click", silence(0.1)));
    ASSERT_TRUE(audio->loadClip("loop", silence(0.5)));
    // A clip without samples is refused.
    EXPECT_FALSE(audio->loadClip("empty", media::Pcm()));
    const media::PlayerId fx = audio->createPlayer(), music = audio->createPlayer();
    audio->setVolume(music, 0.25f);
    audio->play(music, "loop", true);
    audio->play(fx, "Sounds/click", false);
    EXPECT_TRUE(audio->isPlaying(music));
    EXPECT_EQ(audio->clipName(music), "loop");
    EXPECT_FLOAT_EQ(audio->volume(music), 0.25f);
    audio->stop(music);
    EXPECT_FALSE(audio->isPlaying(music));
    // Reloading a clip that a channel plays stops that channel rather than leaving it on freed memory.
    audio->play(music, "loop", true);
    ASSERT_TRUE(audio->loadClip("loop", silence(0.2)));
    EXPECT_FALSE(audio->isPlaying(music));
    audio->play(99, "loop", false);
    EXPECT_FALSE(audio->isPlaying(99));
    // A second backend would share the process-wide channels: refused, and fine again after the first goes.
    EXPECT_EQ(media::SdlMixerAudio::open(), nullptr);
    // The first backend has to be gone before the next open, which otherwise returns null as
    // above.
    audio.reset();
    EXPECT_NE(media::SdlMixerAudio::open(), nullptr);
}

TEST_F(SdlAudio, AFailingDeviceFallsBackToSilenceWithALogLine) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    // Must exist before openAudio, so that it catches the line written during the fall back.
    platform::LogCapture log;
    auto audio = media::openAudio(false);
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->name(), "silent");
    EXPECT_TRUE(log.contains("Audio:")) << (log.lines().empty() ? "" : log.lines()[0]);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The backend is a temporary that is gone at the end of the statement, so it leaves the mixer
    // free for a later open.
    EXPECT_EQ(media::openAudio(false)->name(), "sdl_mixer");
    // true asks for silence even though the driver now works.
    EXPECT_EQ(media::openAudio(true)->name(), "silent");
}

}  // namespace
