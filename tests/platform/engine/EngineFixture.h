#pragma once
// A headless app per test, and a component that records its lifecycle calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/Widgets.h"
#include "support/Headless.h"

namespace engine_test {

struct Journal {
    std::vector<std::string> lines;
    void add(const std::string& s) { lines.push_back(s); }
    void clear() { lines.clear(); }
};

class Recorder : public engine::Component {
  public:
    Recorder(Journal& j, std::string tag) : _j(j), _tag(std::move(tag)) {}
    int updates = 0;

  protected:
    void Awake() override { _j.add(_tag + ".Awake"); }
    void OnEnable() override { _j.add(_tag + ".OnEnable"); }
    void Start() override { _j.add(_tag + ".Start"); }
    void Update(float) override {
        if (updates++ == 0) _j.add(_tag + ".Update");
    }
    void OnDisable() override { _j.add(_tag + ".OnDisable"); }
    void OnDestroy() override { _j.add(_tag + ".OnDestroy"); }

  private:
    Journal& _j;
    std::string _tag;
};

// A stand-in for the media library's text hook: every glyph a filled block, so layout shows.
class BlockText : public engine::TextRenderer {
  public:
    int calls = 0;
    engine::SpritePtr renderText(const std::string& utf8, int px, bool, int) override {
        ++calls;
        const int w = int(utf8.size()) * px * 6 / 10, h = px;
        auto s = std::make_shared<engine::Sprite>();
        s->width = w;
        s->height = h;
        s->rgba.assign(std::size_t(w) * h * 4, 0);
        for (int y = h / 5; y < h * 4 / 5; ++y)
            for (int x = 0; x < w; ++x)
                if ((x % (px * 6 / 10)) < px / 2) {
                    std::uint8_t* p = &s->rgba[(std::size_t(y) * w + x) * 4];
                    p[0] = p[1] = p[2] = p[3] = 255;
                }
        return s;
    }
};

using test_support::headless;

class EngineTest : public ::testing::Test {
  protected:
    Journal j;  // declared before the app: components still write to it while the app shuts down
    engine::App app{headless()};
    void frame(float dt = 1.f / 60) { app.step(dt); }

    // A root canvas with an image of `size` at `pos`.
    engine::GameObject* canvas(const std::string& name = "Canvas", int sortOrder = 0) {
        auto* c = engine::GameObject::Create(name);
        c->addComponent<engine::Canvas>()->sortOrder = sortOrder;
        return c;
    }
    engine::Image* image(engine::GameObject* parent, const std::string& name, engine::Vec2 pos,
                         engine::Vec2 size) {
        auto* g = engine::GameObject::Create(name, parent);
        g->transform.localPosition = pos;
        g->transform.size = size;
        return g->addComponent<engine::Image>();
    }
};

}  // namespace engine_test
