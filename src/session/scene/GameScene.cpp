/*
 * Assembles the game screen and turns command-line options into a game to open. buildGameScene
 * creates the views, then the controller, and links them before passing on the GameStart that says
 * how play begins. On the command-line path, addGameOptions fills a GameArgs while parsing, and
 * openGameFromArgs converts it to a GameStart and loads the scene. A new game chosen in the picker
 * comes back through openGameScreen, so it gets a newly loaded screen instead of resetting the
 * current one.
 */
#include "session/scene/GameScene.h"

#include <strings.h>

#include <fstream>
#include <sstream>
#include <utility>

#include "shell/app/GameController.h"
#include "pgn/PgnReader.h"
#include "pgn/PgnReplay.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "rules/ktBoard.h"
#include "session/saved/ChessProgressUtils.h"
#include "session/GameplayController.h"
#include "session/ui/GameScreenViews.h"
#include "session/ui/PlayWindow.h"
#include "shell/ads/AdManager.h"
#include "settings/GameModeNames.h"
#include "shell/ui/kit/UiKit.h"
#include "shell/ui/overlays/FadeManager.h"
#include "shell/ui/overlays/ToastManager.h"

namespace session_scene {

namespace {

using engine::GameObject;

// The fader normally comes with the menu and stays for the run; a game opened directly makes its own,
// starting black so that the screen fades in like after the menu.
void ensureFader() {
    // A fader that already exists is kept, so opening further games does not stack a second black
    // layer.
    if (FadeManager::Instance) return;
    GameObject* root = GameObject::Create("FadeManager");
    auto* canvas = root->addComponent<engine::Canvas>();
    // A high order, meant to draw the fade over the game screen's own canvas.
    canvas->sortOrder = 1000;
    canvas->setScaling(engine::Canvas::Scaling::Fill);
    engine::Image* black = ui::backdrop(root, "Fade", engine::Color::black());
    root->addComponent<FadeManager>()->Fade = black;
}

}  // namespace

GameplayController* buildGameScene(GameObject* canvasRoot, GameStart start) {
    auto* image = ui::backdrop(canvasRoot, "Background", engine::Color::white(),
                               engine::resources().loadSprite("ui/menu_background"), false);
    // White leaves the sprite's colours as they are, but without a sprite it would fill the screen
    // with plain white, so a dark blue is used instead.
    if (!image->sprite) image->color = engine::Color::rgba8(18, 24, 44);

    // Borrowed pointer: GameController keeps the object.
    GameInfo* info = GameController::Instance().myGameInfo.get();
    GameScreenViews views = buildGameScreenViews(canvasRoot, info);

    auto* controller = GameObject::Create("GameplayController")->addComponent<GameplayController>();
    controller->windowsKeeper = views.windowsKeeper;
    controller->playWindow = views.playWindow;
    controller->gameOverWindow = views.gameOverWindow;
    controller->PromotionPopup = views.promotionPopup;
    controller->_gameView = views.board;
    controller->_gameUI = views.gameManager;
    controller->moveListView = views.moveList;
    controller->reviewBar = views.reviewBar;
    controller->player1Material = views.player1Material;
    controller->player2Material = views.player2Material;
    if (views.board) {
        views.board->gameplayController = controller;
        // The view keeps this callback, so it holds a Ref that is checked at each call. Once the
        // controller is gone, the view gets an empty list of squares instead of reading a dead
        // object.
        engine::Ref<GameplayController> self(controller);
        views.board->squaresSource = [self] {
            GameplayController* c = self.get();
            return c ? c->session().board().squares : std::vector<std::int8_t>{};
        };
        views.board->IsReceivingInput(false);
    }
    // start is moved from here and must not be read further down.
    controller->setStart(std::move(start));
    if (PlayWindow* picker = views.playWindow) {
        // A game counts as unfinished only if the level's snapshot loads, holds at least one move
        // and records that same level. A file loaded for level 2 that says 3 inside is not
        // offered.
        picker->HasUnfinishedGame = [](GameModeType level) {
            const auto saved = ChessProgressUtils::LoadSnapShot(static_cast<int>(level));
            return saved && !saved->movesHistory.empty() && saved->difficutly == static_cast<std::int32_t>(level);
        };
        // The picker on the game screen always starts a new game.
        picker->OnStartGame = [] {
            // The ad call comes before the fade. The open step captures nothing, so it does not
            // depend on this picker still existing when the fade runs it.
            if (AdManager* ads = AdManager::instance.get()) ads->ShowInt();
            const auto open = [] {
                GameStart fresh;
                // Without this flag the level's saved game could be resumed instead of a new one
                // begun.
                fresh.fresh = true;
                openGameScreen(fresh);
            };
            if (FadeManager::Instance)
                FadeManager::Instance->show(0.15f, open);
            else
                open();
        };
    }
    ensureFader();
    return controller;
}

void openGameScreen(GameStart start) {
    GameController::Instance().loadScence(ScenceName::MainPlayGame, false, std::move(start));
}

// The handlers keep a reference to args, so args must stay alive for as long as the table can be
// parsed.
void addGameOptions(engine::OptionTable& table, GameArgs& args) {
    table.add({"--mode", gameModeOptions("|", "|"), "open that game instead of the menu",
               [&args](const std::string& value) -> engine::OptionError {
                   // An unknown name leaves args.mode as it was and is answered with the list of
                   // accepted names.
                   if (std::optional<GameModeType> mode = gameModeFromOption(value)) {
                       args.mode = *mode;
                       return std::nullopt;
                   }
                   return "unknown mode '" + value + "' (" + gameModeOptions(", ", " or ") + ")";
               }});
    // Both colour flags write the same field, so if both are given the one handled last decides.
    table.addFlag("--white", "play White in new games (kept as \"Play as\")",
                  [&args] { args.playAs = PlayAsType::WHITE; });
    table.addFlag("--black", "play Black in new games (kept as \"Play as\")",
                  [&args] { args.playAs = PlayAsType::BLACK; });
    table.add({"--moves", "e2e4,e7e5,...", "play these for both sides first, as written (a new game)",
               [&args](const std::string& value) -> engine::OptionError {
                   std::vector<std::string> moves;
                   std::stringstream list(value);
                   std::string move;
                   // Empty pieces are skipped: "e2e4,,e7e5" gives two moves, and a trailing comma
                   // adds none.
                   while (std::getline(list, move, ','))
                       if (!move.empty()) moves.push_back(move);
                   // Checked as the game plays them: as written, an under-promotion included.
                   pgn::Replay replay;
                   std::string error;
                   replay.start("", error);
                   for (const std::string& text : moves) {
                       // Each move is looked up in the position left by the ones before it, which
                       // is why play() belongs inside the loop. The first move that cannot be
                       // found ends the parse with its error.
                       const ktMovePtr m = pgn::findCoordinateMove(replay, text, error);
                       if (!m) return error;
                       replay.play(m);
                   }
                   // Stored only after the whole list has passed, so a refused list leaves args
                   // unchanged.
                   args.moves = std::move(moves);
                   args.movesGiven = true;
                   return std::nullopt;
               }});
    table.add({"--pgn", "FILE", "open the first game of a PGN file (its main line, as written)",
               [&args](const std::string& file) -> engine::OptionError {
                   // Binary mode hands the reader the file's bytes without newline translation.
                   std::ifstream in(file, std::ios::binary);
                   if (!in) return "cannot read the PGN file '" + file + "'";
                   // Read as a stream up to the end of the first game.
                   pgn::PgnGame game;
                   std::string error;
                   if (!pgn::readGame(in, game, error)) return file + ": " + error;
                   // The position and moves are copied out because game ends with this handler. A
                   // FEN option writes startFen too, and the check below refuses the two together.
                   args.startFen = game.startFen;
                   args.moves = game.moves;
                   args.pgnGiven = true;
                   // "?" is PGN's unknown name
                   const auto name = [&game](const char* tag) {
                       const std::string v = game.tag(tag);
                       return v == "?" ? std::string() : v;
                   };
                   args.whiteName = name("White");
                   args.blackName = name("Black");
                   return std::nullopt;
               }});
    table.add({"--fen", "FEN", "open this position (two players, or medium to master)",
               [&args](const std::string& fen) -> engine::OptionError {
                   // The one check of a position to begin from, as a PGN file's FEN tag passes it.
                   if (std::string error; !pgn::startBoard(fen, error)) return error;
                   args.startFen = fen;
                   args.fenGiven = true;
                   return std::nullopt;
               }});
    // Rules between options live in a separate check, because one option's handler cannot know
    // what a later one will set.
    table.addCheck([&args]() -> engine::OptionError {
        // The flags add up as 0 or 1, so --pgn with --moves makes 2 and is refused.
        if (args.pgnGiven + args.fenGiven + args.movesGiven > 1)
            return std::string("--pgn, --fen and --moves each start a game: give one of them");
        if (args.movesGiven && !args.mode)
            return std::string("--moves needs --mode to say which game to play");
        // Must come before the Easy test below, so that a position given without a mode is already
        // a two-player game there.
        if ((args.pgnGiven || args.fenGiven) && !args.mode) args.mode = GameModeType::TWOPLAYER;
        // Tests the position itself, not which option gave it: a PGN file with a starting position
        // is refused for Easy, while one without passes.
        if (!args.startFen.empty() && args.mode == GameModeType::EASY)
            return std::string(
                "Easy plays from the start position only: open a position with --mode medium, "
                "hard, expert, master or two");
        return std::nullopt;
    });
}

bool openGameFromArgs(const GameArgs& args) {
    GameController& gc = GameController::Instance();
    // Done before the mode is looked at, so a colour given alone is still stored although no game
    // opens.
    if (args.playAs) {
        try {
            // Storing the choice can throw. The exception is caught here so that a failed write
            // does not stop the requested game from opening.
            gc.myGameInfo->setPlayAs(*args.playAs);
        } catch (const std::exception& e) {
            platform::Log::debug(std::string("could not store the colour choice: ") + e.what());
            // The choice holds for this run; the player learns it is not kept.
            ToastManager::Instance().WriteFailed(ToastManager::SavedFile::Settings, e.what());
        }
    }
    if (!args.mode) return false;
    gc.myGameInfo->CurrentMode = *args.mode;
    // This path loads the scene itself instead of going through loadScence, so the scene names are
    // set by hand, as if the player had come from the menu.
    gc.LastSceneName = ScenceName::MenuScene;
    gc.currentName = ScenceName::MainPlayGame;
    GameStart start;
    start.moves = args.moves;
    start.fen = args.startFen;
    start.whiteName = args.whiteName;
    start.blackName = args.blackName;
    // A scripted game, or one from a file or a position, is a new one, not the level's saved game.
    start.fresh = args.movesGiven || args.pgnGiven || args.fenGiven;
    engine::scenes().loadScene("GameScene", engine::LoadSceneMode::Single, std::move(start));
    return true;
}

// False can mean a refused option or simply that no mode was given. A refusal also logs its
// message, and the partly filled args are dropped with it.
bool openGameFromArgs(int argc, const char* const* argv) {
    engine::OptionTable table;
    GameArgs args;
    addGameOptions(table, args);
    if (engine::OptionError error = table.parse(argc, argv)) {
        platform::Log::debug(*error);
        return false;
    }
    return openGameFromArgs(args);
}

}  // namespace session_scene
