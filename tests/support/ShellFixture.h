#pragma once
// A headless app per test, an audio backend whose voices end when the test says so, and a preference
// store in a fresh temporary folder.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/Widgets.h"
#include "platform/storage/PreferenceStore.h"
#include "support/Headless.h"
#include "support/TempDir.h"

namespace shell_test {

// Records every play; a voice sounds until finish() (or finishAll()) ends it, or it is stopped.
class ScriptedAudio : public engine::AudioBackend {
  public:
    struct Play {
        std::string clip;
        float volume;
        bool loop;
        int voice;
    };
    std::vector<Play> plays;
    std::map<int, bool> live;
    std::map<int, float> volumes;

    int play(const engine::AudioClipPtr& clip, float volume, bool loop) override {
        const int v = ++_next;
        plays.push_back({clip ? clip->name : std::string(), volume, loop, v});
        live[v] = true;
        volumes[v] = volume;
        return v;
    }
    void stop(int voice) override { live[voice] = false; }
    void setVolume(int voice, float volume) override { volumes[voice] = volume; }
    bool isPlaying(int voice) const override {
        auto it = live.find(voice);
        return it != live.end() && it->second;
    }
    void finishAll() {
        for (auto& [v, on] : live) on = false;
    }

  private:
    int _next = 0;
};

using test_support::headless;

class ShellTest : public ::testing::Test {
  protected:
    ShellTest() {
        platform::PreferenceStore::resetShared(dir.file("prefs.json"));
        auto a = std::make_unique<ScriptedAudio>();
        audio = a.get();
        app.engine().setAudioBackend(std::move(a));
    }
    ~ShellTest() override { platform::PreferenceStore::resetShared(dir.file("unused.json")); }

    void frame(float dt = 1.f / 60) { app.step(dt); }
    engine::Engine& eng() { return app.engine(); }

    // A short clip registered under `path`, named after the file part of the path.
    void addClip(const std::string& path) {
        auto c = std::make_shared<engine::AudioClip>();
        c->name = path.substr(path.rfind('/') + 1);
        c->samples.assign(441, 0);
        eng().resources().addClip(path, c);
    }

    TempDir dir;
    engine::App app{headless()};
    ScriptedAudio* audio = nullptr;
};

}  // namespace shell_test
