/*
 * Builds the target lists of the piece kinds for an empty board, and start layouts by board size.
 * The Emulate methods walk from a square by index steps, with stepAllowed guarding the edges, and
 * most mix negative separators into the squares. ktMoveSet narrows such a list and pairs each
 * entry with a positional gain; ktMoveSetMap owns the sets and indexes them by kind and square.
 */
#include "rules/ktMoveGenerator.h"

#include <algorithm>
#include <cmath>

#include "rules/ktValueModifiers.h"
#include "rules/types.h"

// moves and positionalValues stay parallel, separators included, so one index serves both.
// Narrowing to int8_t keeps squares up to 127 and the negative separators intact.
ktMoveSet::ktMoveSet(const std::vector<std::int32_t>& movesp, std::uint8_t fromp, std::int8_t typesp)
    : from(fromp), type(typesp) {
    moves.reserve(movesp.size());
    positionalValues.reserve(movesp.size());
    for (std::int32_t m : movesp) {
        moves.push_back(static_cast<std::int8_t>(m));
        positionalValues.push_back(_findPositionalValueAt(m));
    }
}

// The gain of a move is the table entry of its target minus that of from: entries 20 and 5 give
// 15. Separators and kings give 0.
std::int8_t ktMoveSet::_findPositionalValueAt(std::int32_t at) const {
    if (static_cast<std::int8_t>(at) < 0) return 0;
    const ktValueModifiers::Table* table = nullptr;
    switch (type) {
        case rules::kPawn:
        case -rules::kPawn:
            table = &ktValueModifiers::Positions_Pawn;
            break;
        case rules::kRook:
            table = &ktValueModifiers::Positions_Rook;
            break;
        case rules::kKnight:
            table = &ktValueModifiers::Positions_Knight;
            break;
        case rules::kBishop:
            table = &ktValueModifiers::Positions_Bishop;
            break;
        case rules::kQueen:
            table = &ktValueModifiers::Positions_Queen;
            break;
        default:
            return 0;
    }
    auto read = [table](std::int32_t i) -> int {
        return i >= 0 && static_cast<std::size_t>(i) < table->size() ? (*table)[i] : 0;
    };
    return static_cast<std::int8_t>(read(at) - read(from));
}

void ktMoveSetMap::add(const std::string& key, std::int8_t kind, std::uint8_t square, ktMoveSet set) {
    // The index holds addresses into _sets. A rehash of an unordered_map does not move its
    // elements, and assigning to an existing key reuses the element, so earlier pointers stay
    // good.
    auto [it, inserted] = _sets.insert_or_assign(key, std::move(set));
    (void)inserted;
    // Negative kinds share slot 0, and kind must not exceed 6, the last slot. Squares skipped
    // while growing hold null.
    auto& slot = _byKind[kind < 0 ? 0 : kind];
    if (slot.size() <= square) slot.resize(square + 1, nullptr);
    slot[square] = &it->second;
}

// Squares are numbered row by row from the top left: with width 8, down is 8, right-up is -7 and
// left-up is -9.
ktMoveGenerator::ktMoveGenerator(int width, int height)
    : _LEFT(-1),
      _LEFT_DOWN(static_cast<std::int8_t>(width - 1)),
      _DOWN(static_cast<std::int8_t>(width)),
      _RIGHT_DOWN(static_cast<std::int8_t>(width + 1)),
      _RIGHT(1),
      _RIGHT_UP(static_cast<std::int8_t>(1 - width)),
      _UP(static_cast<std::int8_t>(-width)),
      _LEFT_UP(static_cast<std::int8_t>(-1 - width)),
      _maxCellIndex(static_cast<std::uint8_t>(width * height)) {
    _leftDir = {_LEFT_DOWN, _LEFT, _LEFT_UP};
    _rightDir = {_RIGHT_DOWN, _RIGHT, _RIGHT_UP};
    for (int r = 0; r < height; ++r) {
        _rightBorder.push_back(r * width + width - 1);
        _leftBorder.push_back(r * width);
    }
    for (int i = (height - 2) * width; i < (height - 1) * width; ++i) _whitePawnRow.push_back(i);
    for (int i = width; i < 2 * width; ++i) _blackPawnRow.push_back(i);
}

