#include "rules/SquareNames.h"

namespace rules {

static std::array<std::string, 65> makeNames() {
    std::array<std::string, 65> names;
    for (int i = 0; i < 64; ++i) {
        names[i] = std::string{static_cast<char>('a' + i % 8), static_cast<char>('8' - i / 8)};
    }
    names[64] = "Out ouf bounds";
    return names;
}

const std::array<std::string, 65> kSharedSquareNames = makeNames();

}  // namespace rules
