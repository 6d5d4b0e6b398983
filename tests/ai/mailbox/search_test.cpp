// GetNextMove and the search: mates, draws, limits, repetition, abort and cancellation.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "ai/mailbox/ChessEngine.h"

namespace mailbox {
namespace {

// Full-move 6 keeps the book out of these searches.
constexpr const char* kStart6 = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 6";
constexpr const char* kMateInOne = "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 6";

// Counts the deepening steps: Think asks before each one.
struct StepCounter {
    int calls = 0;
    int cancelFromCall = 1 << 30;  // answers "cancel" from this call on
    CancelRequested fn() {
        return [this] { return ++calls >= cancelFromCall; };
    }
};

TEST(MailboxSearch, MateInOneIsPlayedAndStopsDeepening) {
    ChessEngine e(1u);
    StepCounter steps;
    EXPECT_EQ(e.GetNextMove(kMateInOne, std::nullopt, 4, steps.fn()), "a1a8");
    EXPECT_EQ(steps.calls, 2);
    const ThinkReport report = e.Analyze(kMateInOne, 4);
    EXPECT_EQ(report.move, "a1a8");
    EXPECT_EQ(report.score, 10000 - 1);
}

TEST(MailboxSearch, PromotionIsWrittenWithItsLetter) {
    ChessEngine e(1u);
    EXPECT_EQ(e.GetNextMove("8/4P3/8/8/8/8/k7/4K3 w - - 0 6", std::nullopt, 1), "e7e8q");
}

TEST(MailboxSearch, NoMoveWhenCheckmatedOrStalemated) {
    const char* fens[] = {"R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 6", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 6"};
    for (const char* fen : fens) {
        ChessEngine e(1u);
        EXPECT_EQ(e.GetNextMove(fen, std::nullopt, 3), std::nullopt) << fen;
    }
}

TEST(MailboxSearch, FiftyMoveClockMakesEveryLineADraw) {
    ChessEngine e(1u);
    const char* winning = "4k3/8/8/8/8/8/8/3QK3 w - - 99 60";
    const char* drawn = "4k3/8/8/8/8/8/8/3QK3 w - - 100 60";
    EXPECT_GT(e.Analyze(winning, 1).score, 800);
    const ThinkReport report = e.Analyze(drawn, 2);
    EXPECT_EQ(report.score, 0);
    EXPECT_TRUE(report.move.has_value());
}

TEST(MailboxSearch, DepthIsClampedToOneThroughTen) {
    struct Case {
        int requested;
        int steps;
    };
    for (const Case c : {Case{0, 1}, Case{-3, 1}, Case{3, 3}, Case{25, 10}}) {
        ChessEngine e(1u);
        StepCounter steps;
        EXPECT_TRUE(e.GetNextMove("k7/8/8/8/8/8/8/7K w - - 0 6", std::nullopt, c.requested, steps.fn()));
        EXPECT_EQ(steps.calls, c.steps) << "requested " << c.requested;
    }
}

TEST(MailboxSearch, RepetitionCandidateScoresZero) {
    ChessEngine e(1u);
    const auto move = e.GetNextMove(kMateInOne, "a1a8", 3);
    ASSERT_TRUE(move.has_value());
    EXPECT_NE(*move, "a1a8");
}

TEST(MailboxSearch, CancellationIsSeenBetweenDeepeningSteps) {
    struct Case {
        int depth;
        int cancelFromCall;
        bool expectMove;
    };
    const Case cases[] = {
        {3, 1, false},       // requested before the first step
        {3, 2, false},       // requested during step 1 of 3
        {1, 2, true},        // requested during the last step: its move stands
        {2, 1 << 30, true},  // never requested
    };
    for (const auto& c : cases) {
        ChessEngine e(1u);
        StepCounter steps;
        steps.cancelFromCall = c.cancelFromCall;
        const auto move = e.GetNextMove(kStart6, std::nullopt, c.depth, steps.fn());
        EXPECT_EQ(move.has_value(), c.expectMove) << "depth " << c.depth << " cancel " << c.cancelFromCall;
    }
}

// A stop that comes before the search has set `thinking` must not be lost (AbortMove alone would be).
TEST(MailboxSearch, StopBeforeTheSearchIsKeptUntilCleared) {
    ChessEngine e(1u);
    e.StopMove();
    EXPECT_EQ(e.GetNextMove(kStart6, std::nullopt, 3), std::nullopt);
    EXPECT_EQ(e.GetNextMove(kStart6, std::nullopt, 3), std::nullopt);
    e.ClearStop();
    EXPECT_TRUE(e.GetNextMove(kStart6, std::nullopt, 1).has_value());
}

class MoveListLimit : public ::testing::Test {
  protected:
    void TearDown() override { ChessEngine::MAX_MOV = 1280; }
};

TEST_F(MoveListLimit, OverflowEndsWithTheBestRootMoveSoFar) {
    ChessEngine reference(1u);
    const auto depthTwo = reference.GetNextMove(kStart6, std::nullopt, 2);
    ASSERT_TRUE(depthTwo.has_value());

    // 40 entries hold plies 0 and 1 of the start position; step 3 overflows at ply 2.
    ChessEngine::MAX_MOV = 40;
    ChessEngine small(1u);
    EXPECT_EQ(small.GetNextMove(kStart6, std::nullopt, 3), depthTwo);

    // Too small even for the root: nothing was recorded.
    ChessEngine::MAX_MOV = 10;
    ChessEngine tiny(1u);
    EXPECT_EQ(tiny.GetNextMove(kStart6, std::nullopt, 3), std::nullopt);
}

TEST(MailboxSearchThreads, BusyEngineRefusesAndAbortStopsTheSearch) {
    ChessEngine e(1u);
    std::optional<std::string> result;
    // Counts the deepening steps: the second one asks once depth 1 is searched, so the search is running
    // and an abort keeps a root move.
    std::atomic<int> steps{0};
    std::thread worker([&] {
        result = e.GetNextMove("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 6",
                               std::nullopt, 10, [&] {
                                   steps.fetch_add(1);
                                   steps.notify_all();
                                   return false;
                               });
    });
    for (int seen = steps.load(); seen < 2; seen = steps.load()) steps.wait(seen);
    EXPECT_EQ(e.GetNextMove(kStart6, std::nullopt, 1), std::nullopt);
    e.AbortMove();
    worker.join();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->size(), 4u);
    // The engine is free again.
    EXPECT_TRUE(e.GetNextMove(kStart6, std::nullopt, 1).has_value());
}

TEST(MailboxSearch, NodesCountSearchAndQuiescenceCalls) {
    ChessEngine e(1u);
    // Depth 1 from the start: the root, 20 children at depth 0 (each a Search and a QuiescentSearch call).
    EXPECT_EQ(e.Analyze(kStart6, 1).nodes, 1u + 20u * 2u);
}

}  // namespace
}  // namespace mailbox

