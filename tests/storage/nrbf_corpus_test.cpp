// Replays the fuzz corpus (seeds and the inputs that once broke the reader) as an ordinary test.
#include <gtest/gtest.h>

#include <filesystem>

#include "../fuzz/nrbf_fuzz_entry.h"
#include "platform/storage/AtomicFile.h"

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
