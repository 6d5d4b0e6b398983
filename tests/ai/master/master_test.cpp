#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "ai/master/MasterEngine.h"
#include "ai/master/SearchRequest.h"

namespace {

bool isLegal(std::string_view fen, const std::string& text) {
    mailbox::ChessEngine e;
    if (!e.Initialize(fen)) return false;
    const auto legal = e.LegalMoves();
    return std::any_of(legal.begin(), legal.end(), [&](mailbox::Move m) { return m.ToString() == text; });
}

master::Limits depthOnly(int depth) {
    master::Limits l;
    l.depth = depth;
    l.useBook = false;
    return l;
}

TEST(MasterSearch, FindsMates) {
    struct Case {
        const char* fen;
        int mate;  // moves, negative when the side to move is mated
        const char* move;  // the only mating move, or empty
    };
    const Case cases[] = {
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 1, "a1a8"},
        {"k7/8/2K5/8/8/8/8/7R w - - 0 1", 2, ""},
        {"k7/2K5/8/8/8/8/8/1R6 b - - 0 1", -1, "a8a7"},
        // The hundredth ply without a capture or pawn move draws unless it mates: the mate in one is
        // the only win left, and a mate one ply later is none.
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 99 80", 1, "a1a8"},
        {"k7/8/1K6/8/8/8/8/2R5 w - - 99 80", 1, "c1c8"},
    };
    for (const Case& c : cases) {
        master::MasterEngine engine;
        const master::Result r = engine.search(c.fen, depthOnly(8));
        ASSERT_TRUE(r.move) << c.fen;
        EXPECT_TRUE(isLegal(c.fen, *r.move)) << c.fen << " " << *r.move;
        EXPECT_EQ(r.mate, c.mate) << c.fen << " score " << r.score;
        if (*c.move) {
            EXPECT_EQ(*r.move, c.move) << c.fen;
        }
        EXPECT_FALSE(r.pv.empty());
        EXPECT_EQ(r.pv.front(), *r.move);
    }
}

// Whatever ends the search, and however early, it answers with a legal move of the position.
TEST(MasterSearch, StoppedSearchStillAnswersLegally) {
    const char* fen = "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3";
    std::atomic<bool> stop{true};
    std::int64_t fakeNow = 0;
    master::Limits byFlag = depthOnly(master::kMaxDepth);
    byFlag.stop = &stop;
    master::Limits byClock = depthOnly(master::kMaxDepth);
    byClock.timeMs = 50;
    byClock.clockMs = [&fakeNow] { return fakeNow += 10; };  // every reading is 10 ms later
    master::Limits byNodes = depthOnly(master::kMaxDepth);
    byNodes.nodes = 3000;
    for (const master::Limits* limits : {&byFlag, &byClock, &byNodes}) {
        master::MasterEngine engine;
        const master::Result r = engine.search(fen, *limits);
        ASSERT_TRUE(r.move);
        EXPECT_TRUE(isLegal(fen, *r.move)) << *r.move;
        EXPECT_TRUE(r.stopped);
        EXPECT_LT(r.depth, master::kMaxDepth);
    }
}

TEST(MasterSearch, ExcludedRootMovesAreNotPlayed) {
    master::MasterEngine engine;
    master::Limits limits = depthOnly(4);
    limits.excludedRootMoves = {"a1a8"};
    const master::Result r = engine.search("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", limits);
    ASSERT_TRUE(r.move);
    EXPECT_NE(*r.move, "a1a8");
    EXPECT_FALSE(r.mate && *r.mate == 1);

    // Nothing left to play: no move.
    limits.excludedRootMoves = {"h1g1", "h1h2"};
    EXPECT_FALSE(engine.search("8/8/8/8/8/5k2/8/7K w - - 0 1", limits).move);
}

// A position of the game met again in the search is a draw: the losing side heads for it.
TEST(MasterSearch, GameHistoryMakesRepetitionADraw) {
    const char* fen = "k7/8/8/8/8/8/4Q3/n3K2R b K - 10 40";
    const char* afterKb8 = "1k6/8/8/8/8/8/4Q3/n3K2R w K - 11 41";
    master::MasterEngine engine;
    const master::Result alone = engine.search(fen, depthOnly(5));
    EXPECT_LT(alone.score, -500);

    const master::Result withHistory = engine.search(fen, depthOnly(5), {afterKb8, fen, afterKb8});
    ASSERT_TRUE(withHistory.move);
    EXPECT_EQ(*withHistory.move, "a8b8");
    EXPECT_EQ(withHistory.score, 0);

    // The key leaves out the move counters and an en passant square nobody can use.
    EXPECT_EQ(engine.keyOf(fen), engine.keyOf("k7/8/8/8/8/8/4Q3/n3K2R b K - 0 1"));
    EXPECT_NE(engine.keyOf(fen), engine.keyOf("k7/8/8/8/8/8/4Q3/n3K2R w K - 0 1"));
    EXPECT_EQ(engine.keyOf("4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1"), engine.keyOf("4k3/8/8/8/4P3/8/8/4K3 b - - 0 1"));
}

// A request sent to another module (the web page's search worker) arrives whole, and its answer too.
TEST(SearchRequest, TravelsAsTextAndIsAnswered) {
    master::SearchRequest request;
    request.fen = "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1";
    request.history = {"6k1/5ppp/8/8/8/8/8/R6K b - - 0 1", "6k1/5ppp/8/8/8/8/8/R6K w - - 0 1"};
    request.limits.depth = 3;
    request.limits.nodes = 5000;
    request.limits.timeMs = 700;
    request.limits.softTimeMs = 120;
    request.limits.useBook = false;
    request.limits.excludedRootMoves = {"a1a2", "a1a3"};
    const auto back = master::decodeRequest(master::encodeRequest(request));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->fen, request.fen);
    EXPECT_EQ(back->history, request.history);
    EXPECT_EQ(back->limits.depth, 3);
    EXPECT_EQ(back->limits.nodes, 5000u);
    EXPECT_EQ(back->limits.timeMs, 700);
    EXPECT_EQ(back->limits.softTimeMs, 120);
    EXPECT_FALSE(back->limits.useBook);
    EXPECT_EQ(back->limits.excludedRootMoves, request.limits.excludedRootMoves);
    EXPECT_FALSE(master::decodeRequest("depth 3\n"));  // no position
    EXPECT_FALSE(master::decodeRequest("fen x\nspeed 3\n"));

    master::SearchService service;
    for (const auto engine : {master::SearchRequest::Engine::Master, master::SearchRequest::Engine::Mailbox}) {
        request.engine = engine;
        const auto answer = master::decodeResult(master::encodeResult(service.run(request)));
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->move, "a1a8");
        EXPECT_GT(answer->nodes, 0u);
        EXPECT_FALSE(answer->pv.empty());
    }
    EXPECT_EQ(master::decodeResult(master::encodeResult(service.run(request)))->mate, std::nullopt);
    request.engine = master::SearchRequest::Engine::Master;
    EXPECT_EQ(master::decodeResult(master::encodeResult(service.run(request)))->mate, 1);
    EXPECT_FALSE(master::decodeResult("score 3\n"));
}

}  // namespace
