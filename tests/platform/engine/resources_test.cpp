/*
 * Checks that loading a sprite folder gathers ready sprites and factory-made ones, nested folders
 * included; each sprite's width tells which one it is.
 */
#include "EngineFixture.h"

using namespace engine;
using namespace engine_test;

namespace {

TEST_F(EngineTest, LoadAllSpritesTakesTheFolderInPathOrderAndNothingBeside) {
    Resources& r = app.engine().resources();
    r.addSprite("skin/X/b", Sprite::solid(1, 1, Color::white()));
    r.addSpriteFactory("skin/X/a", [] { return Sprite::solid(2, 2, Color::white()); });
    r.addSprite("skin/Xtra/c", Sprite::solid(3, 3, Color::white()));  // a sibling folder, not a child
    r.addSprite("skin/X/deep/d", Sprite::solid(4, 4, Color::white()));
    // The paths sort as a, b, deep/d, giving widths 2, 1, 4 although b was added first.
    const auto sprites = r.loadAllSprites("skin/X");
    ASSERT_EQ(sprites.size(), 3u);
    EXPECT_EQ(sprites[0]->width, 2);  // the factory one, by its path "a"
    EXPECT_EQ(sprites[1]->width, 1);
    EXPECT_EQ(sprites[2]->width, 4);
    EXPECT_TRUE(r.loadAllSprites("skin/none").empty());
}

}  // namespace
