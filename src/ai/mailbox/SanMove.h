#pragma once
// Standard algebraic notation ("Nf3", "exd5", "O-O", "e8=Q+") read against the engine's legal moves.
#include <string_view>

#include "ai/mailbox/ChessEngine.h"

namespace mailbox {

// The legal move of the engine's current position that the text names, or Move::Empty when the text
// names none or more than one.
Move ParseSAN(ChessEngine& engine, std::string_view san);

}  // namespace mailbox
