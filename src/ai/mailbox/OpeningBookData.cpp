// Placeholder until the builder runs.
#include "ai/mailbox/OBookMem.h"

namespace mailbox {
const std::int32_t OpeningBookIdx[] = {0};
const std::size_t OpeningBookIdxSize = 0;
const std::int16_t OpeningBookMoves[] = {0};
const std::size_t OpeningBookMovesSize = 0;
}  // namespace mailbox
