#pragma once
// Precomputed move tables: for every square and piece kind, the targets on an empty board, grouped into
// rays by separators (-1 ends a ray or a pawn's forward steps, -2 starts a pawn's capture targets).
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class ktMoveSet {
  public:
    ktMoveSet(const std::vector<std::int32_t>& movesp, std::uint8_t fromp, std::int8_t typesp);

    std::uint8_t from = 0;
    std::vector<std::int8_t> moves;
    std::int8_t type = 0;
    std::vector<std::int8_t> positionalValues;

  private:
    std::int8_t _findPositionalValueAt(std::int32_t at) const;
};

// The map of tables keyed by kind and square ("512", "-18", "660"), plus a flat index so that the move
// search never builds a key while it runs.
class ktMoveSetMap {
  public:
    void add(const std::string& key, std::int8_t kind, std::uint8_t square, ktMoveSet set);
    const ktMoveSet& at(const std::string& key) const { return _sets.at(key); }
    bool contains(const std::string& key) const { return _sets.count(key) != 0; }
    std::size_t size() const { return _sets.size(); }
    // Table of a kind (-1, 1..6) on a square; null when there is none.
    const ktMoveSet* find(int kind, int square) const {
        if (kind == 0 || kind < -1 || kind > 6) return nullptr;
        const int slot = kind < 0 ? 0 : kind;
        if (square < 0 || static_cast<std::size_t>(square) >= _byKind[slot].size()) return nullptr;
        return _byKind[slot][square];
    }

  private:
    std::unordered_map<std::string, ktMoveSet> _sets;
    std::vector<const ktMoveSet*> _byKind[7];  // slot 0 holds the black pawn tables
};

class ktMoveGenerator {
  public:
    ktMoveGenerator(int width, int height);

    std::int8_t _LEFT;
    std::int8_t _LEFT_DOWN;
    std::int8_t _DOWN;
    std::int8_t _RIGHT_DOWN;
    std::int8_t _RIGHT;
    std::int8_t _RIGHT_UP;
    std::int8_t _UP;
    std::int8_t _LEFT_UP;
    std::vector<std::int32_t> _leftDir;
    std::vector<std::int32_t> _rightDir;
    std::vector<std::int32_t> _rightBorder;
    std::vector<std::int32_t> _leftBorder;
    std::vector<std::int32_t> _whitePawnRow;
    std::vector<std::int32_t> _blackPawnRow;
    std::uint8_t _maxCellIndex;

    std::vector<std::int32_t> FindRayMoves(const std::vector<std::int32_t>& directions,
                                           std::int32_t indexPosition) const;
    std::vector<std::int32_t> EmulateQueenAt(std::int32_t pos) const;
    std::vector<std::int32_t> EmulateRookAt(std::int32_t pos) const;
    std::vector<std::int32_t> EmulateBishopAt(std::int32_t pos) const;
    std::vector<std::int32_t> EmulateKnightAt(std::int32_t indexPosition) const;
    std::vector<std::int32_t> EmulateKingAt(std::int32_t indexPosition) const;
    std::vector<std::int32_t> EmulatePawnAt(std::int32_t indexPosition, bool white) const;

    bool stepAllowed(std::int32_t square, std::int32_t direction) const;
};

// Start positions for other board sizes; the game only plays 8x8.
class ktCustomBoardSettings {
  public:
    static std::map<std::string, std::vector<std::int8_t>> PiecePlacements;
    static std::string GetKey(int width, int height);
    static void AddPiecePlacement(int width, int height, const std::vector<std::int8_t>& placements);
    static const std::vector<std::int8_t>& GetPiecePlacements(int width, int height);
    static std::vector<std::int8_t> _GeneratePlacements(int boardWidth, int boardHeight);
};
