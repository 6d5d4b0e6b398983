/*
 * Checks AIAgent from its level table to cancelled and replaced requests. The tests that search
 * build a board from FEN, give Solve a callback that counts answers, and wait until an answer came
 * or the agent stopped solving. Answers are compared with the strict legal moves, and board
 * snapshots show whether a search left the position alone. Where a request is dropped, settle
 * waits for the retired engines too, so that a late answer would still be counted.
 */
#include <algorithm>
#include <thread>

#include "support/SearchTestSupport.h"
#include "ai/agent/AIAgent.h"
#include "ai/kt_engine/ktEngine.h"
#include "platform/base/Log.h"
#include "rules/ktCoordinateMoves.h"

namespace {

struct Quiet {
    Quiet() {
        ktEngine::standardOutput = nullptr;
        platform::Log::setQuiet(true);
    }
};
// Globals in one source file are initialised in order, so this takes effect before the tests below
// are registered.
const Quiet quiet;

// In check from a pawn that has just stepped twice, which White may take en passant (e5d6).
const char* const kEnPassantOfChecker = "4k3/8/2p5/3pP3/4K3/8/8/8 w - d6 0 1";

// The promotion piece counts too: the right squares with another promotion are not accepted.
bool isStrictLegal(ktBoard& board, const ktSimpleMove& m) {
    const auto legal = board.findStrictLegalMoves(board.whiteTurnToMove());
    return std::any_of(legal.begin(), legal.end(), [&](const ktMovePtr& l) {
        return l->from == m.from && l->to == m.to && l->promotionTo == m.promotionTo;
    });
}

struct Answers {
    int calls = 0;
    ktMovePtr move;
    // The callback captures this, so the object must stay in place while a request may still call
    // it. A count of 0 shows a dropped answer, 2 one delivered twice.
    AIAgent::OnFinishSolving sink() {
        return [this](const ktMovePtr& m) {
            ++calls;
            move = m;
        };
    }
};

// Waits until every engine of the agent, retired ones included, has ended and its completion ran.
void settle(AIAgent& agent) {
    // Retired engines end at their next node; a worker is idle once its completion has run.
    ASSERT_TRUE(waitFor([&] { return agent.isIdle(); }));
}

TEST(AgentTest, LevelTableBuildsEngineAndDepth) {
    platform::LogCapture log;
    AIAgent easy(0);
    ASSERT_TRUE(easy._aiEasy);
    EXPECT_FALSE(easy._aiAdvance);
    EXPECT_EQ(easy._aiEasy->searchDepthWeak, 2);
    EXPECT_EQ(easy._aiEasy->searchDepthStrong, 3);
    EXPECT_EQ(easy._aiEasy->searchDepthEndGame, 3);

    // Indexed by level; entry 0 is a filler, since level 0 has the easy engine checked above.
    // Level 3 expects depth 4 and the log text "ai_level 5".
    const int depths[] = {0, 1, 2, 4};
    for (int level = 1; level <= 3; ++level) {
        AIAgent agent(level);
        EXPECT_EQ(agent._aiLevel, level);
        EXPECT_FALSE(agent._aiEasy);
        ASSERT_TRUE(agent._aiAdvance);
        EXPECT_TRUE(agent._aiAdvance->init);
        EXPECT_EQ(agent._aiAdvance->depth, depths[level]) << level;
        EXPECT_TRUE(log.contains("ai_level " + std::to_string(level + 2)));
    }
}

TEST(AgentTest, DifficultyAboveSixBehavesAsSix) {
    platform::LogCapture log;
    PelkorManager manager;
    EXPECT_FALSE(manager.EngineMove("4k3/8/8/8/8/8/8/4K3 w - - 0 1").has_value());  // before init: no move
    manager.InitEngineDifficulty(7);
    EXPECT_EQ(manager.depth, 5);
    EXPECT_TRUE(log.contains("ai_level 6"));
    EXPECT_EQ(mailbox::ChessEngine::MAX_PLY, 32);
    EXPECT_EQ(mailbox::ChessEngine::MAX_MOV, 1280);
}

TEST(AgentTest, MoveTextMatching) {
    // Each row holds a position, the board's promotionToAny flag, the text to match and the
    // expected result. The promotion piece is signed by side: e7e8q gives 5 for White and e2e1q
    // gives -5 for Black, while 0 means the move carries none.
    const struct {
        const char* fen;
        bool promotionToAny;
        const char* text;
        bool found;
        int promotionTo;
    } cases[] = {
        {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", true, "e7e8q", true, 5},
        {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", true, "e7e8n", true, 3},
        {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", true, "e7e8Q", true, 5},   // only the letter is lower-cased
        {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", true, "E7E8Q", false, 0},  // square names are exact
        {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", true, "e7e8", false, 0},   // several candidates, none plain
        {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", true, "e7e8x", false, 0},  //
        {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", false, "e7e8n", true, 0},  // one candidate: letter not compared
        {"K7/8/8/8/8/8/4p3/4k3 b - - 0 1", true, "e2e1n", false, 0},  // e1 taken by the king
        {"K7/8/8/8/8/8/4p3/7k b - - 0 1", true, "e2e1n", true, -3},   //
        {"K7/8/8/8/8/8/4p3/7k b - - 0 1", true, "e2e1q", true, -5},   //
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", false, "e2e4", true, 0},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", false, "e2e5", false, 0},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", false, "i2i4", false, 0},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", false, "e2", false, 0},
    };
    for (const auto& c : cases) {
        auto board = boardFromFEN(c.fen, c.promotionToAny);
        ASSERT_TRUE(board) << c.fen;
        const ktMovePtr m = AIAgent::_moveFromText(*board, c.text);
        EXPECT_EQ(m != nullptr, c.found) << c.fen << " " << c.text;
        if (m) {
            EXPECT_EQ(m->promotionTo, c.promotionTo) << c.text;
        }
    }
}

TEST(AgentTest, EveryLevelAnswersWithALegalMoveAndLeavesTheBoardAlone) {
    for (int level = 0; level <= 3; ++level) {
        auto board = boardFromFEN(kMiddlegame);
        const std::string before = snapshotOf(*board);
        AIAgent agent(level);
        Answers a;
        agent.Solve(*board, a.sink());
        // The wait also ends when the agent stops solving without an answer; the next line then
        // reports the missing call.
        ASSERT_TRUE(waitFor([&] { return a.calls > 0 || !agent.isSolving(); })) << level;
        ASSERT_EQ(a.calls, 1) << level;
        EXPECT_TRUE(isStrictLegal(*board, *a.move)) << level;
        EXPECT_EQ(snapshotOf(*board), before) << level;
    }
}

TEST(AgentTest, AnEngineTextIsPlayedOnlyAsTheMoveItNames) {
    // The king on e4 could legally go to d3 or f5, but square names match in lower case only.
    // "E4F5" must therefore bring no callback, like a missing text, and not some other legal move.
    const struct {
        std::optional<std::string> text;
        const char* played;  // empty: no callback
    } cases[] = {
        {std::string("e4d3"), "e4d3"},
        {std::nullopt, ""},
        {std::string("E4F5"), ""},
    };
    for (const auto& c : cases) {
        auto board = boardFromFEN(kEnPassantOfChecker);
        AIAgent agent(1);
        Answers a;
        // Board and callback are set by hand and the completion is called directly, so no search
        // runs and the agent receives exactly the row's text.
        agent._board = board.get();
        agent._onFinishSolvingAction = a.sink();
        agent.onAIAdvanceFinishSolving(c.text);
        ASSERT_EQ(a.calls, *c.played ? 1 : 0) << c.played;
        if (a.move) {
            EXPECT_EQ(rules::coordinateText(*a.move), c.played);
        }
    }
}

TEST(AgentTest, CancelSolvingWhenIdleDoesNothing) {
    // Level 0 has the easy engine and level 3 the advanced one, so both kinds are cancelled while
    // idle and must still answer afterwards.
    for (int level : {0, 3}) {
        AIAgent agent(level);
        agent.CancelSolving();
        auto board = boardFromFEN(kMiddlegame);
        Answers a;
        agent.Solve(*board, a.sink());
        ASSERT_TRUE(waitFor([&] { return a.calls > 0 || !agent.isSolving(); }));
        EXPECT_EQ(a.calls, 1) << level;
    }
}

// Cancelling at each stage of a request drops its answer and leaves the game's board as it was;
// a new request right after it gets an answer without waiting for the cancelled one.
struct CancelCase {
    int level;
    int stage;  // 0 at once, 1 while searching, 2 after the search, before its completion ran
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter
// of a failing case.
void PrintTo(const CancelCase& c, std::ostream* os) {
    *os << "level " << c.level << " stage " << c.stage;
}

class AgentThreadsTest : public ::testing::TestWithParam<CancelCase> {};

TEST_P(AgentThreadsTest, CancelledRequestIsDroppedAndTheNextOneAnswers) {
    const auto [level, stage] = GetParam();
    auto board = boardFromFEN(kMiddlegame);
    const std::string before = snapshotOf(*board);
    AIAgent agent(level);
    agent.setBookEnabled(false);
    Answers first;
    agent.Solve(*board, first.sink());
    // Stage 1 spins until the easy engine has counted its first node, so the cancel falls after
    // the search began. Stage 2 spins until a completion is queued for the main thread, and the
    // cancel comes before that queue is run.
    if (stage == 1 && agent._aiEasy) {
        while (agent._aiEasy->nodes.load() == 0) std::this_thread::yield();
    } else if (stage == 2) {
        while (platform::MainThread::pending() == 0) std::this_thread::yield();
    }
    agent.CancelSolving();
    EXPECT_EQ(snapshotOf(*board), before);

    Answers second;
    agent.Solve(*board, second.sink());
    ASSERT_TRUE(waitFor([&] { return second.calls > 0 || !agent.isSolving(); }));
    // Without this wait, a late answer to the first request could arrive after the count was
    // checked and go unnoticed.
    settle(agent);
    EXPECT_EQ(first.calls, 0);
    ASSERT_EQ(second.calls, 1);
    EXPECT_TRUE(isStrictLegal(*board, *second.move));
    EXPECT_EQ(snapshotOf(*board), before);
}

// stage indexes the list, so it must stay within 0 to 2. CancelCase{0, 1} becomes
// "Level0WhileSearching"; GoogleTest allows only letters, digits and underscores in such names.
std::string cancelName(const ::testing::TestParamInfo<CancelCase>& info) {
    const char* const stages[] = {"AtOnce", "WhileSearching", "BeforeCompletion"};
    return "Level" + std::to_string(info.param.level) + stages[info.param.stage];
}

// Stage 1 is listed for level 0 alone, because its wait reads _aiEasy; without that engine the
// case would cancel at once, just like stage 0.
INSTANTIATE_TEST_SUITE_P(Stages, AgentThreadsTest,
                         ::testing::Values(CancelCase{0, 0}, CancelCase{0, 1}, CancelCase{0, 2},
                                           CancelCase{3, 0}, CancelCase{3, 2}, CancelCase{4, 0},
                                           CancelCase{4, 2}),
                         cancelName);

TEST(AgentThreadsTest, SolveWhileTheLastRequestRunsReplacesIt) {
    for (int level : {0, 3, AIAgent::kMasterLevel}) {
        auto board = boardFromFEN(kMiddlegame);
        AIAgent agent(level);
        agent.setBookEnabled(false);
        Answers first, second;
        agent.Solve(*board, first.sink());
        // No CancelSolving comes in between, so the agent itself has to retire the first request.
        agent.Solve(*board, second.sink());
        ASSERT_TRUE(waitFor([&] { return second.calls > 0 || !agent.isSolving(); }));
        settle(agent);
        EXPECT_EQ(first.calls, 0) << level;
        EXPECT_EQ(second.calls, 1) << level;
    }
}

// Master told to hurry ends its search through its stop flag and still plays a legal move.
TEST(AgentThreadsTest, HurriedMasterAnswersALegalMove) {
    auto board = boardFromFEN(kMiddlegame);
    AIAgent agent(AIAgent::kMasterLevel);
    agent.setBookEnabled(false);
    Answers a;
    agent.Solve(*board, a.sink());
    // Follows Solve directly, so the search has hardly begun. Unlike after CancelSolving, an
    // answer is still expected.
    EXPECT_TRUE(agent.HurrySolving());
    ASSERT_TRUE(waitFor([&] { return a.calls > 0 || !agent.isSolving(); }));
    ASSERT_EQ(a.calls, 1);
    EXPECT_TRUE(isStrictLegal(*board, *a.move));
    // Shows that the search was cut short; a search that ran to its natural end would pass the
    // checks above as well.
    EXPECT_TRUE(agent._aiAdvance->masterResult.stopped);
}

}  // namespace
