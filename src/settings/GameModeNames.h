#pragma once
// The words for the six game modes, in one table in GameModeType order: what the command line takes,
// what the menu and the picker show, and the game screen's heading. Everything that names a mode reads it
// from here.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "settings/GameEnums.h"

struct GameModeName {
    GameModeType mode;
    std::string_view option;  // `--mode easy`; compared without regard to case
    std::string_view alias;   // a second spelling the command line takes, or empty
    std::string_view label;   // the menu's button and the picker: "Easy", "Two Players"
    std::string_view title;   // the game screen's heading and the stage ladders: "EASY", "TWO PLAYERS"
    std::string_view record;  // the word of the stored records' keys, "kRecordTwoPlayerWins": never change it
};

inline constexpr std::array<GameModeName, 6> kGameModeNames = {{
    {GameModeType::EASY, "easy", "", "Easy", "EASY", "Easy"},
    {GameModeType::MEDIUM, "medium", "", "Medium", "MEDIUM", "Medium"},
    {GameModeType::HARD, "hard", "", "Hard", "HARD", "Hard"},
    {GameModeType::EXPERT, "expert", "", "Expert", "EXPERT", "Expert"},
    {GameModeType::TWOPLAYER, "two", "twoplayer", "Two Players", "TWO PLAYERS", "TwoPlayer"},
    {GameModeType::MASTER, "master", "", "Master", "MASTER", "Master"},
}};

// The order people see the modes in (the menu, the picker, the records, the option list): the levels
// from the easiest up, then two players.
inline constexpr std::array<GameModeType, 6> kGameModeMenuOrder = {
    GameModeType::EASY,   GameModeType::MEDIUM, GameModeType::HARD,
    GameModeType::EXPERT, GameModeType::MASTER, GameModeType::TWOPLAYER};

// The place of a mode in kGameModeMenuOrder; 0 for a value outside the enumeration.
int gameModeMenuIndex(GameModeType mode);

// The row of a mode; null for a value outside the enumeration.
const GameModeName* findGameModeName(GameModeType mode);
// The row of a mode; the first row for a value outside the enumeration.
const GameModeName& gameModeName(GameModeType mode);

// The mode a command-line word names (its option or alias, any case), or none.
std::optional<GameModeType> gameModeFromOption(std::string_view word);

// The options joined in the menu's order, e.g. ("|", "|") -> "easy|medium|hard|expert|master|two" and
// (", ", " or ") -> "easy, medium, hard, expert, master or two".
std::string gameModeOptions(std::string_view separator, std::string_view lastSeparator);
