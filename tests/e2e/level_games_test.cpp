// A whole game against each computer level, the human side played by a driver that taps random legal
// moves.
#include <random>

#include "support/GameFixture.h"

using namespace e2e;

namespace {

// Plies count both sides, so 200 is 100 moves each. Random play may take long to reach an end; at
// the cap the test stops after recording its properties and skips the checks on the finished game.
constexpr int kPlyCap = 200;

class LevelGameTest : public GameTest, public ::testing::WithParamInterface<GameModeType> {};

}  // namespace

TEST_P(LevelGameTest, RandomMovesPlayedToTheEnd) {
    info().PromotionRule = PromotionRule::ANY;
    open(GetParam(), 1);
    // Seeded by level, so the generator gives the same sequence on each run of a level and a
    // different one per level.
    std::mt19937 rng(1234 + static_cast<int>(GetParam()));
    while (!gc()->session().isGameOver() && gc()->session().pliesPlayed() < kPlyCap) {
        // The computer always answers.
        ASSERT_TRUE(waitForHuman()) << "no answer after " << gc()->session().pliesPlayed() << " plies";
        // The wait can end because the computer's answer finished the game; the human side then
        // has no move to pick.
        if (gc()->session().isGameOver()) break;
        ASSERT_TRUE(gc()->session().isPlayerTurn());
        const ktMoveList moves = board().findStrictLegalMoves(gc()->session().playerIsWhite());
        ASSERT_FALSE(moves.empty());
        // The list must not be empty here: size() - 1 would wrap round to a huge upper bound.
        const ktMovePtr& m = moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(rng)];
        const int before = gc()->session().pliesPlayed();
        tapSquare(m->from);
        tapSquare(m->to);
        if (gc()->isChoosingPromotion()) {
            frames(0.4f);
            ASSERT_TRUE(tapButton(gc()->PromotionPopup->Queen));
        }
        // Exactly one ply more: an unchanged count would mean that the taps made no move.
        ASSERT_EQ(gc()->session().pliesPlayed(), before + 1);
        frames(0.55f);
    }
    RecordProperty("plies", gc()->session().pliesPlayed());
    RecordProperty("result", resultTitle());
    if (!gc()->session().isGameOver()) return;  // the cap: every computer turn answered
    EXPECT_FALSE(resultTitle().empty());
    // A finished game is not resumed.
    const auto saved = ChessProgressUtils::LoadSnapShot(static_cast<int>(GetParam()));
    // Either form means nothing to resume: no snapshot at all, or one without moves.
    EXPECT_TRUE(!saved || saved->movesHistory.empty());
    frames(0.4f);
    ASSERT_TRUE(tapButton(gc()->gameOverWindow->continueButton));
    frames(0.8f);
    EXPECT_TRUE(gc()->playWindow->isShown());
    EXPECT_FALSE(gc()->gameOverWindow->isShown());
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelGameTest,
                         ::testing::Values(GameModeType::EASY, GameModeType::MEDIUM, GameModeType::HARD,
                                           GameModeType::EXPERT));
