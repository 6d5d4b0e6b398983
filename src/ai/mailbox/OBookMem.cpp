/*
 * Finds opening moves by position key in a compact table. The index is a row of pairs, key step
 * and move count, so a running sum of the steps rebuilds the keys while a running sum of the
 * counts tells where a key's moves begin. Both lookups walk from the front and stop once the sum
 * reaches the key, so the steps must not be negative.
 */
#include "ai/mailbox/OBookMem.h"

#include <chrono>

namespace mailbox {

std::uint32_t OBookMem::ClockSeed() {
    return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

OBookMem::OBookMem() : OBookMem(ClockSeed()) {}

OBookMem::OBookMem(std::uint32_t seed)
    : OBookMem({OpeningBookIdx, OpeningBookIdxSize}, {OpeningBookMoves, OpeningBookMovesSize}, seed) {}

OBookMem::OBookMem(std::span<const std::int32_t> idx, std::span<const std::int16_t> moves, std::uint32_t seed)
    : ob_random(seed), ob_idx(idx), ob_moves(moves) {}

std::int16_t OBookMem::OBookGet(std::int32_t ob_hashkey) {
    std::int64_t sum = 0;
    std::size_t start = 0;
    std::int16_t result = 0;
    // With pairs (5,2) and (3,1), key 8 takes the single move at index 2. A key of zero or below
    // skips the loop and yields 0.
    for (std::size_t k = 0; sum < ob_hashkey && 2 * k + 1 < ob_idx.size(); ++k) {
        sum += ob_idx[2 * k];
        const auto count = static_cast<std::uint32_t>(ob_idx[2 * k + 1]);
        if (sum == ob_hashkey && count > 0 && start + count <= ob_moves.size()) {
            // Modulo rather than a distribution object: the same seed picks the same moves on every
            // standard library.
            result = ob_moves[start + ob_random() % count];
        }
        start += count;
    }
    return result;
}

std::span<const std::int16_t> OBookMem::MovesOf(std::int32_t key) const {
    std::int64_t sum = 0;
    std::size_t start = 0;
    for (std::size_t k = 0; sum < key && 2 * k + 1 < ob_idx.size(); ++k) {
        sum += ob_idx[2 * k];
        const auto count = static_cast<std::size_t>(ob_idx[2 * k + 1]);
        if (sum == key && start + count <= ob_moves.size()) return ob_moves.subspan(start, count);
        start += count;
    }
    return {};
}

}  // namespace mailbox
