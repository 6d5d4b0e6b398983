// Leaf counts of the engine's generation filtered by Make against the published perft figures.
#include <gtest/gtest.h>

#include "ai/mailbox/ChessEngine.h"
#include "support/PerftSuites.h"

namespace mailbox {
namespace {

using PerftCase = test_support::PerftSuite;

// Depths below 4 run everywhere; the deeper figures carry the slow label.
class MailboxPerft : public ::testing::TestWithParam<PerftCase> {};

TEST_P(MailboxPerft, ShallowMatchesPublished) {
    const PerftCase& c = GetParam();
    ChessEngine engine(1u);
    ASSERT_TRUE(engine.Initialize(c.fen));
    for (std::size_t d = 1; d <= c.counts.size() && d <= 3; ++d)
        EXPECT_EQ(engine.Perft(static_cast<int>(d)), c.counts[d - 1]) << c.name << " depth " << d;
}

TEST_P(MailboxPerft, DeepMatchesPublished) {
    const PerftCase& c = GetParam();
    ChessEngine engine(1u);
    ASSERT_TRUE(engine.Initialize(c.fen));
    for (std::size_t d = 4; d <= c.counts.size(); ++d)
        EXPECT_EQ(engine.Perft(static_cast<int>(d)), c.counts[d - 1]) << c.name << " depth " << d;
}

INSTANTIATE_TEST_SUITE_P(Positions, MailboxPerft, ::testing::ValuesIn(test_support::kPerftSuites),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mailbox
