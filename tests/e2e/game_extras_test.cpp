// Hint, resignation, the PGN files and clipboard, games from a PGN file or a position, and the records
// page, through taps on the headless game.
#include <cmath>
#include <fstream>
#include <sstream>

#include "pgn/PgnReader.h"
#include "platform/engine/Clipboard.h"
#include "session/scene/GameScene.h"
#include "session/ui/GameManager.h"
#include "settings/GameRecords.h"
#include "shell/screens/MenuController.h"
#include "shell/ui/dialogs/DialogTextV2.h"
#include "shell/ui/records/RecordsPopup.h"
#include "support/GameFixture.h"

using namespace e2e;

namespace {

class GameExtrasTest : public GameTest {
  protected:
    DialogTextV2* dialog() { return engine::findObjectOfType<DialogTextV2>(); }
    // Answers the open yes/no dialog.
    void answer(bool yes) {
        ASSERT_TRUE(app.stepUntil([&] { return dialog() != nullptr; }, 5));
        frames(0.5f);
        DialogTextV2* d = dialog();
        ASSERT_TRUE(app.tap((yes ? d->_buttonLeft : d->_buttonRight)->gameObject()));
        frames(0.6f);
    }
    // The refusal of a command line, or empty text when it parses.
    static std::string refusal(std::vector<std::string> words) {
        words.insert(words.begin(), "chess");
        std::vector<const char*> argv;
        for (const std::string& w : words) argv.push_back(w.c_str());
        engine::OptionTable table;
        session_scene::GameArgs args;
        session_scene::addGameOptions(table, args);
        const engine::OptionError error = table.parse(static_cast<int>(argv.size()), argv.data());
        return error ? *error : std::string();
    }
    std::string writeFile(const std::string& name, const std::string& text) {
        const std::string path = store.dir.file(name);
        std::ofstream(path) << text;
        return path;
    }
    // The PGN file the finished game was written to, read back.
    pgn::PgnGame writtenGame() {
        pgn::PgnGame game;
        std::ifstream in(gc()->session().lastPgnPath());
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        EXPECT_TRUE(pgn::readGame(text.str(), game, error)) << error << " in " << gc()->session().lastPgnPath();
        return game;
    }
    void resign() {
        ASSERT_TRUE(tapButton(gc()->_gameUI->ButtonResign));
        answer(true);
    }
    // Whether the hint's arrow is drawn from the centre of `from` to the centre of `to`.
    bool hintArrowShown(int from, int to) const {
        engine::GameObject* arrow = view().HintLayer->find("HintArrow");
        if (!arrow || !arrow->activeInHierarchy()) return false;
        const float half = arrow->transform.size.x / 2;
        const engine::Vec2 tail = arrow->transform.localToScreen({-half, 0});
        const engine::Vec2 tip = arrow->transform.localToScreen({half, 0});
        const engine::Vec2 a = view().screenPointOfSquare(from), b = view().screenPointOfSquare(to);
        const auto near = [](engine::Vec2 p, engine::Vec2 q) {
            return std::abs(p.x - q.x) < 2 && std::abs(p.y - q.y) < 2;
        };
        return near(tail, a) && near(tip, b);
    }
};

}  // namespace

// The hint marks a legal move of the player's until that move is made; a hint still being searched
// when the move is taken back is dropped when its answer comes.
TEST_F(GameExtrasTest, HintMarksAMoveUntilTheNextMoveAndAnAnswerAfterAnUndoIsDropped) {
    open(GameModeType::MEDIUM, 1);
    play("e2", "e4");
    ASSERT_TRUE(waitForHuman());
    EXPECT_TRUE(gc()->session().isBestTimeAllowed());

    ASSERT_TRUE(tapButton(gc()->_gameUI->ButtonHint));
    ASSERT_TRUE(until([&] { return !gc()->session().isHintPending(); }));
    ASSERT_EQ(gc()->session().hintSquares().size(), 2u);
    const int from = gc()->session().hintSquares()[0];
    const int to = gc()->session().hintSquares()[1];
    EXPECT_TRUE(hintArrowShown(from, to));
    bool legal = false;
    for (const ktMovePtr& m : board().findStrictLegalMoves(true)) legal |= m->from == from && m->to == to;
    EXPECT_TRUE(legal);
    EXPECT_TRUE(gc()->session().hintsUsed());
    EXPECT_FALSE(gc()->session().isBestTimeAllowed());

    tapSquare(from);  // a selection is not a move: the arrow stays
    EXPECT_TRUE(hintArrowShown(from, to));
    tapSquare(to);
    EXPECT_TRUE(gc()->session().hintSquares().empty());
    EXPECT_FALSE(hintArrowShown(from, to));
    ASSERT_TRUE(waitForHuman());

    // Asked between frames, so that the undo tap's frame applies its input before any answer arrives
    // (a book move can come back within the frames of a tap).
    gc()->RequestHint();
    ASSERT_TRUE(gc()->session().isHintPending());
    ASSERT_TRUE(tapButton(gc()->_gameUI->ButtonUndo));
    ASSERT_TRUE(until([&] { return !gc()->session().isHintSearching(); }));
    frames(0.5f);
    EXPECT_TRUE(gc()->session().hintSquares().empty());
    EXPECT_EQ(gc()->session().pliesPlayed(), 2);
}

