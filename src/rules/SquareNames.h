#pragma once
// The shared square-name table: "a8" .. "h1" in square-index order, then one entry for no square.
#include <array>
#include <string>

#include "rules/types.h"

namespace rules {
extern const std::array<std::string, kSquareCount + 1> kSharedSquareNames;
}
