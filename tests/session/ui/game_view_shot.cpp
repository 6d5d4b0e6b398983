// Not a test: renders the game screen's views headless with a game in progress, and each window over
// it, as PNG files for a look. Usage: game_view_shot [output folder]
#include <cstdio>
#include <string>
#include <vector>

#include "board_view/ChessUtils.h"
#include "platform/storage/PreferenceStore.h"
#include "rules/ktBoard.h"
#include "rules/ktMoves.h"
#include "session/ui/GameScreenViews.h"
#include "support/ViewTestMedia.h"

namespace {

// Plays moves given as square-name pairs ("e2e4") on the rules board.
void play(ktBoard& b, const std::vector<std::string>& moves) {
    for (const std::string& m : moves) {
        const int from = ChessUtils::XYToSquareIndex(ChessUtils::SquareNameToXY(m.substr(0, 2)));
        const int to = ChessUtils::XYToSquareIndex(ChessUtils::SquareNameToXY(m.substr(2, 2)));
        for (const ktMovePtr& mv : b.findStrictLegalMoves(b.whiteTurnToMove()))
            if (mv->from == from && mv->to == to) {
                b.move(mv);
                break;
            }
    }
}

int index(const char* name) {
    return ChessUtils::XYToSquareIndex(ChessUtils::SquareNameToXY(name));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : ".";
    // The picker stores the colour choice: keep it away from the player's own settings.
    platform::PreferenceStore::resetShared(out + "/game_view_shot_prefs.json");
    engine::AppConfig cfg;
    cfg.mode = engine::AppConfig::Mode::Headless;
    engine::App app(cfg);
    view_test::installMedia(app.engine(), true);
    GameScreenViews v;
    app.engine().scenes().registerScene("GameScene", [&] {
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->addComponent<engine::Canvas>();
        v = buildGameScreenViews(canvas, nullptr);
    });
    app.engine().scenes().loadScene("GameScene");
    app.step(1.f / 60);

    ktBoard board;
    play(board, {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6", "d2d3", "f8c5"});
    auto shot = [&](const std::string& name) {
        const std::string path = out + "/" + name;
        if (!app.saveScreenshot(path)) {
            std::fprintf(stderr, "could not write %s\n", path.c_str());
            return false;
        }
        std::printf("%s\n", path.c_str());
        return true;
    };

    GameManager* gm = v.gameManager;
    gm->SetInfo("EASY", "Player 1", "AI", ChessUtils::getPieceResouce(6), ChessUtils::getPieceResouce(-6));
    v.board->LoadData(board.squares, {}, true);
    v.board->ShowHintLastMove({index("f8"), index("c5")});
    // White has selected the knight on f3: its targets, one of them a capture.
    v.board->selectedPiece = index("f3");
    v.board->ShowHintSquares({index("f3"), index("g5"), index("h4"), index("e5"), index("d2"), index("d4"),
                              index("g1"), index("d2")},
                             true);
    gm->updateCurrentTurnVisually(true);
    gm->updateGameTimeVisually(263);
    app.stepFor(0.5f);
    bool ok = shot("game.png");

    // The same game seen by a black player, the computer to move.
    v.board->LoadData(board.squares, {}, false);
    v.board->ClearHints();
    v.board->selectedPiece = -1;
    v.board->ShowHintSquares({index("c6"), index("f6"), index("c5"), index("e8")}, false);
    gm->SetInfo("HARD", "Player 1", "AI", ChessUtils::getPieceResouce(-6), ChessUtils::getPieceResouce(6));
    gm->updateCurrentTurnVisually(false);
    app.stepFor(0.5f);
    ok = shot("game_black.png") && ok;

    v.promotionPopup->show([](int) {});
    v.promotionPopup->setupSkin(false);
    app.stepFor(0.5f);
    ok = shot("promotion.png") && ok;
    v.promotionPopup->dismiss();
    app.stepFor(0.5f);

    v.gameOverWindow->show("You Win", 312.4f, 2147483647.f);
    app.stepFor(0.5f);
    ok = shot("game_over.png") && ok;

    v.gameOverWindow->show("Draw", "Threefold repetition", 4804.f, 95.f, false);
    app.stepFor(0.5f);
    ok = shot("game_over_draw.png") && ok;

    v.gameOverWindow->hide();
    app.stepFor(0.8f);
    v.playWindow->setGameDiff(true);
    v.playWindow->setGameDiff(true);
    v.playWindow->setPieceColor(1);
    app.stepFor(0.5f);
    ok = shot("picker.png") && ok;
    return ok ? 0 : 1;
}
