/*
 * Finds a mode's row by linear search of kGameModeNames, so table order does not affect a
 * successful lookup. The reverse search turns a typed word into a mode, and gameModeOptions joins
 * the option words in kGameModeMenuOrder. An unknown mode gives null from findGameModeName, while
 * gameModeName builds on it and falls back to the first row.
 */
#include "settings/GameModeNames.h"

#include <cctype>

namespace {

bool sameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative values, hence the unsigned char casts.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

const GameModeName* findGameModeName(GameModeType mode) {
    for (const GameModeName& row : kGameModeNames)
        if (row.mode == mode) return &row;
    return nullptr;
}

const GameModeName& gameModeName(GameModeType mode) {
    const GameModeName* row = findGameModeName(mode);
    return row ? *row : kGameModeNames[0];
}

std::optional<GameModeType> gameModeFromOption(std::string_view word) {
    // Empty aliases are skipped; otherwise an empty word would match the first row and read as
    // EASY.
    for (const GameModeName& row : kGameModeNames)
        if (sameWord(word, row.option) || (!row.alias.empty() && sameWord(word, row.alias))) return row.mode;
    return std::nullopt;
}

int gameModeMenuIndex(GameModeType mode) {
    for (std::size_t i = 0; i < kGameModeMenuOrder.size(); ++i)
        if (kGameModeMenuOrder[i] == mode) return static_cast<int>(i);
    return 0;
}

std::string gameModeOptions(std::string_view separator, std::string_view lastSeparator) {
    std::string out;
    for (std::size_t i = 0; i < kGameModeMenuOrder.size(); ++i) {
        // With six modes, i = 1 to 4 take separator and i = 5 takes lastSeparator.
        if (i > 0) out += i + 1 == kGameModeMenuOrder.size() ? lastSeparator : separator;
        out += gameModeName(kGameModeMenuOrder[i]).option;
    }
    return out;
}
