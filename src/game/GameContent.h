#pragma once
// What the game itself puts under resource paths: its own drawn art, the templates of the popups and
// overlays, the scene table and the three scenes (the look's sprite and sound tables are installed
// by engine_media::installMedia). Called once per engine, before the first scene opens.
namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

void registerContent(engine::Engine& engine);

// Parts of registerContent, for tests that want only some of it.
void registerArt(engine::Engine& engine);
void registerTemplates(engine::Engine& engine);
void registerScenes(engine::Engine& engine);

// A scene's interface root: "Canvas" with an "Overlay" canvas on top, registered as the scene's canvas
// group (overlays and dialogs are placed on "Overlay").
engine::GameObject* canvasRoot();

}  // namespace game
