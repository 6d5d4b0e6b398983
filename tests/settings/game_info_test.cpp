/*
 * Checks how game settings and best times pass between a settings object and the shared preference
 * store, and how constant tables are searched by value. A settings test starts on an empty store,
 * loads or changes an object, and compares its fields with the store's text entries or the file's
 * bytes. Reopening the store on the same path stands in for a restart, so later reads come from
 * disk.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/storage/AtomicFile.h"
#include "platform/storage/PreferenceStore.h"
#include "settings/DataConst.h"
#include "settings/GameInfo.h"
#include "settings/GameModeNames.h"
#include "settings/ZPlayerPrefs.h"
#include "support/TempDir.h"

namespace {

class GameInfoTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture, and with it a new _dir, for each test, so no stored value
    // carries over.
    void SetUp() override { platform::PreferenceStore::resetShared(_dir.file("prefs.json")); }
    // Moves the process-wide store off prefs.json while _dir still exists; members are destroyed
    // only after TearDown.
    void TearDown() override { platform::PreferenceStore::resetShared(_dir.file("unused.json")); }
    platform::PreferenceStore& store() { return platform::PreferenceStore::shared(); }
    std::string fileBytes() {
        std::string bytes;
        platform::readWholeFile(_dir.file("prefs.json"), bytes);
        return bytes;
    }

    TempDir _dir;
};

}  // namespace

TEST_F(GameInfoTest, FirstStartHasTheDefaults) {
    GameInfo info;
    info.LoadData();
    EXPECT_EQ(info.CurrentMode, GameModeType::EASY);
    EXPECT_EQ(info.CurrentPlayAsType, PlayAsType::WHITE);
    EXPECT_EQ(info.FirstMove, FirstMove::WHITE);
    EXPECT_EQ(info.PromotionRule, PromotionRule::QUEEN);
    EXPECT_EQ(info.SkinBoard + info.SkinBlack + info.SkinWhite + info.PlayerRateApp, 0);
    EXPECT_EQ(info.ShowLastMove, 1);
    EXPECT_EQ(info.ShowAvailableMoves, 1);
    for (GameModeType mode : kGameModeMenuOrder) {
        EXPECT_EQ(info.getBestTime(mode), 2147483647);
    }
    EXPECT_EQ(info.CurrentState, nullptr);
}

TEST_F(GameInfoTest, StoredTextParsesAsA32BitDecimal) {
    struct Case {
        const char* text;
        int expected;  // 1 is the default of kShowLastMove
    } cases[] = {
        {"0", 0},
        {" 1 ", 1},
        {"\t-7\n", -7},
        {"+12", 12},
        {"-2147483648", -2147483648},
        {"2147483647", 2147483647},
        {"2147483648", 1},
        {"-2147483649", 1},
        {"abc", 1},
        {"", 1},
        {"1 2", 1},
        {"1,000", 1},
        {"+", 1},
        {"--1", 1},
        {"0x10", 1},
        {"99999999999999999999", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The raw text goes in under the key that LoadData reads. Rejected text falls back to the
        // default 1: "2147483648" is one above the 32-bit maximum, and "0x10" gives 1 rather than
        // the 0 of its leading digit.
        store().setString("kShowLastMove", c.text);
        GameInfo info;
        info.LoadData();
        EXPECT_EQ(info.ShowLastMove, c.expected);
    }
}

TEST_F(GameInfoTest, SaveAndLoadRoundTripEveryStoredField) {
    // Writing by key pins the stored names, since a save followed by a load would pass even if
    // both used a changed name. The key ends in PvP, the field in Pvp.
    store().setString("kBestTimeExpert", "300");
    store().setString("kBestTimePvP", "95");
    GameInfo loaded;
    loaded.LoadData();
    EXPECT_EQ(loaded.BestTimePvp, 95);
    EXPECT_EQ(loaded.BestTimeExpert, 300);

    GameInfo info;
    info.CurrentPlayAsType = static_cast<PlayAsType>(7);  // numbers outside the members are kept
    info.FirstMove = FirstMove::Auto;
    info.PromotionRule = PromotionRule::ANY;
    info.SkinBoard = 2;
    info.SkinBlack = 3;
    info.SkinWhite = -4;
    info.ShowLastMove = 0;
    info.ShowAvailableMoves = 0;
    info.BestTimeEasy = 10;
    info.BestTimeMedium = 20;
    info.BestTimeHard = 30;
    info.BestTimeExpert = 40;
    info.BestTimePvp = 50;
    info.PlayerRateApp = 1;
    info.SaveData();

    platform::PreferenceStore::resetShared(_dir.file("prefs.json"));  // as after a restart
    EXPECT_EQ(store().getString("kPlayAs"), "7");
    GameInfo back;
    back.LoadData();
    EXPECT_EQ(back.CurrentPlayAsType, info.CurrentPlayAsType);
    EXPECT_EQ(back.FirstMove, info.FirstMove);
    EXPECT_EQ(back.PromotionRule, info.PromotionRule);
    EXPECT_EQ(back.SkinBoard, 2);
    EXPECT_EQ(back.SkinBlack, 3);
    EXPECT_EQ(back.SkinWhite, -4);
    EXPECT_EQ(back.ShowLastMove, 0);
    EXPECT_EQ(back.ShowAvailableMoves, 0);
    EXPECT_EQ(back.BestTimeEasy, 10);
    EXPECT_EQ(back.BestTimeMedium, 20);
    EXPECT_EQ(back.BestTimeHard, 30);
    EXPECT_EQ(back.BestTimeExpert, 40);
    EXPECT_EQ(back.BestTimePvp, 50);
    EXPECT_EQ(back.PlayerRateApp, 1);
}

TEST_F(GameInfoTest, BestTimeByMode) {
    GameInfo info;
    info.LoadData();
    // A number that names no mode yields 0, unlike the 2147483647 of a mode with no time yet.
    EXPECT_EQ(info.getBestTime(static_cast<GameModeType>(6)), 0);
    // The fraction is cut off, not rounded, so 59.9 becomes 59. The setter also saves by itself:
    // no SaveData call comes before the store is reopened.
    info.setBestTime(GameModeType::EXPERT, 59.9f);
    EXPECT_EQ(info.BestTimeExpert, 59);
    info.setBestTime(GameModeType::MASTER, 75.f);
    EXPECT_EQ(info.BestTimeMaster, 75);
    platform::PreferenceStore::resetShared(_dir.file("prefs.json"));
    GameInfo back;
    back.LoadData();
    EXPECT_EQ(back.BestTimeExpert, 59);
    EXPECT_EQ(back.BestTimeMaster, 75);  // under a key of its own
    EXPECT_EQ(back.ShowLastMove, 1);  // every key was saved with it
    EXPECT_TRUE(store().hasKey("kPromotionRule"));

    // Times beyond the 32-bit range saturate rather than wrap; not a number stores 0.
    struct Case {
        float time;
        int32_t stored;
    } cases[] = {
        {0.99f, 0}, {-0.5f, 0}, {3e9f, 2147483647}, {-3e9f, -2147483647 - 1}, {INFINITY, 2147483647},
        {NAN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        // The new time replaces the old one without comparison: the 3e9 row raises the stored 0 to
        // 2147483647. Keeping the better time is up to the caller.
        info.setBestTime(GameModeType::HARD, c.time);
        EXPECT_EQ(info.BestTimeHard, c.stored);
    }
}

TEST_F(GameInfoTest, RefusedWriteReachesTheCallerAndTheFileStaysWhole) {
    GameInfo info;
    info.LoadData();
    info.SaveData();
    // Taken after the first save, which stored "0" under the keys checked below, and before the
    // filler, which changes only the store in memory.
    std::string before = fileBytes();

    // Leave 3 bytes of room: the longer kPlayerRateApp text does not fit.
    store().setString("filler", std::string(platform::PreferenceStore::kMaxBytes - store().bytes() - 9, 'x'));
    // The 9 subtracted above is the six letters of "filler" plus the 3 spare bytes. "5" takes as
    // much room as the "0" it replaces, while "123456789" needs 8 bytes more and is refused.
    info.SkinBoard = 5;
    info.PlayerRateApp = 123456789;
    info.PromotionRule = PromotionRule::ANY;
    try {
        info.SaveData();
        FAIL() << "SaveData succeeded";
    } catch (const platform::PreferenceStoreError& e) {
        EXPECT_STREQ(e.what(), "Could not store preference value");
    }
    EXPECT_EQ(store().getString("kSkinBoard"), "5");      // keys before the refused one were written
    EXPECT_EQ(store().getString("kPlayerRateApp"), "0");  // the refused one and those after were not
    EXPECT_EQ(store().getString("kPromotionRule"), "0");
    EXPECT_EQ(fileBytes(), before);  // no flush happened
}

// The lookup is case-sensitive and gives 0 for a value it cannot find. "First" also has key 0, so
// the result alone does not tell a miss from a match.
TEST(DataConstTest, KeyByValue) {
    const auto& values = DataConst::Instance().playasValues;
    EXPECT_EQ(DataConst::KeyByValue(values, "Second"), 1);
    EXPECT_EQ(DataConst::KeyByValue(values, "First"), 0);
    EXPECT_EQ(DataConst::KeyByValue(values, "Third"), 0);
    EXPECT_EQ(DataConst::KeyByValue(values, "second"), 0);
    EXPECT_EQ(DataConst::KeyByValue({{5, "a"}, {6, "a"}}, "a"), 5);
    EXPECT_TRUE(DataConst::Instance().ruleValues.empty());
}
