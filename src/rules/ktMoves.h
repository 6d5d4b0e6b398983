#pragma once
// Move records: small mutable records that the move search creates and the board plays and stores.
#include <cstdint>
#include <memory>

#include "rules/types.h"

enum class ktMoveKind : std::uint8_t { Simple, Castling, EnPassant };

class ktSimpleMove {
  public:
    ktSimpleMove(std::uint8_t fromp, std::uint8_t top, std::int8_t posVal)
        : from(fromp), to(top), positionalVal(posVal) {}
    virtual ~ktSimpleMove() = default;

    std::uint8_t from = 0;
    std::uint8_t to = 0;
    std::int8_t capturedType = 0;
    std::int8_t positionalVal = 0;
    std::int32_t val = 0;
    std::shared_ptr<ktSimpleMove> bestResponse;
    bool queened = false;
    bool canBePromoted = false;
    std::int8_t promotionTo = 0;

    virtual std::shared_ptr<ktSimpleMove> duplicate() const;
    virtual ktMoveKind kind() const { return ktMoveKind::Simple; }

  protected:
    ktSimpleMove(const ktSimpleMove&) = default;
    ktSimpleMove& operator=(const ktSimpleMove&) = default;
    // The state a record gathers once made and searched, which every kind copies: the captured piece,
    // the scores and the queening.
    void copyStateTo(ktSimpleMove& copy) const;
};

class ktCastlingMove : public ktSimpleMove {
  public:
    ktCastlingMove(std::uint8_t fromp, std::uint8_t top, std::int8_t posVal, std::uint8_t s_from,
                   std::uint8_t s_to)
        : ktSimpleMove(fromp, top, posVal), secondFrom(s_from), secondTo(s_to) {}

    std::uint8_t secondFrom = 0;  // the rook's start square
    std::uint8_t secondTo = 0;    // the rook's destination

    std::shared_ptr<ktSimpleMove> duplicate() const override;
    ktMoveKind kind() const override { return ktMoveKind::Castling; }
};

class ktEnPassantMove : public ktSimpleMove {
  public:
    ktEnPassantMove(std::uint8_t fromp, std::uint8_t tomp, std::int8_t posval, std::uint8_t attackSquare)
        : ktSimpleMove(fromp, tomp, posval), attackingSquare(attackSquare) {}

    std::uint8_t attackingSquare = 0;  // square of the pawn the capture removes

    std::shared_ptr<ktSimpleMove> duplicate() const override;
    ktMoveKind kind() const override { return ktMoveKind::EnPassant; }
};