// Resigning ends the game for the player against the computer and for the side to move between two;
// the result is written as PGN and counted, and no undo takes it back.
TEST_F(GameExtrasTest, ResignInBothModes) {
    const struct {
        GameModeType mode;
        std::vector<std::string> moves;
        const char* title;
        const char* result;
        int wins, losses;
    } cases[] = {
        {GameModeType::EASY, {"e2e4"}, "You Lose", "0-1", 0, 1},
        {GameModeType::TWOPLAYER, {"e2e4", "e7e5", "g1f3"}, "White wins", "1-0", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        open(c.mode, 1, fresh());
        for (const std::string& m : c.moves) {
            play(m.substr(0, 2), m.substr(2, 2));
            ASSERT_TRUE(waitForHuman());
        }
        const std::size_t plies = board().moves.size();
        ASSERT_TRUE(tapButton(gc()->_gameUI->ButtonResign));
        answer(false);  // no: the game goes on
        EXPECT_FALSE(gc()->session().isGameOver());
        resign();
        EXPECT_EQ(resultTitle(), c.title);
        EXPECT_EQ(resultReason(), "by resignation");
        EXPECT_FALSE(undoUsable());
        // Over: nobody to move, nothing to hint or resign.
        GameManager* gm = gc()->_gameUI;
        EXPECT_FALSE(gm->player1TurnObj->activeSelf());
        EXPECT_FALSE(gm->Player2TurnObj->activeSelf());
        EXPECT_FALSE(gm->ButtonHint->button->interactable);
        EXPECT_FALSE(gm->ButtonResign->button->interactable);

        const pgn::PgnGame game = writtenGame();
        EXPECT_EQ(game.result, c.result);
        EXPECT_EQ(game.moves.size(), plies);
        EXPECT_EQ(game.tag("Termination"), "normal");
        const LevelRecord record = GameRecords::load(c.mode);
        EXPECT_EQ(record.games, 1);
        EXPECT_EQ(record.wins, c.wins);
        EXPECT_EQ(record.losses, c.losses);
    }
}

// Master from the menu's sixth button: its own saved game, record, PGN name and search.
TEST_F(GameExtrasTest, MasterFromTheMenuKeepsItsOwnGameAndRecord) {
    info().CurrentPlayAsType = PlayAsType::WHITE;
    app.engine().scenes().loadScene("MenuScene");
    auto* menu = engine::findObjectOfType<MenuController>();
    ASSERT_TRUE(app.stepUntil([&] { return (menu = engine::findObjectOfType<MenuController>()) && menu->isShown(); }, 8));
    ASSERT_TRUE(app.tap("Canvas/Menu/MasterBtn"));
    ASSERT_TRUE(app.stepUntil([&] { return gc() && gc()->finishedInit; }, 5));
    frames(GameplayController::kFadeSeconds + 0.1f);
    EXPECT_EQ(info().CurrentMode, GameModeType::MASTER);
    EXPECT_EQ(gc()->_gameUI->GameModeTxt->text, "MASTER");
    ASSERT_TRUE(gc()->session().computer() && gc()->session().computer()->_aiAdvance);
    EXPECT_TRUE(gc()->session().computer()->_aiAdvance->isMaster());
    gc()->session().computer()->setBookEnabled(false);  // its own search answers, not the book

    // The computer's first answer is a random move; the second is searched.
    play("e2", "e4");
    ASSERT_TRUE(waitForHuman());
    play("d2", "d4");
    ASSERT_TRUE(waitForHuman());
    ASSERT_EQ(gc()->session().pliesPlayed(), 4);
    EXPECT_GT(gc()->session().computer()->_aiAdvance->lastNodes, 0u);
    const auto saved = ChessProgressUtils::LoadSnapShot(static_cast<int>(GameModeType::MASTER));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->movesHistory.size(), 4u);
    EXPECT_EQ(saved->difficutly, 5);
    EXPECT_FALSE(ChessProgressUtils::LoadSnapShot(static_cast<int>(GameModeType::TWOPLAYER)));

    resign();
    EXPECT_EQ(resultTitle(), "You Lose");
    EXPECT_EQ(writtenGame().tag("Black"), "Computer (Master)");
    EXPECT_EQ(GameRecords::load(GameModeType::MASTER).losses, 1);
    EXPECT_EQ(GameRecords::load(GameModeType::EXPERT).games, 0);
}