namespace mailbox {
namespace {

// Move, score and node count of depth-4 searches. The move order and therefore every count follow from
// the generation order and the sort; a faster attack test or evaluation must leave them unchanged.
TEST(MailboxSearch, DepthFourSearchesAreReproducedNodeForNode) {
    struct Case {
        const char* fen;
        const char* move;
        int score;
        std::uint64_t nodes;
    };
    const Case cases[] = {
        {"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3", "d2d4", 18, 13856},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", "d5e6", 42, 111706},
        {"2r2rk1/pp3ppp/2n1pn2/q2p4/3P4/P1NBPN2/1PQ2PPP/R4RK1 b - - 0 14", "a5c7", -296, 115415},
        {"8/5pk1/6p1/3R4/7P/6P1/r4P2/6K1 w - - 0 40", "d5d7", 73, 8107},
    };
    ChessEngine e(1u);
    for (const auto& c : cases) {
        const ThinkReport r = e.Analyze(c.fen, 4);
        EXPECT_EQ(r.move, c.move) << c.fen;
        EXPECT_EQ(r.score, c.score) << c.fen;
        EXPECT_EQ(r.nodes, c.nodes) << c.fen;
    }
}

}  // namespace
}  // namespace mailbox

namespace mailbox {
namespace {

// The plain first-entry-pivot scheme; the engine's sort must leave ties in exactly this order.
void referencePartitionSort(std::vector<ValuedMove>& v, int from, int to) {
    while (from < to) {
        const int pivot = v[from].score;
        int i = from + 1, j = to;
        while (i <= j) {
            while (i <= j && v[i].score > pivot) ++i;
            while (i <= j && v[j].score <= pivot) --j;
            if (i < j) std::swap(v[i++], v[j--]);
        }
        std::swap(v[from], v[j]);
        referencePartitionSort(v, from, j - 1);
        from = j + 1;
    }
}

TEST(MailboxSearch, SortKeepsTheSchemesOrderOfTies) {
    std::mt19937 rng(3);
    ChessEngine e(1u);
    for (int round = 0; round < 300; ++round) {
        const int n = 1 + static_cast<int>(rng() % 60);
        const int spread = 1 + static_cast<int>(rng() % 5);  // few distinct scores: many ties
        std::vector<ValuedMove> v(n);
        for (int k = 0; k < n; ++k) {
            v[k].move = Move{static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(k + 1), 0, 0};
            v[k].score = static_cast<int>(rng() % spread);
            if (round % 3 == 0) v[k].score = n - k;  // some lists arrive sorted
        }
        std::copy(v.begin(), v.end(), e.moveList.begin());
        referencePartitionSort(v, 0, n - 1);
        e.QuickSortMoveList(0, n - 1);
        for (int k = 0; k < n; ++k)
            ASSERT_EQ(e.moveList[k].move, v[k].move) << "round " << round << " at " << k;
    }
}

}  // namespace
}  // namespace mailbox
