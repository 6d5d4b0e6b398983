#pragma once
// The game screen: its background, the board and display with their windows, and the session
// controller that drives them.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Options.h"
#include "session/game/GameStart.h"
#include "settings/GameEnums.h"

namespace engine {
class GameObject;
}

class GameplayController;

namespace session_scene {

// Builds the game screen under `canvasRoot` (the scene's interface root) and returns its controller,
// which begins as `start` says (the menu opens it with the default: the level's saved game resumed).
GameplayController* buildGameScene(engine::GameObject* canvasRoot, GameStart start = {});

// Opens the game screen (through the loading scene) to begin as `start` says.
void openGameScreen(GameStart start);

// What the game's command-line options asked for: a game to open, the colour choice, moves to play.
struct GameArgs {
    std::optional<GameModeType> mode;
    std::optional<PlayAsType> playAs;
    std::vector<std::string> moves;
    bool movesGiven = false;  // even an empty list starts a new game rather than resuming
    std::string startFen;     // the position to start from (--fen, or the FEN tag of --pgn)
    bool pgnGiven = false;
    std::string whiteName, blackName;  // the players a --pgn file names (no "?")
    bool fenGiven = false;
};

// Adds the game's rows to the table: "--mode easy|medium|hard|expert|two", "--white", "--black" and
// "--moves e2e4,e7e5" (played for both sides before anyone is asked). The moves are checked against the
// rules board from the start position while parsing, so a bad list is refused before anything starts.
// "--pgn FILE" reads a game's main line (its moves are played as --moves are) and "--fen FEN" a position
// to start from; both open a two-player game unless --mode names a level, and both are read here, so a
// file that does not parse is refused with its line. Easy searches from the start position only: a game
// from a position is refused for it.
void addGameOptions(engine::OptionTable& table, GameArgs& args);

// Stores the colour choice (as the settings screen does) and opens the game scene when a mode was
// given. Returns true when it opened the game.
bool openGameFromArgs(const GameArgs& args);
// Parses with the game's rows alone, then as above; false (nothing stored) on a refused option.
bool openGameFromArgs(int argc, const char* const* argv);

}  // namespace session_scene
