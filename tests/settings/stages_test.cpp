/*
 * Checks the stage ladders: one file of 300 stages for each level played against the computer,
 * created on first use and read back later. The manager holds the ladders in memory and saves a
 * level when a result is recorded, while the utility functions encode, decode, load and save
 * single files. Tests drop the manager instance to imitate a new run, so the next access reads the
 * files again. The data path has to be set before that first access.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/base/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Nrbf.h"
#include "settings/StageManager.h"
#include "settings/StageUtils.h"
#include "support/TempDir.h"

namespace {

// The five ladder files; TWOPLAYER has none.
const char* const kFiles[] = {StageManager::FILE_NAME_EASY, StageManager::FILE_NAME_MEDIUM,
                              StageManager::FILE_NAME_HARD, StageManager::FILE_NAME_EXPERT,
                              StageManager::FILE_NAME_MASTER};

class StagesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StageManager::SetDataPath(_dir.path());
        StageManager::ResetInstance();
    }
    void TearDown() override {
        StageManager::ResetInstance();
        StageManager::SetDataPath("");
    }
    std::string path(const char* name) { return _dir.path() + "//" + name; }
    // A save puts a new file in place of the old one, so a changed inode number reveals a rewrite
    // without comparing contents.
    ino_t inode(const char* name) {
        struct stat st {};
        ::stat(path(name).c_str(), &st);
        return st.st_ino;
    }

    TempDir _dir;
};

}  // namespace

TEST_F(StagesTest, FirstInstanceCreatesTheFourLadders) {
    StageManager& manager = StageManager::Instance();
    for (const char* name : kFiles) {
        SCOPED_TRACE(name);
        auto map = StageUtils::LoadData(path(name));
        ASSERT_TRUE(map);
        ASSERT_EQ(map->size(), 300u);
        for (const auto& [id, info] : *map) {
            EXPECT_EQ(info->Id, id);
            EXPECT_EQ(info->IsUnlock, id == 0 ? 1 : 0);
            EXPECT_EQ(info->timePlay, 2147483647);
            EXPECT_EQ(info->Star + info->IsDone, 0);
        }
    }
    EXPECT_EQ(manager.getCurrentStage(GameModeType::EASY), 0);
    // A mode without a ladder also answers 0, so 0 does not prove that a stage exists.
    EXPECT_EQ(manager.getCurrentStage(GameModeType::TWOPLAYER), 0);
}

TEST_F(StagesTest, UpdateUnlocksTheNextStageAndRewritesOnlyItsLevel) {
    StageManager& manager = StageManager::Instance();
    ino_t easy = inode(StageManager::FILE_NAME_EASY), medium = inode(StageManager::FILE_NAME_MEDIUM);

    auto result = std::make_shared<StageInfo>(4);
    result->Star = 3;
    result->IsDone = 1;
    result->timePlay = 77;
    manager.UpdateStageResult(GameModeType::MEDIUM, 4, result);
    // This compares pointers: the ladder keeps the very object passed in, so later changes to it
    // through result would show in the ladder too.
    EXPECT_EQ(manager.mStageMedium.at(4), result);
    EXPECT_EQ(manager.mStageMedium.at(5)->IsUnlock, 1);
    EXPECT_EQ(manager.mStageEasy.at(5)->IsUnlock, 0);
    EXPECT_EQ(inode(StageManager::FILE_NAME_EASY), easy);
    EXPECT_NE(inode(StageManager::FILE_NAME_MEDIUM), medium);

    auto saved = StageUtils::LoadData(path(StageManager::FILE_NAME_MEDIUM));
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved->at(4), *result);
    EXPECT_EQ(saved->at(5)->IsUnlock, 1);

    StageManager::ResetInstance();  // a later run reads the change back
    EXPECT_EQ(StageManager::Instance().mStageMedium.at(4)->Star, 3);

    // The last stage has no successor; an id not in the ladder changes nothing.
    StageManager::Instance().UpdateStageResult(GameModeType::EASY, 299, std::make_shared<StageInfo>(299));
    EXPECT_EQ(StageManager::Instance().mStageEasy.size(), 300u);
    // Ids end at 299, so 300 is one past the last, and an unchanged inode shows that the refused
    // update wrote nothing.
    ino_t before = inode(StageManager::FILE_NAME_HARD);
    StageManager::Instance().UpdateStageResult(GameModeType::HARD, 300, std::make_shared<StageInfo>(1));
    EXPECT_EQ(inode(StageManager::FILE_NAME_HARD), before);
}

TEST_F(StagesTest, CurrentStageAndPages) {
    StageManager& manager = StageManager::Instance();
    // The three results fit one rule: the stage just before the first locked one. With 0 to 6
    // open, the first locked is 7, giving 6; with stage 0 locked it gives -1; with no stage locked
    // the answer is 0, not 299.
    for (int id = 0; id <= 6; ++id) manager.mStageEasy.at(id)->IsUnlock = 1;
    EXPECT_EQ(manager.getCurrentStage(GameModeType::EASY), 6);
    manager.mStageHard.at(0)->IsUnlock = 0;
    EXPECT_EQ(manager.getCurrentStage(GameModeType::HARD), -1);
    for (auto& [id, info] : manager.mStageExpert) info->IsUnlock = 1;
    EXPECT_EQ(manager.getCurrentStage(GameModeType::EXPERT), 0);

    struct Case {
        GameModeType mode;
        int page;
        size_t count;
        int first;
    } cases[] = {
        {GameModeType::EASY, 0, 12, 0}, {GameModeType::EASY, 24, 12, 288},  {GameModeType::EASY, 25, 0, 0},
        {GameModeType::EASY, -1, 0, 0}, {GameModeType::TWOPLAYER, 0, 0, 0},
    };
    // A page holds 12 stages, so 300 stages fill pages 0 to 24, and page 24 starts at 24 * 12 =
    // 288. Pages outside that range are empty.
    for (const Case& c : cases) {
        auto list = manager.getListWithPage(c.mode, c.page);
        ASSERT_EQ(list.size(), c.count) << c.page;
        for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]->Id, c.first + static_cast<int>(i));
    }
    EXPECT_EQ(manager.getNextStageInfo(GameModeType::EASY, 5)->Id, 6);
    EXPECT_EQ(manager.getNextStageInfo(GameModeType::EASY, 299), nullptr);
    EXPECT_EQ(manager.getNextStageInfo(GameModeType::TWOPLAYER, 1), nullptr);
}

TEST_F(StagesTest, DamagedOrForeignFileGivesAnEmptyLadderAndIsKept) {
    StageMap one{{0, std::make_shared<StageInfo>(0)}};
    std::string good = StageUtils::Encode(one);
    std::string foreign = good;
    // The replacement has the same nine letters' length because NRBF strings carry a length
    // prefix; the data stays well formed and only the class name differs.
    foreign.replace(foreign.find("StageInfo"), 9, "StageInfX");
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"another class", foreign},
        {"not NRBF", "hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StageManager::ResetInstance();
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before Instance() reads them.
        std::ofstream(path(StageManager::FILE_NAME_EASY), std::ios::binary) << c.bytes;
        platform::LogCapture log;
        StageManager& manager = StageManager::Instance();
        EXPECT_TRUE(manager.mStageEasy.empty());
        EXPECT_EQ(manager.mStageMedium.size(), 300u);
        EXPECT_TRUE(log.contains("problem with reading it"));
        std::string still;
        platform::readWholeFile(path(StageManager::FILE_NAME_EASY), still);
        // A missing file is filled with a new ladder, but an unreadable one must keep its bytes,
        // or the player's progress would be overwritten.
        EXPECT_EQ(still, c.bytes);
    }
}

TEST_F(StagesTest, FailedSaveReturnsFalse) {
    StageMap map{{0, std::make_shared<StageInfo>(0)}};
    platform::LogCapture log;
    EXPECT_FALSE(StageUtils::Save(_dir.path() + "/missing/x.dat", map));
    EXPECT_TRUE(StageUtils::Save(path("x.dat"), map));
    EXPECT_EQ(StageUtils::LoadData(path("y.dat")), std::nullopt);
    std::filesystem::create_directories(path("folder.dat"));  // a folder is no file
    EXPECT_EQ(StageUtils::LoadData(path("folder.dat")), std::nullopt);
    // A missing file and a folder both load as nullopt without the message that a damaged file
    // causes.
    EXPECT_FALSE(log.contains("problem with reading it"));
    EXPECT_EQ(StageUtils::LoadData(path("x.dat"))->size(), 1u);
}

TEST(StageFile, EmptyLadderRoundTrips) {
    auto back = StageUtils::Decode(StageUtils::Encode(StageMap()));
    // An empty ladder is a valid result, distinct from the nullopt that stands for a failed load.
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->empty());
}
