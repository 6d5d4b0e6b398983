/*
 * Runs ktEngine on small positions and checks the move list it hands back, the depths it picks,
 * its node counts and what cancelling does. Most tests go through solve, which starts a request
 * and waits until the engine is idle before the result is read. Tests of cancelling and of a
 * second request call makeMoveASync themselves, because they have to act while the first is
 * pending. Others call depthFor, the sort or _alfaBeta directly, without a request.
 */
#include <atomic>
#include <thread>

#include "support/SearchTestSupport.h"
#include "ai/kt_engine/ktEngine.h"
#include "rules/ktValueModifiers.h"

namespace {

struct Quiet {
    Quiet() { ktEngine::standardOutput = nullptr; }
};
// At namespace scope, so the constructor has run before the first test starts.
const Quiet quiet;

// A count of 0 means the callback never ran, and list is then empty; more than 1 would show a
// repeated answer, with list holding the last.
struct Result {
    int calls = 0;
    ktMoveList list;
};

// Runs one request to its end and returns what the callback saw.
Result solve(ktEngine& engine, std::shared_ptr<ktBoard> board, bool white) {
    Result r;
    // The callback writes to the local r by reference, so the wait for an idle engine has to come
    // before the return.
    EXPECT_TRUE(engine.makeMoveASync(std::move(board), white, [&r](const ktMoveList& l) {
        ++r.calls;
        r.list = l;
    }));
    EXPECT_TRUE(waitFor([&] { return !engine.isBusy(); }));
    return r;
}

TEST(ktEngineTest, ConstructorSetsDepthsAndEndGameFollowsStrong) {
    ktEngine e(2, 3);
    EXPECT_EQ(e.searchDepthWeak, 2);
    EXPECT_EQ(e.searchDepthStrong, 3);
    EXPECT_EQ(e.searchDepthEndGame, 3);
    EXPECT_TRUE(e.backgroundWorker.WorkerSupportsCancellation);
}

TEST(ktEngineTest, DepthChoiceByMoveCountAndPositionalValue) {
    ktEngine e(2, 3);
    // The constructor set this to 3, the same as the strong depth; 5 makes the three possible
    // answers 2, 3 and 5 distinct.
    e.searchDepthEndGame = 5;
    // This value sits exactly on the delineation and still gets the weak depth; the next move, one
    // above it, gets the strong one. That holds from 10 moves on: with 9, both get the end game
    // depth.
    ktSimpleMove quiet(52, 36, ktValueModifiers::AlphaBeta_Strong_Delineation);
    ktSimpleMove strong(52, 36, ktValueModifiers::AlphaBeta_Strong_Delineation + 1);
    const struct {
        const ktSimpleMove* move;
        std::size_t count;
        int depth;
    } cases[] = {
        {&quiet, 9, 5}, {&strong, 9, 5}, {&quiet, 10, 2}, {&strong, 10, 3}, {&strong, 40, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(e.depthFor(*c.move, c.count), c.depth) << c.move->positionalVal << " of " << c.count;
}

TEST(ktEngineTest, SortPutsTheBestForTheSideFirst) {
    for (const bool white : {true, false}) {
        ktMoveList list;
        for (int v : {5, -3, 12, 0, 7}) {
            list.push_back(std::make_shared<ktSimpleMove>(0, 1, 0));
            list.back()->val = v;
        }
        ktEngine::_sortMovesOnBoardValue(list, white);
        EXPECT_EQ(list.front()->val, white ? 12 : -3);
        EXPECT_EQ(list.back()->val, white ? -3 : 12);
    }
}

TEST(ktEngineTest, ExactlyOneLegalMoveIsReturnedWithoutSearch) {
    // Black king h8 in check from the rook on a8: only Kh7 remains.
    auto board = boardFromFEN("R6k/8/5K2/8/8/8/8/8 b - - 0 1");
    ASSERT_TRUE(board);
    ASSERT_EQ(board->findStrictLegalMoves(false).size(), 1u);
    ktEngine e(2, 3);
    const Result r = solve(e, board, false);
    EXPECT_EQ(r.calls, 1);
    ASSERT_EQ(r.list.size(), 1u);
    // The move is in the list although no node was counted, so the shortcut still has to fill the
    // list and set finished.
    EXPECT_EQ(e.nodes.load(), 0u);
    EXPECT_TRUE(e.finished);
}

TEST(ktEngineTest, NoLegalMoveGivesNoCallback) {
    auto board = boardFromFEN("R6k/6Q1/6K1/8/8/8/8/8 b - - 0 1");  // mated: Qg7 is guarded
    ASSERT_TRUE(board);
    ASSERT_TRUE(board->findStrictLegalMoves(false).empty());
    ktEngine e(2, 3);
    // The request is accepted, as solve expects, yet ends without calling back: a caller has to
    // watch isBusy, not wait for the callback alone.
    EXPECT_EQ(solve(e, board, false).calls, 0);
}

TEST(ktEngineTest, TakesAHangingQueenForEitherSide) {
    const struct {
        const char* fen;
        bool white;
        const char* move;
    } cases[] = {
        {"4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", true, "e4d5"},
        {"4k3/8/8/3p4/4Q3/8/8/4K3 b - - 0 1", false, "d5e4"},
    };
    for (const auto& c : cases) {
        auto board = boardFromFEN(c.fen);
        ASSERT_TRUE(board) << c.fen;
        ktEngine e(2, 3);
        const Result r = solve(e, board, c.white);
        ASSERT_EQ(r.calls, 1) << c.fen;
        EXPECT_EQ(board->SquareNames[r.list.front()->from] + board->SquareNames[r.list.front()->to], c.move);
        // Best first for the side that moves.
        for (const auto& m : r.list) {
            if (c.white) {
                EXPECT_LE(m->val, r.list.front()->val);
            } else {
                EXPECT_GE(m->val, r.list.front()->val);
            }
        }
        EXPECT_EQ(e.currentBoardValue, board->Evaluate());
    }
}

TEST(ktEngineTest, SameAnswerOnEveryRun) {
    auto first = boardFromFEN(kMiddlegame);
    ktEngine e(1, 1);
    const Result a = solve(e, first, true);
    // The same engine is asked again on a fresh board, so anything kept from the first request
    // must not change moves, order or values.
    const Result b = solve(e, boardFromFEN(kMiddlegame), true);
    ASSERT_EQ(a.list.size(), b.list.size());
    for (std::size_t i = 0; i < a.list.size(); ++i) {
        EXPECT_EQ(a.list[i]->from, b.list[i]->from);
        EXPECT_EQ(a.list[i]->to, b.list[i]->to);
        EXPECT_EQ(a.list[i]->val, b.list[i]->val);
    }
}

TEST(ktEngineTest, ChildEqualToTheBoundDoesNotCutOff) {
    // Black has made its move; with White to reply and a window of exactly the first reply's value,
    // that reply ties the bound. A cut on equality would stop after it (2 nodes); the search must go on.
    auto board = boardFromFEN("4k3/8/8/8/8/8/8/R3K3 b - - 0 1");
    ASSERT_TRUE(board);
    ktEngine e(1, 1);
    // Set by hand because no request is made: _alfaBeta is called below on the test's own thread.
    e._board = board;
    const ktMoveList roots = board->findStrictLegalMoves(false);
    ASSERT_FALSE(roots.empty());
    const ktMovePtr root = roots.front();
    board->move(root);
    const ktMoveList replies = board->findLegalMoves(true, false);
    ASSERT_GE(replies.size(), 2u);
    board->move(replies.front());
    const std::int32_t v = board->Evaluate();
    board->revert();
    // Replies no better than the first keep the loop going; stop counting at the first better one.
    std::size_t expected = 1;
    for (const auto& reply : replies) {
        ++expected;
        board->move(reply);
        const bool better = board->Evaluate() > v;
        board->revert();
        if (better) break;
    }
    // Takes back the root move too, since _alfaBeta plays it itself; the snapshot taken next must
    // match again after the call.
    board->revert();
    const std::string before = snapshotOf(*board);
    e.nodes = 0;
    e._alfaBeta(root, 1, v, v, true);
    EXPECT_GE(e.nodes.load(), 3u);
    EXPECT_EQ(e.nodes.load(), expected);
    EXPECT_EQ(snapshotOf(*board), before);
}

TEST(ktEngineTest, SecondRequestWhileBusyIsRefusedAndLeavesTheRunningOneAlone) {
    auto board = boardFromFEN(kMiddlegame);
    ktEngine e(3, 3);
    int calls = 0;
    ASSERT_TRUE(e.makeMoveASync(board, true, [&](const ktMoveList&) { ++calls; }));
    auto other = boardFromFEN("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    // Adding 100 instead of 1 would show in the final count which of the two callbacks had run.
    EXPECT_FALSE(e.makeMoveASync(other, true, [&](const ktMoveList&) { calls += 100; }));
    EXPECT_EQ(e._board, board);
    e.CancelThinking();
    EXPECT_TRUE(waitFor([&] { return !e.isBusy(); }));
    EXPECT_EQ(calls, 0);
}

// Cancellation at each stage: no callback, the board as it was, and the engine usable again.
class ktEngineThreadsTest : public ::testing::TestWithParam<int> {};

TEST_P(ktEngineThreadsTest, CancelledRequestNeverCallsBack) {
    const int stage = GetParam();
    auto board = boardFromFEN(kMiddlegame);
    const std::string before = snapshotOf(*board);
    // Deep enough that the search is still running when it is cancelled during it.
    ktEngine e(stage == 2 ? 1 : 4, stage == 2 ? 1 : 4);
    int calls = 0;
    ASSERT_TRUE(e.makeMoveASync(board, true, [&](const ktMoveList&) { ++calls; }));
    // Stage 0 skips both waits and cancels straight after the request. In stage 1 a node count
    // above zero proves that the search has begun.
    if (stage == 1) {
        while (e.nodes.load() == 0) std::this_thread::yield();
    } else if (stage == 2) {
        // The search has ended and posted its completion; the main thread has not run it yet.
        while (platform::MainThread::pending() == 0) std::this_thread::yield();
    }
    // In stage 2 the completion is already queued, so cancelling must still keep it from calling
    // back when it runs during the wait below.
    e.CancelThinking();
    ASSERT_TRUE(waitFor([&] { return !e.isBusy(); }));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(e.finished);
    EXPECT_EQ(snapshotOf(*board), before);

    // Depth 0 keeps this second request short; it only has to show that the earlier cancel does
    // not carry over.
    e.searchDepthWeak = e.searchDepthStrong = e.searchDepthEndGame = 0;
    const Result r = solve(e, boardFromFEN(kMiddlegame), true);
    EXPECT_EQ(r.calls, 1);
}

std::string stageName(const ::testing::TestParamInfo<int>& info) {
    const char* const names[] = {"BeforeSearch", "DuringSearch", "BeforeCompletion"};
    // Indexed by the stage number, so the order must match the branches in the test and the values
    // 0 to 2 below.
    return names[info.param];
}
INSTANTIATE_TEST_SUITE_P(Stages, ktEngineThreadsTest, ::testing::Values(0, 1, 2), stageName);

TEST(ktEngineTest, CancelWhenIdleDoesNothing) {
    ktEngine e(2, 3);
    e.CancelThinking();
    EXPECT_FALSE(e.isBusy());
    // A cancel with nothing running must not be remembered and stop the next request.
    const Result r = solve(e, boardFromFEN("4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1"), true);
    EXPECT_EQ(r.calls, 1);
}

}  // namespace
