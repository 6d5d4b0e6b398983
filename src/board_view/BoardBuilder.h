#pragma once
// Builds the board view's object tree under a parent: the frame and squares, the layers that turn with
// the board (marks, pieces, tap area) and the coordinate labels that stay upright beside it.
#include "board_view/Board.h"

namespace board_view {

// The board is 1080 x 1080 (squares of 135), centred on `position` in the parent; a layout scales its
// root to the room it has. Sprites come from the
// resource store ("ui/board", "hint/..."), so they must be registered before the call.
Board* buildBoard(engine::GameObject* parent, engine::Vec2 position = {0, 0});

}  // namespace board_view