// A mate is written with its players and moves, and Copy PGN gives the same game, unfinished ("*")
// while it is played and with its result afterwards.
TEST_F(GameExtrasTest, FinishedGameFileAndCopyPgn) {
    engine::Clipboard::clear();
    open(GameModeType::TWOPLAYER, 1);
    playAll({"f2f3", "e7e5"});
    ASSERT_TRUE(tapButton(gc()->_gameUI->ButtonCopyPgn));
    EXPECT_NE(engine::Clipboard::lastText().find("1. f3 e5 *"), std::string::npos)
        << engine::Clipboard::lastText();

    playAll({"g2g4", "d8h4"});
    ASSERT_EQ(resultTitle(), "Black wins");
    const pgn::PgnGame game = writtenGame();
    EXPECT_EQ(game.moves, (std::vector<std::string>{"f2f3", "e7e5", "g2g4", "d8h4"}));
    EXPECT_EQ(game.result, "0-1");
    EXPECT_EQ(game.tag("White"), "Player 1");
    EXPECT_EQ(game.tag("Black"), "Player 2");
    frames(0.5f);
    ASSERT_TRUE(tapButton(gc()->gameOverWindow->copyPgnButton));
    const std::string copied = engine::Clipboard::lastText();
    EXPECT_NE(copied.find("Qh4# {Checkmate} 0-1"), std::string::npos) << copied;
}

// Games from a position: a win, a draw and a resignation on one level, counted on the records page,
// which its reset clears after asking. Such games leave the level's saved game alone.
TEST_F(GameExtrasTest, GamesFromAPositionAndTheRecordsPage) {
    const struct {
        const char* fen;
        const char* move;  // empty: the player resigns
        const char* title;
        const char* result;
    } cases[] = {
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", "You Win", "1-0"},
        {"k7/8/1Q6/8/8/8/8/7K w - - 0 1", "b6c7", "Draw", "1/2-1/2"},
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "", "You Lose", "0-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fen);
        openArgs({"--fen", c.fen, "--mode", "medium", "--white"});
        ASSERT_TRUE(waitForHuman());
        EXPECT_TRUE(gc()->session().isFromPosition());
        if (*c.move) {
            play(std::string(c.move, 2), std::string(c.move + 2, 2));
        } else {
            resign();
        }
        EXPECT_EQ(resultTitle(), c.title);
        const pgn::PgnGame game = writtenGame();
        EXPECT_EQ(game.tag("FEN"), c.fen);
        EXPECT_EQ(game.tag("SetUp"), "1");
        EXPECT_EQ(game.tag("Black"), "Computer (Medium)");
        EXPECT_EQ(game.result, c.result);
        EXPECT_EQ(game.moves.size(), *c.move ? 1u : 0u);
        const auto saved = ChessProgressUtils::LoadSnapShot(static_cast<int>(GameModeType::MEDIUM));
        EXPECT_TRUE(!saved || saved->movesHistory.empty());
    }
    const LevelRecord medium = GameRecords::load(GameModeType::MEDIUM);
    EXPECT_EQ(medium.games, 3);
    EXPECT_EQ(medium.wins, 1);
    EXPECT_EQ(medium.draws, 1);
    EXPECT_EQ(medium.losses, 1);
    EXPECT_FALSE(medium.hasBestTime());  // a game from a position is not a whole game

    GameController::Instance().loadScence(ScenceName::MenuScene, false);
    MenuController* menu = nullptr;
    ASSERT_TRUE(app.stepUntil(
        [&] {
            return (menu = engine::findObjectOfType<MenuController>()) && menu->isReady() && menu->isShown();
        },
        10));
    ASSERT_TRUE(tapButton(menu->RecordsBtn));
    frames(0.5f);
    RecordsPopup* page = engine::findObjectOfType<RecordsPopup>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->CountsTxt[1]->text, "Games 3   Won 1   Drawn 1   Lost 1");
    EXPECT_EQ(page->CountsTxt[0]->text, "Games 0   Won 0   Drawn 0   Lost 0");
    ASSERT_TRUE(tapButton(page->ResetButton));
    answer(true);
    EXPECT_EQ(GameRecords::load(GameModeType::MEDIUM).games, 0);
    EXPECT_EQ(page->CountsTxt[1]->text, "Games 0   Won 0   Drawn 0   Lost 0");
    // The back key closes the page and nothing else.
    app.pressBack();
    frames(0.6f);
    EXPECT_EQ(engine::findObjectOfType<RecordsPopup>(), nullptr);
    EXPECT_NE(engine::findObjectOfType<MenuController>(), nullptr);
}

