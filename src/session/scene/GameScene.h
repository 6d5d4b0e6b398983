#pragma once
// The game screen: its background, the board and display with their windows, and the session
// controller that drives them.
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

class GameplayController;

namespace session_scene {

// Builds the game screen under `canvasRoot` (the scene's interface root) and returns its controller.
GameplayController* buildGameScene(engine::GameObject* canvasRoot);

// Command-line options that open a game directly: "--mode easy|medium|hard|expert|two", "--white" or
// "--black" (stored as the "Play as" choice), "--moves e2e4,e7e5" (played for both sides before
// anyone is asked). Returns true when a mode was given and the game scene was opened.
bool openGameFromArgs(int argc, const char* const* argv);

}  // namespace session_scene
