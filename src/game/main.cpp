// The game: opens on the main menu. Options: --headless (no window, manual clock), --screenshot FILE.png
// with --after SECONDS (runs that long without a display, then saves what the screen shows); --mode
// MODE [--white|--black] [--moves e2e4,e7e5] opens a game directly.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "game/GameContent.h"
#include "game/TestBridge.h"
#include "platform/engine/App.h"
#include "platform/engine_media/EngineMedia.h"
#include "session/scene/GameScene.h"

int main(int argc, char** argv) {
    engine::AppConfig config = engine::AppConfig::parseArgs(argc, argv);
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--after") == 0)
            config.screenshotSeconds = std::max(0.f, float(std::atof(argv[i + 1])));
    engine::App app(config);
    engine_media::installMedia(app.engine(), config.mode == engine::AppConfig::Mode::Window);
    game::registerContent(app.engine());
#ifdef __EMSCRIPTEN__
    game::attachPageBridge(app);
#endif
    if (!session_scene::openGameFromArgs(argc, argv)) app.engine().scenes().loadScene("MenuScene");
    return app.run();
}
