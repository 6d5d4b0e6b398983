/*
 * Fills the name table once at program start; index 12 is file 4 in row 1, so "e7", since row 0 is
 * rank 8.
 */
#include "rules/SquareNames.h"

namespace rules {

static std::array<std::string, kSquareCount + 1> makeNames() {
    std::array<std::string, kSquareCount + 1> names;
    for (int i = 0; i < kSquareCount; ++i) {
        names[i] =
            std::string{static_cast<char>('a' + i % kBoardWidth), static_cast<char>('8' - i / kBoardWidth)};
    }
    names[kSquareCount] = "Out ouf bounds";
    return names;
}

const std::array<std::string, kSquareCount + 1> kSharedSquareNames = makeNames();

}  // namespace rules
