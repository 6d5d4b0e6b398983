// Games that begin from a position or from scripted moves: the move list, review, check mark, material,
// undo and PGN work from the game's own start and counters; scripted moves are played as written and a
// draw passed in them does not end the game.
#include "rules/RulesFen.h"
#include "support/GameFixture.h"

using namespace e2e;

namespace {

class PositionGameTest : public GameTest {
  protected:
    // A two-player game from `fen`, then `moves` played by script.
    void openGame(const std::string& fen, std::vector<std::string> moves = {}) {
        open(GameModeType::TWOPLAYER, 1, fresh(std::move(moves), fen));
        ASSERT_TRUE(waitForHuman(10));
    }
    std::vector<std::int8_t> squaresOf(const std::string& fen) { return readFen(fen, false).board->squares; }
};

}  // namespace

// The fifty-move count goes on from the position's halfmove clock, the move numbers from its own; the
// finished game is written from the position, and undo goes back to it.
TEST_F(PositionGameTest, TheCountersGoOnFromThePosition) {
    const std::string fen = "4k3/8/8/8/8/8/R7/4K3 w - - 99 80";
    openGame(fen);
    EXPECT_EQ(gc()->session().history().plies(), 0);
    play("a2", "b2");
    ASSERT_TRUE(gc()->session().isGameOver());
    EXPECT_EQ(resultTitle(), "Draw");
    EXPECT_EQ(resultReason(), "Fifty-move rule");
    EXPECT_EQ(gc()->session().history().numberedText(), "80. Rb2");
    const std::string pgn = gc()->session().currentPgn();
    EXPECT_NE(pgn.find("[FEN \"" + fen + "\"]"), std::string::npos) << pgn;
    EXPECT_NE(pgn.find("\n80. Rb2 {Fifty-move rule} 1/2-1/2\n"), std::string::npos) << pgn;

    ASSERT_TRUE(undoUsable());
    ASSERT_TRUE(tapButton(gc()->_gameUI->ButtonUndo));
    ASSERT_TRUE(waitForHuman());
    EXPECT_FALSE(gc()->session().isGameOver());
    EXPECT_EQ(board().squares, squaresOf(fen));
    EXPECT_EQ(board().boardToFEN(), fen);
    EXPECT_EQ(gc()->session().history().plies(), 0);
    EXPECT_FALSE(undoUsable());
}

// Black to move and in check: the mark, the hint, the numbering from Black's move and looking back to
// the start.
TEST_F(PositionGameTest, ReviewMarksAndMaterialStartFromThePosition) {
    const std::string fen = "4k3/8/8/8/8/8/8/4R1K1 b - - 5 30";
    openGame(fen);
    EXPECT_EQ(view().checkSquare(), sq("e8"));
    // The hint answers for the position: the king in check must move.
    gc()->RequestHint();
    ASSERT_TRUE(until([&] { return !gc()->session().isHintPending(); }));
    ASSERT_EQ(gc()->session().hintSquares().size(), 2u);
    EXPECT_EQ(gc()->session().hintSquares()[0], sq("e8"));
    play("e8", "d7");
    play("e1", "e2");
    EXPECT_EQ(gc()->session().history().numberedText(), "30... Kd7 31. Re2");
    // The strip numbers its entries the same way.
    const auto label = [&](const std::string& name) {
        engine::GameObject* entry = gc()->moveListView->gameObject()->find(name);
        engine::Text* text = entry ? entry->getComponentInChildren<engine::Text>() : nullptr;
        return text ? text->text : std::string();
    };
    EXPECT_EQ(label("No1"), "30...");
    EXPECT_EQ(label("No2"), "31.");
    EXPECT_EQ(gc()->session().history().materialAt(0).whiteLead, 5);
    EXPECT_EQ(view().checkSquare(), -1);
    gc()->ReviewPly(0);
    EXPECT_EQ(view().checkSquare(), sq("e8"));
    EXPECT_EQ(gc()->shownPly(), 0);
    EXPECT_EQ(board().boardToFEN(), "8/3k4/8/8/8/8/4R3/6K1 b - - 7 31");  // the game's own board stays
    gc()->ReviewPly(2);
    EXPECT_FALSE(gc()->isReviewing());
}

// The scripted moves pass a threefold repetition and end in an under-promotion with the setting at
// queen: all are played as written, and the draw rules apply from the next move on.
TEST_F(PositionGameTest, ScriptedMovesArePlayedAsWrittenPastADraw) {
    ASSERT_EQ(info().PromotionRule, PromotionRule::QUEEN);
    openGame("7k/P7/8/8/8/8/8/K7 w - - 0 1",
             {"a1b1", "h8g8", "b1a1", "g8h8", "a1b1", "h8g8", "b1a1", "g8h8", "a7a8n"});
    EXPECT_FALSE(gc()->session().isGameOver());
    EXPECT_EQ(gc()->session().history().plies(), 9);
    EXPECT_EQ(board().squares[sq("a8")], 3);
    EXPECT_EQ(gc()->session().history().at(9).san, "a8=N");
    // King and knight against king: the first move made here ends the game.
    play("h8", "h7");
    ASSERT_TRUE(gc()->session().isGameOver());
    EXPECT_EQ(resultReason(), "Insufficient material");
}
