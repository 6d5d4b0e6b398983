#pragma once
// Conversions between the three ways the board presentation names a square: the rules' square index, the
// square name ("e4") and board coordinates (file, rank - 1), plus the position of a square inside a UI
// rectangle. Pure logic: the rectangle is given by its size.
#include <array>
#include <map>
#include <memory>
#include <string>

namespace engine {
struct Sprite;
}

struct XY {
    float x = 0;  // file: 0 for a .. 7 for h
    float y = 0;  // rank - 1: 0 for rank 1 .. 7 for rank 8
};

struct LocalPosition {
    float x = 0;
    float y = 0;
    float z = 0;
};

struct RectSize {
    float width = 0;
    float height = 0;
};

class ChessUtils {
  public:
    // "a8" .. "h1" in square-index order, then "Out ouf bounds".
    static const std::array<std::string, 65>& SquareNames;

    static XY SquareNameToXY(const std::string& name);
    static std::string XYToSquareName(XY xy);
    // -1 when the coordinates are off the board.
    static int XYToSquareIndex(XY xy);
    static XY SquareIndexToXY(int index);
    // Local coordinates (origin at the centre, y upward); the square size comes from the width alone.
    static LocalPosition XYToLocalPosition(XY xy, RectSize rectangle);

    // Piece code -> sprite resource path: the twelve pieces and 0 -> "hint".
    static const std::map<int, std::string> resourcePathMap;
    // The sprite loaded from resourcePathMap[value]; null for a code outside the table. Defined in the
    // board_view library (it needs the engine's resource store), so only that library's users call it.
    static std::shared_ptr<const engine::Sprite> getPieceResouce(int value);
};