// --pgn opens the file's main line; a file, or a position, the game cannot take is refused at once.
TEST_F(GameExtrasTest, PgnAndFenOptions) {
    const std::string good = writeFile("good.pgn",
                                       "[Event \"x\"]\n[White \"Anna\"]\n[Black \"?\"]\n\n"
                                       "1. e4 {best by test} e5 (1... c5) 2. Nf3 $1 Nc6 *\n");
    openArgs({"--pgn", good});
    EXPECT_EQ(gc()->session().mode(), GameModeType::TWOPLAYER);
    ASSERT_TRUE(until([&] { return gc()->session().pliesPlayed() == 4 && inputOpen(); }, 10));
    EXPECT_FALSE(gc()->session().isBestTimeAllowed());
    // The file's names on the cards; an unknown one ("?") leaves the card's own.
    EXPECT_EQ(gc()->_gameUI->Player1->text, "Anna");
    EXPECT_EQ(gc()->_gameUI->Player2->text, "Player 2");

    const std::string damaged = writeFile("damaged.pgn", "[Event \"x\"]\n\n1. e4 e5\n2. Nf3 Qx9 *\n");
    const std::string fenTag =
        writeFile("fen.pgn", "[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\"]\n\n*\n");
    // A king that could be taken: the file and the option get the one verdict.
    const std::string open = "4k3/8/8/8/8/8/4R3/4K3 w - - 0 1";
    const std::string openTag = writeFile("open.pgn", "[FEN \"" + open + "\"]\n\n1. Rxe8 *\n");
    const struct {
        std::vector<std::string> words;
        const char* says;  // part of the refusal; empty when the line is accepted
    } cases[] = {
        {{"--pgn", damaged}, "line 4"},
        {{"--pgn", store.dir.file("missing.pgn")}, "cannot read"},
        {{"--pgn", fenTag, "--mode", "easy"}, "Easy plays from the start position"},
        {{"--pgn", fenTag, "--mode", "hard"}, ""},
        {{"--fen", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "--mode", "easy"},
         "Easy plays from the start position"},
        {{"--fen", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1"}, ""},
        {{"--fen", "4k3/8/8/8/8/8/4P3/4K3 w"}, ""},
        {{"--fen", "4k3/8/8/8/8/8/4P3/4K3 x - - 0 1"}, "not FEN"},
        {{"--fen", open}, "not a position a game reaches: Black is in check with White to move"},
        {{"--pgn", openTag}, "FEN tag: not a position a game reaches: Black is in check with White to move"},
        {{"--fen", "4k3/8/8/8/8/8/8/4K2K w - - 0 1", "--mode", "expert"}, "not a position a game reaches"},
        {{"--fen", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "--moves", "e2e4", "--mode", "two"},
         "give one of them"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words[1]);
        const std::string error = refusal(c.words);
        if (*c.says)
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
        else
            EXPECT_EQ(error, "");
    }
}
