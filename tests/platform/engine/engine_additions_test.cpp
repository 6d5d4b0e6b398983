// The engine pieces the shell added: a graphic's own opacity and one-shot sounds on a player.
#include "support/ShellFixture.h"

using namespace engine;
using namespace shell_test;

namespace {

using EngineAdditionsTest = ShellTest;

// The two factors multiply: a colour alpha of 0.5 times a canvasAlpha of 0.5 gives the parent
// 0.25. The child keeps its default of 1, because neither factor is inherited from the parent
// graphic.
TEST_F(EngineAdditionsTest, CanvasAlphaDimsOnlyItsOwnGraphic) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->addComponent<Canvas>();
    GameObject* parent = GameObject::Create("P", canvas);
    auto* p = parent->addComponent<Image>();
    p->color.a = 0.5f;
    auto* c = GameObject::Create("C", parent)->addComponent<Image>();
    p->canvasAlpha = 0.5f;
    EXPECT_FLOAT_EQ(p->effectiveAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(c->effectiveAlpha(), 1.f);
    // The draw list holds the parent before its child, so index 0 is the dimmed image; the canvas
    // object adds no entry.
    const auto items = eng().collectDrawList();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FLOAT_EQ(items[0].alpha, 0.25f);
    EXPECT_FLOAT_EQ(items[1].alpha, 1.f);
}

TEST_F(EngineAdditionsTest, AOneShotLeavesThePlayersClipAndCountsAsPlayingUntilStopped) {
    addClip("Musics/music");
    addClip("Sounds/click");
    auto* player = GameObject::Create("Player")->addComponent<AudioSource>();
    player->clip = eng().resources().loadClip("Musics/music");
    player->loop = true;
    // The player's loop flag is on, yet the one-shot must reach the audio backend unlooped and at
    // its own volume. The assigned clip was never started, so a single play is recorded.
    player->playOneShot(eng().resources().loadClip("Sounds/click"), 0.3f);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->clip->name, "music");
    ASSERT_EQ(audio->plays.size(), 1u);
    EXPECT_FALSE(audio->plays[0].loop);
    EXPECT_FLOAT_EQ(audio->plays[0].volume, 0.3f);
    player->stop();
    EXPECT_FALSE(player->isPlaying());
    player->playOneShot(nullptr, 1);  // nothing to play
    EXPECT_EQ(audio->plays.size(), 1u);
}

}  // namespace
