/*
 * Pins the contents of a ktBoard's precomputed move tables, keyed by piece code and square, and
 * the results of rules::ktListSort. Squares run from 0 in the top-left corner to 63, eight to a
 * row. The table tests compare target lists together with their -1 and -2 markers, while the sort
 * tests attach an index to each key to follow elements through the sort.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "rules/ktBoard.h"
#include "rules/ktListSort.h"

TEST(MoveTables, GeometryOf8x8) {
    ktBoard b;
    EXPECT_EQ(b._whitePromotionBelow, 8);
    EXPECT_EQ(b._blackPromotionAbove, 56);
    EXPECT_EQ(b._pawnDoubleMoveDistance, 16);
    EXPECT_EQ(b._halfwaySquare, 32);
    // Seven kinds of entry times 64 squares: pawns have separate entries for white and black, the
    // other five pieces share one.
    EXPECT_EQ(b._allHypotheticalMoves->size(), 448u);
    EXPECT_TRUE(b._allHypotheticalMoves->contains("512"));
    EXPECT_TRUE(b._allHypotheticalMoves->contains("-18"));
    EXPECT_TRUE(b._allHypotheticalMoves->contains("660"));
}

TEST(MoveTables, Layouts) {
    ktBoard b;
    struct Case {
        const char* key;
        std::vector<int> moves;
    };
    // A key is the piece code followed by the square, so "152" is piece 1 on 52. In the lists -1
    // ends a ray and -2 starts a pawn's capture squares: 44 and 36 are its pushes, 43 and 45 its
    // captures.
    const Case cases[] = {
        {"256", {48, 40, 32, 24, 16, 8, 0, -1, -1, -1, 57, 58, 59, 60, 61, 62, 63, -1}},
        {"362", {45, 47, 52}},
        {"60", {8, 9, 1}},
        {"152", {44, 36, -1, -2, 43, 45}},
        {"144", {36, -2, 35, 37}},
        {"148", {40, 32, -1, -2, 41}},
        {"-18", {16, 24, -1, -2, 17}},
        {"14", {-2}},  // a pawn on the top row has no forward target
        {"40", {-1, -1, -1, 9, 18, 27, 36, 45, 54, 63, -1}},
    };
    for (const auto& c : cases) {
        const auto& set = b._allHypotheticalMoves->at(c.key);
        std::vector<int> got(set.moves.begin(), set.moves.end());
        std::vector<int> want = c.moves;
        EXPECT_EQ(got, want) << c.key;
        EXPECT_EQ(set.positionalValues.size(), set.moves.size()) << c.key;
    }
}

TEST(MoveTables, PositionalValues) {
    ktBoard b;
    const auto& knight = b._allHypotheticalMoves->at("357");
    ASSERT_NE(std::find(knight.moves.begin(), knight.moves.end(), 42), knight.moves.end());
    for (std::size_t i = 0; i < knight.moves.size(); ++i) {
        if (knight.moves[i] == 42) {
            EXPECT_EQ(knight.positionalValues[i], 30);
        }
    }
    for (int sq = 0; sq < 64; ++sq) {
        for (auto v : b._findMoveSetFor(6, static_cast<std::uint8_t>(sq)).positionalValues) EXPECT_EQ(v, 0);
    }
    const auto& pawn = b._allHypotheticalMoves->at("152");
    // Without a marker in the list the loop below would check nothing and still pass.
    ASSERT_TRUE(std::any_of(pawn.moves.begin(), pawn.moves.end(), [](int m) { return m < 0; }));
    for (std::size_t i = 0; i < pawn.moves.size(); ++i) {
        if (pawn.moves[i] < 0) {
            EXPECT_EQ(pawn.positionalValues[i], 0);
        }
    }
    // Comparing addresses shows that -4 resolves to the very entry of 4, while -1 keeps its sign
    // in the key.
    EXPECT_EQ(&b._findMoveSetFor(-4, 10), &b._allHypotheticalMoves->at("410"));
    EXPECT_EQ(&b._findMoveSetFor(-1, 10), &b._allHypotheticalMoves->at("-110"));
}

TEST(MoveTables, RangesAndCustomPlacements) {
    // Both ends are left out and the walk goes towards the second argument, so neighbours such as
    // 3 and 4 give nothing.
    EXPECT_EQ(ktBoard::_range(60, 56), (std::vector<std::uint8_t>{59, 58, 57}));
    EXPECT_EQ(ktBoard::_range(60, 63), (std::vector<std::uint8_t>{61, 62}));
    EXPECT_TRUE(ktBoard::_range(3, 4).empty());
    EXPECT_EQ(ktCustomBoardSettings::GetKey(10, 8), "10x8");
    // An index is row * 10 + column, so 79 - 8 = 71 is row 7, column 1. The eight pieces start one
    // column in, which leaves the outer squares of the top row empty.
    const auto p = ktCustomBoardSettings::_GeneratePlacements(10, 8);
    ASSERT_EQ(p.size(), 80u);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], -2);
    EXPECT_EQ(p[8], -2);
    EXPECT_EQ(p[9], 0);
    EXPECT_EQ(p[79 - 8], 2);
    EXPECT_EQ(p[60 + 5], 1);
}

// Whatever path a partition takes (insertion, quicksort, heap sort), the result must come out ordered and
// be a permutation of the input.
TEST(ListSort, OrdersEveryLengthAndKeepsTheElements) {
    std::mt19937 rng(7);
    for (int n = 0; n < 300; ++n) {
        std::vector<std::pair<int, int>> v;
        // Seven possible keys force many ties, and the unique index tells equal keys apart, so a
        // lost or doubled element shows.
        for (int i = 0; i < n; ++i) v.push_back({static_cast<int>(rng() % 7), i});
        auto sorted = v;
        rules::ktListSort(sorted, [](const auto& a, const auto& b) { return a.first < b.first; });
        for (int i = 1; i < n; ++i) ASSERT_LE(sorted[i - 1].first, sorted[i].first) << n;
        std::sort(v.begin(), v.end());
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(v, sorted);
    }
}

// Equal elements: the small-partition paths (swap, three-sort, insertion) leave equal keys in place.
TEST(ListSort, SmallPartitionsLeaveEqualKeysInPlace) {
    std::vector<std::pair<int, int>> v = {{1, 0}, {0, 1}, {1, 2}, {0, 3}, {1, 4}};
    rules::ktListSort(v, [](const auto& a, const auto& b) { return a.first < b.first; });
    EXPECT_EQ(v, (std::vector<std::pair<int, int>>{{0, 1}, {0, 3}, {1, 0}, {1, 2}, {1, 4}}));
}
