/*
 * Checks the per-level game statistics: counting a finished game, loading, resetting, and
 * surviving damaged entries. Each recorded game updates one level's counters in the shared
 * preference store, where every number is a separate text entry. Calls that change records return
 * an error text, and an empty one means success. The fixture gives each test its own store file.
 */
#include <gtest/gtest.h>

#include <utility>

#include "platform/storage/PreferenceStore.h"
#include "settings/GameRecords.h"
#include "settings/ZPlayerPrefs.h"
#include "support/TempDir.h"

namespace {

class GameRecordsTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::PreferenceStore::resetShared(_dir.file("prefs.json")); }
    void TearDown() override { platform::PreferenceStore::resetShared(_dir.file("unused.json")); }

    TempDir _dir;
};

// One finished game and the totals expected after it. The numbers in expected run games, wins,
// draws, losses, streak, bestStreak, bestTime.
struct Step {
    GameOutcome outcome;
    float seconds;
    bool bestTimeAllowed;
    LevelRecord expected;
};

}  // namespace

TEST_F(GameRecordsTest, CountsGamesStreaksAndTheBestTime) {
    constexpr int none = LevelRecord::kNoBestTime;
    // The steps build on each other, so their order matters. The loss in step three ends a streak
    // of 2 but leaves bestStreak at 2, the draw also sets the streak to 0, and only the last win
    // beats 300: 120.2 is stored as 120.
    const Step steps[] = {
        {GameOutcome::Win, 300.7f, true, {1, 1, 0, 0, 1, 1, 300}},
        {GameOutcome::Win, 200.0f, false, {2, 2, 0, 0, 2, 2, 300}},  // hints used: no best time
        {GameOutcome::Loss, 50.0f, true, {3, 2, 0, 1, 0, 2, 300}},   // a loss is never a best time
        {GameOutcome::Win, 400.0f, true, {4, 3, 0, 1, 1, 2, 300}},
        {GameOutcome::Draw, 10.0f, true, {5, 3, 1, 1, 0, 2, 300}},
        {GameOutcome::Win, 120.2f, true, {6, 4, 1, 1, 1, 2, 120}},
    };
    for (const auto& s : steps) {
        LevelRecord after;
        ASSERT_EQ(GameRecords::record(GameModeType::HARD, s.outcome, s.seconds, s.bestTimeAllowed, &after),
                  "");
        const LevelRecord stored = GameRecords::load(GameModeType::HARD);
        // The record handed back to the caller must match what a fresh load reads from the store.
        for (const LevelRecord& r : {after, stored}) {
            EXPECT_EQ(r.games, s.expected.games);
            EXPECT_EQ(r.wins, s.expected.wins);
            EXPECT_EQ(r.draws, s.expected.draws);
            EXPECT_EQ(r.losses, s.expected.losses);
            EXPECT_EQ(r.streak, s.expected.streak);
            EXPECT_EQ(r.bestStreak, s.expected.bestStreak);
            EXPECT_EQ(r.bestTime, s.expected.bestTime);
        }
    }
    // Other levels keep their own records, and the numbers survive a restart.
    EXPECT_EQ(GameRecords::load(GameModeType::EASY).games, 0);
    EXPECT_EQ(GameRecords::load(GameModeType::EASY).bestTime, none);
    platform::PreferenceStore::resetShared(_dir.file("prefs.json"));
    EXPECT_EQ(ZPlayerPrefs::GetString("kRecordHardGames"), "6");
    EXPECT_EQ(GameRecords::load(GameModeType::HARD).bestTime, 120);
}

TEST_F(GameRecordsTest, ResetClearsOneLevelOrAll) {
    for (GameModeType mode : {GameModeType::EASY, GameModeType::TWOPLAYER})
        ASSERT_EQ(GameRecords::record(mode, GameOutcome::Win, 60, true), "");
    ASSERT_EQ(GameRecords::reset(GameModeType::EASY), "");
    EXPECT_EQ(GameRecords::load(GameModeType::EASY).games, 0);
    EXPECT_FALSE(GameRecords::load(GameModeType::EASY).hasBestTime());
    EXPECT_EQ(GameRecords::load(GameModeType::TWOPLAYER).wins, 1);
    ASSERT_EQ(GameRecords::reset(), "");
    EXPECT_EQ(GameRecords::load(GameModeType::TWOPLAYER).wins, 0);
    // A reset removes the entries instead of writing zeros, so nothing is left in the store.
    EXPECT_EQ(platform::PreferenceStore::shared().size(), 0u);
}

TEST_F(GameRecordsTest, DamagedEntriesReadAsTheirDefaults) {
    ZPlayerPrefs::SetString("kRecordMediumGames", "12");
    ZPlayerPrefs::SetString("kRecordMediumWins", "abc");
    ZPlayerPrefs::SetString("kRecordMediumLosses", "-3");
    ZPlayerPrefs::SetString("kRecordMediumBestTime", "9999999999");
    platform::PreferenceStore::shared().setInt("kRecordMediumDraws", 4);  // not a text entry
    // Each field falls back on its own, so the valid 12 games survive next to the bad entries. A
    // negative count reads as 0 although it is a number, and 9999999999 exceeds 32 bits, which
    // leaves no best time.
    const LevelRecord r = GameRecords::load(GameModeType::MEDIUM);
    EXPECT_EQ(r.games, 12);
    EXPECT_EQ(r.wins, 0);
    EXPECT_EQ(r.losses, 0);
    EXPECT_EQ(r.draws, 0);
    EXPECT_FALSE(r.hasBestTime());
    // An unknown mode is reported through the returned text, not by an exception.
    EXPECT_NE(GameRecords::record(static_cast<GameModeType>(9), GameOutcome::Win, 1, true), "");
}

// Players' files hold these keys: a renamed mode must not lose its records.
TEST(GameRecordsKeys, EveryModeKeepsItsStoredKey) {
    // The expected keys are spelled out rather than built from the enum names, so a rename in the
    // code shows up here.
    const std::pair<GameModeType, const char*> keys[] = {
        {GameModeType::EASY, "kRecordEasyGames"},           {GameModeType::MEDIUM, "kRecordMediumGames"},
        {GameModeType::HARD, "kRecordHardGames"},           {GameModeType::EXPERT, "kRecordExpertGames"},
        {GameModeType::TWOPLAYER, "kRecordTwoPlayerGames"}, {GameModeType::MASTER, "kRecordMasterGames"},
    };
    for (const auto& [mode, key] : keys) EXPECT_EQ(GameRecords::key(mode, "Games"), key);
    EXPECT_EQ(GameRecords::key(static_cast<GameModeType>(99), "Games"), "");
}
