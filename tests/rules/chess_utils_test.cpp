/*
 * Checks the conversions between square index, square name, board coordinates and local position.
 * The index counts from a8 row by row downwards, while y counts from the bottom, so the rows must
 * be flipped: e4 is x 4, y 3 and index 8 * (7 - 3) + 4 = 36.
 */
#include <gtest/gtest.h>

#include "board_view/ChessUtils.h"

TEST(ChessUtils, Conversions) {
    EXPECT_EQ(ChessUtils::SquareNames.size(), 65u);
    EXPECT_EQ(ChessUtils::SquareNames[0], "a8");
    EXPECT_EQ(ChessUtils::SquareNames[63], "h1");
    EXPECT_EQ(ChessUtils::SquareNames[64], "Out ouf bounds");
    struct Case {
        int index;
        float x, y;
        const char* name;
    };
    const Case cases[] = {
        {0, 0, 7, "a8"}, {63, 7, 0, "h1"}, {36, 4, 3, "e4"}, {60, 4, 0, "e1"}, {7, 7, 7, "h8"}};
    for (const auto& c : cases) {
        const XY xy = ChessUtils::SquareIndexToXY(c.index);
        EXPECT_EQ(xy.x, c.x) << c.name;
        EXPECT_EQ(xy.y, c.y) << c.name;
        EXPECT_EQ(ChessUtils::XYToSquareName({c.x, c.y}), c.name);
        EXPECT_EQ(ChessUtils::XYToSquareIndex({c.x, c.y}), c.index);
    }
    for (int i = 0; i < 64; ++i) {
        const XY xy = ChessUtils::SquareIndexToXY(i);
        EXPECT_EQ(i, 8 * (7 - static_cast<int>(xy.y)) + static_cast<int>(xy.x));
    }
    const XY upper = ChessUtils::SquareNameToXY("E4");
    EXPECT_EQ(upper.x, 4);
    EXPECT_EQ(upper.y, 3);
    // Off the board the answer is -1. By the plain formula {-1, 0} would come to 55, which is the
    // real square h2.
    EXPECT_EQ(ChessUtils::XYToSquareIndex({8, 0}), -1);
    EXPECT_EQ(ChessUtils::XYToSquareIndex({0, 8}), -1);
    EXPECT_EQ(ChessUtils::XYToSquareIndex({-1, 0}), -1);
}

TEST(ChessUtils, LocalPositions) {
    const RectSize rect{800, 800};
    const auto a1 = ChessUtils::XYToLocalPosition({0, 0}, rect);
    const auto h8 = ChessUtils::XYToLocalPosition({7, 7}, rect);
    // The origin is the board's centre: 800 / 8 gives squares of 100, and -400 + 50 is the middle
    // of a1.
    EXPECT_EQ(a1.x, -350);
    EXPECT_EQ(a1.y, -350);
    EXPECT_EQ(a1.z, 0);
    EXPECT_EQ(h8.x, 350);
    EXPECT_EQ(h8.y, 350);
    // The square size comes from the width alone.
    const auto tall = ChessUtils::XYToLocalPosition({0, 0}, {800, 1000});
    EXPECT_EQ(tall.y, -450);
}
