// The game: opens on the main menu, or on a game with --mode. `chess --help` lists the options: the
// app's own rows and the game's share one table, parsed before anything starts, so a bad command line
// ends with status 2 before a window opens or a file is written.
#include <exception>
#include <iostream>

#include "game/GameContent.h"
#include "game/TestBridge.h"
#include "platform/base/Log.h"
#include "platform/engine/App.h"
#include "platform/engine/Options.h"
#include "platform/engine_media/EngineMedia.h"
#include "platform/storage/PreferenceStore.h"
#include "session/scene/GameScene.h"

int main(int argc, char** argv) {
    engine::AppConfig config;
    session_scene::GameArgs game;
    engine::OptionTable options;
    engine::AppConfig::addOptions(options, config);
    session_scene::addGameOptions(options, game);
    if (engine::OptionError error = options.parse(argc, argv)) {
        std::cerr << "chess: " << *error << "\n";
        return 2;
    }
    if (config.help) {
        std::cout << options.help("chess");
        return 0;
    }

    engine::App::quitOnSignals();
    engine::App app(config);
    if (!app.windowError().empty()) {
        std::cerr << "chess: " << app.windowError() << "\n";
        return 1;
    }
    engine_media::installMedia(app.engine(), config.mode == engine::AppConfig::Mode::Window);
    game::registerContent(app.engine());
#ifdef __EMSCRIPTEN__
    game::attachPageBridge(app);
#endif
    if (!session_scene::openGameFromArgs(game)) app.engine().scenes().loadScene("MenuScene");
    const int status = app.run();
    // However the run ended (Quit, the window closed, a signal), what the settings hold in memory is kept.
    try {
        platform::PreferenceStore::shared().flush();
    } catch (const std::exception& e) {
        std::cerr << "chess: the settings could not be saved: " << e.what() << "\n";
    }
    return status;
}
