// The browser's test interface tells the truth: a control answers only where a tap reaches it, the
// game is "game" only once its board takes taps, "unsaved" covers a move not yet in the saved game,
// and a tap's copy text is the game's PGN only on a Copy PGN control.
#include <nlohmann/json.hpp>

#include "game/TestBridge.h"
#include "session/ui/GameManager.h"
#include "support/GameFixture.h"

using namespace e2e;

namespace {

class PageBridgeTest : public GameTest {
  protected:
    game::TestBridge bridge{app};
    nlohmann::json state() const { return nlohmann::json::parse(bridge.state()); }
};

TEST_F(PageBridgeTest, AGameIsThereOnlyOnceItsBoardTakesTheFirstTaps) {
    info().CurrentPlayAsType = PlayAsType::WHITE;
    GameController::Instance().setCurrentMode(GameModeType::EASY);
    GameController::Instance().loadScence(ScenceName::MainPlayGame, false);
    // Frame by frame through the screen's fade: while the board drops taps, nothing says it takes them.
    bool there = false;
    for (int frame = 0; frame < 300 && !there; ++frame) {
        app.step(1.f / 60);
        there = state()["scene"] == "game";
        const bool answers = bridge.canvasPoint("square:e2").has_value();
        EXPECT_EQ(answers, inputOpen()) << "frame " << frame;
        if (!inputOpen()) {
            EXPECT_FALSE(there) << "frame " << frame;
        }
    }
    ASSERT_TRUE(there);
    // Undo has nothing to take back yet: drawn, but it takes no tap.
    EXPECT_FALSE(bridge.canvasPoint("game:undo"));
    // The first taps at once are a move.
    app.tapAt(*bridge.canvasPoint("square:e2"));
    app.tapAt(*bridge.canvasPoint("square:e4"));
    ASSERT_TRUE(until([&] { return !board().moves.empty(); }, 5));

    // Until the computer's answer has slid in and the turn is back, the saved game lacks the moves.
    EXPECT_TRUE(state()["unsaved"].get<bool>());
    ASSERT_TRUE(waitForHuman());
    const nlohmann::json s = state();
    EXPECT_FALSE(s["unsaved"].get<bool>());
    ASSERT_EQ(s["moves"].size(), 2u);
    const auto saved = ChessProgressUtils::LoadSnapShot(static_cast<int>(GameModeType::EASY));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->movesHistory.size(), 2u);
    // Every named control of the screen answers where it is drawn.
    for (const char* name : {"game:home", "game:undo", "game:settings", "game:hint", "game:resign",
                             "game:copypgn", "game:flip"})
        EXPECT_TRUE(bridge.canvasPoint(name).has_value()) << name;

    // The copy text of a tap: the game's PGN on Copy PGN, nothing on the board.
    const auto copied = bridge.copyTextAt(*bridge.canvasPoint("game:copypgn"));
    ASSERT_TRUE(copied);
    EXPECT_NE(copied->find("1. e4 "), std::string::npos) << *copied;
    EXPECT_FALSE(bridge.copyTextAt(*bridge.canvasPoint("square:e4")));
}

}  // namespace
