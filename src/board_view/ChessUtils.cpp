#include "board_view/ChessUtils.h"

#include <cctype>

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

std::string ChessUtils::XYToSquareName(XY xy) {
    return std::string{static_cast<char>(static_cast<int>(xy.x + 97)),
                       static_cast<char>(static_cast<int>(xy.y + 49))};
}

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

LocalPosition ChessUtils::XYToLocalPosition(XY xy, RectSize rectangle) {
    const float s = rectangle.width / 8;
    return {xy.x * s + s / 2 - rectangle.width / 2, xy.y * s + s / 2 - rectangle.height / 2, 0};
}