static bool contains(const std::vector<std::int32_t>& list, std::int32_t v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// The border tests are needed because a sideways step off the edge can give a valid index: on 8x8,
// 7 + 1 is 8, the start of the next row. Steps over the top or bottom fail the range test.
bool ktMoveGenerator::stepAllowed(std::int32_t s, std::int32_t d) const {
    if (contains(_leftBorder, s) && contains(_leftDir, d)) return false;
    if (contains(_rightBorder, s) && contains(_rightDir, d)) return false;
    return s + d >= 0 && s + d < _maxCellIndex;
}

std::vector<std::int32_t> ktMoveGenerator::FindRayMoves(const std::vector<std::int32_t>& directions,
                                                        std::int32_t indexPosition) const {
    std::vector<std::int32_t> out;
    for (std::int32_t d : directions) {
        std::int32_t s = indexPosition;
        while (stepAllowed(s, d)) {
            s += d;
            out.push_back(s);
        }
        // Even an empty ray gets its -1: a rook on square 0 of 8x8 yields -1, -1, 8, 16 and so on.
        out.push_back(-1);
    }
    return out;
}

std::vector<std::int32_t> ktMoveGenerator::EmulateQueenAt(std::int32_t pos) const {
    return FindRayMoves({_LEFT, _LEFT_DOWN, _DOWN, _RIGHT_DOWN, _RIGHT, _RIGHT_UP, _UP, _LEFT_UP}, pos);
}

std::vector<std::int32_t> ktMoveGenerator::EmulateRookAt(std::int32_t pos) const {
    return FindRayMoves({_UP, _LEFT, _DOWN, _RIGHT}, pos);
}

std::vector<std::int32_t> ktMoveGenerator::EmulateBishopAt(std::int32_t pos) const {
    return FindRayMoves({_LEFT_UP, _RIGHT_UP, _LEFT_DOWN, _RIGHT_DOWN}, pos);
}

// A jump is three single steps, each tested, so it cannot wrap round an edge. From square 0 of 8x8
// only 17 and 10 remain.
std::vector<std::int32_t> ktMoveGenerator::EmulateKnightAt(std::int32_t indexPosition) const {
    const std::int32_t paths[8][3] = {
        {_UP, _UP, _LEFT},     {_UP, _UP, _RIGHT},     {_LEFT, _LEFT, _UP},   {_LEFT, _LEFT, _DOWN},
        {_DOWN, _DOWN, _LEFT}, {_DOWN, _DOWN, _RIGHT}, {_RIGHT, _RIGHT, _UP}, {_RIGHT, _RIGHT, _DOWN},
    };
    std::vector<std::int32_t> out;
    for (const auto& path : paths) {
        std::int32_t s = indexPosition;
        bool complete = true;
        for (std::int32_t d : path) {
            if (!stepAllowed(s, d)) {
                complete = false;
                break;
            }
            s += d;
        }
        if (complete) out.push_back(s);
    }
    return out;
}

std::vector<std::int32_t> ktMoveGenerator::EmulateKingAt(std::int32_t indexPosition) const {
    std::vector<std::int32_t> out;
    for (std::int32_t d : {_LEFT, _LEFT_DOWN, _DOWN, _RIGHT_DOWN, _RIGHT, _RIGHT_UP, _UP, _LEFT_UP}) {
        if (stepAllowed(indexPosition, d)) out.push_back(indexPosition + d);
    }
    return out;
}

// On 8x8 a white pawn on 52 gives 44, 36, -1, -2, 43, 45; on 40 it gives 32, -2, 33. Away from the
// start row -2 alone ends the forward step.
std::vector<std::int32_t> ktMoveGenerator::EmulatePawnAt(std::int32_t indexPosition, bool white) const {
    std::vector<std::int32_t> out;
    const std::int32_t forward = white ? _UP : _DOWN;
    if (stepAllowed(indexPosition, forward)) out.push_back(indexPosition + forward);
    if (contains(white ? _whitePawnRow : _blackPawnRow, indexPosition)) {
        out.push_back(indexPosition + 2 * forward);
        out.push_back(-1);
    }
    out.push_back(-2);
    const std::int32_t a = white ? _LEFT_UP : _LEFT_DOWN;
    const std::int32_t b = white ? _RIGHT_UP : _RIGHT_DOWN;
    if (stepAllowed(indexPosition, a)) out.push_back(indexPosition + a);
    if (stepAllowed(indexPosition, b)) out.push_back(indexPosition + b);
    return out;
}

std::map<std::string, std::vector<std::int8_t>> ktCustomBoardSettings::PiecePlacements;

std::string ktCustomBoardSettings::GetKey(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// emplace keeps an existing entry, so the first layout stored for a size stays, even one that
// GetPiecePlacements generated.
void ktCustomBoardSettings::AddPiecePlacement(int width, int height,
                                              const std::vector<std::int8_t>& placements) {
    PiecePlacements.emplace(GetKey(width, height), placements);
}

// The first request for a size generates and stores its layout, so a lookup can write to the
// shared map. Adding other sizes leaves the returned reference valid.
const std::vector<std::int8_t>& ktCustomBoardSettings::GetPiecePlacements(int width, int height) {
    const std::string key = GetKey(width, height);
    auto it = PiecePlacements.find(key);
    if (it == PiecePlacements.end())
        it = PiecePlacements.emplace(key, _GeneratePlacements(width, height)).first;
    return it->second;
}

std::vector<std::int8_t> ktCustomBoardSettings::_GeneratePlacements(int boardWidth, int boardHeight) {
    // Centres the eight files: width 11 gives 1.5, rounded to 2 empty files on the left, leaving 1
    // on the right. Boards narrower than 8 take pad 0 and lose files on the right.
    int pad = static_cast<int>(std::nearbyint((boardWidth - 8) / 2.0));  // round half to even
    if (pad < 0) pad = 0;
    using namespace rules;
    const PieceCode back[8] = {kRook, kKnight, kBishop, kQueen, kKing, kBishop, kKnight, kRook};
    std::vector<std::int8_t> out;
    for (int r = 0; r < boardHeight; ++r) {
        for (int c = 0; c < boardWidth; ++c) {
            const int k = c - pad;
            PieceCode v = kEmpty;
            if (c >= pad && k < 8) {
                if (r == 0)
                    v = static_cast<std::int8_t>(-back[k]);
                else if (r == 1)
                    v = -kPawn;
                else if (r == boardHeight - 1)
                    v = back[k];
                else if (r == boardHeight - 2)
                    v = kPawn;
            }
            out.push_back(v);
        }
    }
    return out;
}
