#include <gtest/gtest.h>

#include "rules/ktBoard.h"

TEST(Perft, StartPosition) {
    const std::uint64_t expected[] = {1, 20, 400, 8902, 197281};
    ktBoard b;
    for (int depth = 0; depth <= 4; ++depth) EXPECT_EQ(b.perft(depth), expected[depth]) << depth;
    EXPECT_EQ(b.squares, ktBoard::defaultStartPosition);
    EXPECT_TRUE(b.moves.empty());
}

TEST(PerftSlow, StartPositionDepth5) {
    ktBoard b;
    EXPECT_EQ(b.perft(5), 4865609u);
}
