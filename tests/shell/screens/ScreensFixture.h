/*
 * Gives screen tests a running app whose sounds they can inspect. RecordingAudio writes each
 * played clip into a map of Voice records, and ShellTest owns that map and reads it. The backend
 * holds the map by reference, so voices is declared before app: members are destroyed in reverse
 * order, and the app with its backend goes first.
 */
#pragma once
// A headless app with the game's content, a preference store and data folder of its own, and an
// audio backend that records what plays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "shell/app/GameController.h"
#include "game/GameContent.h"
#include "platform/engine/App.h"
#include "platform/storage/PreferenceStore.h"
#include "shell/ui/dialogs/DialogManager.h"
#include "support/GameStore.h"
#include "support/Headless.h"

namespace shell_test {

struct Voice {
    std::string clip;
    float volume = 0;
    bool loop = false;
    bool playing = false;
};

class RecordingAudio : public engine::AudioBackend {
  public:
    explicit RecordingAudio(std::map<int, Voice>& voices) : _voices(voices) {}
    int play(const engine::AudioClipPtr& clip, float volume, bool loop) override {
        // Entries are never removed, so size plus one is a new id each time, starting at 1.
        const int id = int(_voices.size()) + 1;
        // A null clip is recorded under an empty name.
        _voices[id] = {clip ? clip->name : std::string(), volume, loop, true};
        return id;
    }
    void stop(int voice) override {
        // The record stays after a stop, and an unknown id is ignored.
        if (auto it = _voices.find(voice); it != _voices.end()) it->second.playing = false;
    }
    void setVolume(int voice, float volume) override {
        if (auto it = _voices.find(voice); it != _voices.end()) it->second.volume = volume;
    }
    bool isPlaying(int voice) const override {
        auto it = _voices.find(voice);
        return it != _voices.end() && it->second.playing;
    }

  private:
    std::map<int, Voice>& _voices;
};

using test_support::headless;

class ShellTest : public ::testing::Test {
  protected:
    test_support::GameStore store;
    std::map<int, Voice> voices;
    engine::App app{headless()};

    ShellTest() {
        app.engine().setAudioBackend(std::make_unique<RecordingAudio>(voices));
        app.engine().scenes().asyncLoadFrames = 0;
        game::registerContent(app.engine());
        // Stand-ins for the synthesised sounds: the recorder only needs their names.
        for (const char* path : {"Musics/music", "Sounds/click"}) {
            auto clip = std::make_shared<engine::AudioClip>();
            const std::string p = path;
            // For "Musics/music" the slash is at 6, so the name is the part from 7 on, "music".
            clip->name = p.substr(p.find('/') + 1);
            clip->samples.assign(441, 0);
            app.engine().resources().addClip(path, clip);
        }
    }

    void frames(float seconds) { app.stepFor(seconds); }
    bool alive(const std::string& path) const { return app.find(path) != nullptr; }
    const Voice* musicVoice() const {
        // A voice counts as playing until it is stopped, so the loop flag is what keeps a one-shot
        // effect from being taken for music. Null means no music plays.
        for (const auto& [id, v] : voices)
            if (v.loop && v.playing) return &v;
        return nullptr;
    }
};

}  // namespace shell_test
