#pragma once
// The mailbox engine's move values: small records copied by value through the move list and the
// undo stack.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mailbox {

// Flags of Move::bits.
inline constexpr std::uint8_t MOVE_CAPTURE = 1;
inline constexpr std::uint8_t MOVE_CASTLE = 2;
inline constexpr std::uint8_t MOVE_EN_PASSANT = 4;
inline constexpr std::uint8_t MOVE_PAWN_TWO = 8;
inline constexpr std::uint8_t MOVE_PAWN = 16;
inline constexpr std::uint8_t MOVE_PROMOTE = 32;

struct Move {
    std::uint8_t from = 0;
    std::uint8_t to = 0;
    std::uint8_t promote = 0;  // 0 none, else KNIGHT..QUEEN (1..4)
    std::uint8_t bits = 0;

    static const Move Empty;

    // The flags are not part of a move's identity: a book or caller move without flags names the same move.
    constexpr bool operator==(const Move& o) const {
        return from == o.from && to == o.to && promote == o.promote;
    }

    // "e2e4", "e7e8q"; no text for Move::Empty.
    std::optional<std::string> ToString() const;
    // Reads the squares of a four-character text; no validation, promotion and flags are left 0.
    static Move ParseRegularCAN(std::optional<std::string_view> can);
};

inline constexpr Move Move::Empty{};

struct ValuedMove {
    Move move;
    std::int32_t score = 0;
};

struct HistoryMove {
    Move move;
    std::int32_t capture = 0;
    std::int32_t castle = 0;
    std::int32_t ep = 0;
    std::int32_t fifty = 0;
};

}  // namespace mailbox
