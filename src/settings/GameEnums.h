#pragma once
// The enumerations shared by the settings, the session and the screens. Each is a 32-bit signed
// value; a stored preference may hold a number outside the members, so readers handle only the
// values they know.
#include <cstdint>

// Master came after Two Players: the numbers are stored (saved games, settings), so they stay.
enum class GameModeType : int32_t { EASY = 0, MEDIUM = 1, HARD = 2, EXPERT = 3, TWOPLAYER = 4, MASTER = 5 };

enum class PlayAsType : int32_t { WHITE = 0, BLACK = 1, Auto = 2 };

enum class FirstMove : int32_t { WHITE = 0, BLACK = 1, Auto = 2 };

enum class PromotionRule : int32_t { QUEEN = 0, ANY = 1 };

// There is no member 3.
enum class ScenceName : int32_t { MenuScene = 0, StageGame = 1, Settings = 2, MainPlayGame = 4 };
