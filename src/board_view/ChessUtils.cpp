/*
 * Converts between square indexes, square names and board coordinates, with the name as the common
 * form. Going from an index to coordinates reads the two characters of its name; going back builds
 * a name from the coordinates and looks it up in the table. Squares that do not exist travel as -1
 * or {-1, -1}, so a bad value passes through the chain without an exception.
 */
#include "board_view/ChessUtils.h"

#include <cctype>
#include <cmath>

#include "rules/SquareNames.h"

const std::array<std::string, 65>& ChessUtils::SquareNames = rules::kSharedSquareNames;

const std::map<int, std::string> ChessUtils::resourcePathMap = {
    {1, "skin/white/wP"},  {2, "skin/white/wR"},  {3, "skin/white/wN"},  {4, "skin/white/wB"},
    {5, "skin/white/wQ"},  {6, "skin/white/wK"},  {-1, "skin/black/bP"}, {-2, "skin/black/bR"},
    {-3, "skin/black/bN"}, {-4, "skin/black/bB"}, {-5, "skin/black/bQ"}, {-6, "skin/black/bK"},
    {0, "hint"},
};

XY ChessUtils::SquareNameToXY(const std::string& name) {
    if (name.size() < 2) return {-1, -1};
    const int file = std::tolower(static_cast<unsigned char>(name[0]));
    const int rank = std::tolower(static_cast<unsigned char>(name[1]));
    return {static_cast<float>(file - 97), static_cast<float>(rank - 49)};
}

namespace {

// One character of a square name: the sum truncated to an integer (saturating, NaN as 0), taken as a
// 16-bit character and written as UTF-8. A narrowing to 8 bits would turn an off-board coordinate such as
// 256 back into a file letter.
void appendNameChar(std::string& out, float sum) {
    long long code = 0;
    if (sum >= 2147483647.f)
        code = 2147483647;
    else if (sum <= -2147483648.f)
        code = -2147483648LL;
    else if (!std::isnan(sum))
        code = static_cast<long long>(sum);
    const auto unit = static_cast<unsigned>(code) & 0xFFFFu;
    if (unit < 0x80) {
        out += static_cast<char>(unit);
    } else if (unit < 0x800) {
        out += static_cast<char>(0xC0 | (unit >> 6));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (unit >> 12));
        out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    }
}

}  // namespace

std::string ChessUtils::XYToSquareName(XY xy) {
    std::string name;
    appendNameChar(name, xy.x + 97);
    appendNameChar(name, xy.y + 49);
    return name;
}

// The search compares whole names, so a coordinate off the board cannot land on a neighbouring
// square: {-1, -1} becomes "`0", matches nothing and gives -1.
int ChessUtils::XYToSquareIndex(XY xy) {
    const std::string name = XYToSquareName(xy);
    for (int i = 0; i < static_cast<int>(SquareNames.size()); ++i) {
        if (SquareNames[i] == name) return i;
    }
    return -1;
}

XY ChessUtils::SquareIndexToXY(int index) {
    if (index < 0 || index > 63) return {-1, -1};
    return SquareNameToXY(SquareNames[index]);
}

// Each square's centre is half a square in from its lower left corner. In a 1080 x 1080 rectangle
// s is 135, so e4 {4, 3} lands at {67.5, -67.5}. The {-1, -1} of a bad index lands one square
// outside the corner, at {-607.5, -607.5}.
LocalPosition ChessUtils::XYToLocalPosition(XY xy, RectSize rectangle) {
    const float s = rectangle.width / 8;
    return {xy.x * s + s / 2 - rectangle.width / 2, xy.y * s + s / 2 - rectangle.height / 2, 0};
}
