/*
 * Copies move records through the virtual duplicate(), so a copy made through a base pointer keeps
 * its kind and its extra squares. Constructor arguments carry the fixed fields, copyStateTo the
 * rest.
 */
#include "rules/ktMoves.h"

#include "rules/ktMovePool.h"

// bestResponse is copied as a shared pointer: both records then refer to the same reply, which is
// not duplicated.
void ktSimpleMove::copyStateTo(ktSimpleMove& copy) const {
    copy.capturedType = capturedType;
    copy.val = val;
    copy.bestResponse = bestResponse;
    copy.queened = queened;
}

std::shared_ptr<ktSimpleMove> ktSimpleMove::duplicate() const {
    auto copy = rules::makeRecord<ktSimpleMove>(from, to, positionalVal);
    copyStateTo(*copy);
    copy->canBePromoted = canBePromoted;
    copy->promotionTo = promotionTo;
    return copy;
}

// The derived records leave the promotion choice behind: a castling or an en passant capture never promotes.
std::shared_ptr<ktSimpleMove> ktCastlingMove::duplicate() const {
    auto copy = rules::makeRecord<ktCastlingMove>(from, to, positionalVal, secondFrom, secondTo);
    copyStateTo(*copy);
    return copy;
}

std::shared_ptr<ktSimpleMove> ktEnPassantMove::duplicate() const {
    auto copy = rules::makeRecord<ktEnPassantMove>(from, to, positionalVal, attackingSquare);
    copyStateTo(*copy);
    return copy;
}
