// Replays the fuzz corpus (seeds and the inputs that once broke the reader) as an ordinary test.
#include <gtest/gtest.h>

#include <filesystem>

#include "fuzz/nrbf_fuzz_entry.h"
#include "platform/storage/AtomicFile.h"
#include "rules/ktBoard.h"
#include "session/saved/ChessProgressUtils.h"
#include "settings/StageUtils.h"

TEST(NrbfCorpus, EveryInputIsHandled) {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(NRBF_CORPUS_DIR)) {
        std::string bytes;
        ASSERT_TRUE(platform::readWholeFile(entry.path().string(), bytes));
        SCOPED_TRACE(entry.path().filename().string());
        fuzzNrbfOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++count;
    }
    EXPECT_GT(count, 0u);
}

// Seeds written by an earlier build, which gave our library the id of an object: players' saved
// files look like these and must still load.
TEST(NrbfCorpus, FilesOfTheEarlierBuildStillLoad) {
    std::string bytes;
    ASSERT_TRUE(platform::readWholeFile(std::string(NRBF_CORPUS_DIR) + "/snapshot-game", bytes));
    std::shared_ptr<ChessSnapshot> snapshot;
    EXPECT_EQ(ChessProgressUtils::Decode(bytes, snapshot), ChessProgressUtils::DecodeStatus::Ok);
    ASSERT_TRUE(platform::readWholeFile(std::string(NRBF_CORPUS_DIR) + "/stages-3", bytes));
    auto stages = StageUtils::Decode(bytes);
    ASSERT_TRUE(stages);
    EXPECT_EQ(stages->size(), 3u);
}

// The forged seeds are well-formed streams whose games do not hold together: none may load as a game.
TEST(NrbfCorpus, ForgedGamesAreRefused) {
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(NRBF_CORPUS_DIR)) {
        if (entry.path().filename().string().rfind("forged-", 0) != 0) continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::string bytes;
        ASSERT_TRUE(platform::readWholeFile(entry.path().string(), bytes));
        std::shared_ptr<ChessSnapshot> snapshot;
        auto status = ChessProgressUtils::Decode(bytes, snapshot);
        ktBoard board;
        EXPECT_FALSE(status == ChessProgressUtils::DecodeStatus::Ok &&
                     ChessProgressUtils::ReplaySnapshot(*snapshot, board));
        ++count;
    }
    EXPECT_GT(count, 0u);
}
