// The agent around the engines: the game's history, the rule that a won game is not drawn away, and
// that every move it plays is one the rules board allows and the engine chose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/SearchTestSupport.h"
#include "ai/agent/AIAgent.h"
#include "ai/agent/MoveChoice.h"
#include "ai/kt_engine/ktEngine.h"
#include "platform/base/Log.h"
#include "rules/ktCoordinateMoves.h"

namespace {

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find(' ', at);
        out.push_back(text.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return out;
}

// The board after the moves, and its records as a game's board holds them.
std::unique_ptr<ktBoard> played(const std::string& fen, const std::string& moves) {
    auto board = fen.empty() ? std::make_unique<ktBoard>() : readFen(fen, false).board;
    std::string error;
    EXPECT_TRUE(rules::playCoordinateMoves(*board, moves.empty() ? std::vector<std::string>{} : split(moves), error))
        << error;
    return board;
}

// A mailbox engine as a level's manager makes it, without the book.
struct LevelEngine {
    explicit LevelEngine(int level) {
        manager.InitEngineDifficulty(level + 2);
        manager.setBookEnabled(false);
        manager.e_normal->mopUp = true;
    }
    PelkorManager manager;
    mailbox::ChessEngine& engine() { return *manager.e_normal; }
};

TEST(AgentHistoryTest, RepetitionsCountOverTheGameGiven) {
    const std::string shuffle = "g1f3 g8f6 f3g1 f6g8";
    const struct {
        const char* start;
        std::string moves;
        int times;
    } cases[] = {
        {"", "", 1},
        {"", shuffle, 2},
        {"", shuffle + " " + shuffle, 3},
        {"", "e2e4 e7e5 " + shuffle, 2},  // a new start: the position after e7e5 twice
        {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "a1a2 e8d8 a2a1 d8e8", 1},  // castling right lost: a new position
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a2 e8d8 a2a1 d8e8", 2},
        // After the double step an en passant capture was possible: not the same position as later.
        {"4k3/8/8/8/4p3/8/3P4/4K3 w - - 0 1", "d2d4 e8d8 e1d1 d8e8 d1e1", 1},
        {"4k3/8/8/8/8/8/3P4/4K3 w - - 0 1", "d2d4 e8d8 e1d1 d8e8 d1e1", 2},  // no pawn to take it
    };
    AIAgent agent(1);  // one agent throughout: the replay goes on from the last request, or starts again
    for (const auto& c : cases) {
        const auto board = played(c.start, c.moves);
        agent.setHistory(c.start, board->moves);
        EXPECT_EQ(agent.historyPlies(), static_cast<int>(board->moves.size())) << c.moves;
        EXPECT_EQ(agent.timesSeen(*board), c.times) << c.start << " " << c.moves;
    }
    // A board the history does not reach counts its own position once.
    const auto other = played("", "d2d4");
    EXPECT_EQ(agent.timesSeen(*other), 1);
}

TEST(AgentRuleTest, AWinningSideNeitherRepeatsThriceNorStalemates) {
    platform::LogCapture log;
    const struct {
        const char* name;
        const char* fen;
        int level;
        bool markEnginesMove;  // its position counted twice already: the move would repeat it a third time
        bool winning;
    } cases[] = {
        {"rook stalemates the cornered king", "k1K5/8/8/8/8/7R/8/8 w - - 0 1", 1, false, true},
        {"king step stalemates", "8/8/8/8/8/8/3Q4/5k1K w - - 0 1", 1, false, true},
        {"third repetition a rook up", "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", 2, true, true},
        {"third repetition a queen up", "6k1/5ppp/8/8/8/8/5PPP/Q5K1 w - - 0 1", 3, true, true},
        {"even: the repetition is the engine's to weigh", "6k1/5ppp/8/8/8/8/5PPP/6K1 w - - 0 1", 2, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto board = boardFromFEN(c.fen);
        ASSERT_TRUE(board);
        LevelEngine level(c.level);
        const std::string fen = board->boardToFEN();
        const std::string own = level.engine().GetNextMove(fen, std::nullopt, level.manager.depth).value_or("none");
        const ktMovePtr ownMove = agent::moveFromText(*board, own);
        ASSERT_TRUE(ownMove) << own;

        agent::Job job;
        job.board = board;
        job.depth = level.manager.depth;
        job.seen[agent::positionKey(*board)] = 1;
        if (c.markEnginesMove) {
            board->move(ownMove);
            job.seen[agent::positionKey(*board)] = 2;
            board->revert();
        }
        // The case shows the rule at work only when the engine alone would draw.
        ASSERT_TRUE(agent::drawsTheGame(*board, ownMove, job.seen)) << own;
        ASSERT_EQ(agent::materialLead(*board, true) >= agent::kWinningLead, c.winning);

        const agent::Choice choice = agent::choose(level.engine(), job, {});
        ASSERT_TRUE(choice.move);
        const ktMovePtr played = agent::moveFromText(*board, *choice.move);
        ASSERT_TRUE(played) << *choice.move;
        if (c.winning) {
            EXPECT_FALSE(agent::drawsTheGame(*board, played, job.seen)) << *choice.move;
            EXPECT_GE(choice.report.score, agent::kLeadKeptScore);
        } else {
            // Not ahead: the engine decides, knowing the move repeats.
            const std::string told = level.engine().GetNextMove(fen, own, level.manager.depth).value_or("none");
            EXPECT_EQ(*choice.move, told);
        }
    }
}

// Moves after which the side behind can force the draw: a capture that leaves no one the material to
// mate, or checks that come round (the positions come from Expert's games against Stockfish, which drew
// them so). Each with a move that gets away. No history: the cycles are found within the checks.
TEST(AgentRuleTest, AWinningSideSeesTheDrawTheOtherSideForces) {
    const struct {
        const char* name;
        const char* fen;
        int level;                 // whose own move it is
        const char* forcedDraw;    // the level's own move
        const char* getsAway;
    } cases[] = {
        {"the queen takes a bishop and the other queen checks from g6 and h6 for ever",
         "r1b2rk1/ppp5/7Q/3B4/8/6PP/PP5K/3q4 b - - 6 28", 3, "d1d5", "f8f7"},
        {"the queen takes a rook and the other queen takes h6 with check, then checks for ever",
         "r1b2r1k/ppp5/6Qp/8/8/6PP/PP2q1BK/3R4 b - - 2 24", 3, "e2d1", "e2e3"},
        {"the knight leaves the pawn to the king: a lone knight cannot mate", "8/8/8/8/8/3kP3/8/5N1K w - - 0 1", 0,
         "f1g3", "h1g2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto board = boardFromFEN(c.fen);
        ASSERT_TRUE(board);
        const agent::PositionCounts seen{{agent::positionKey(*board), 1}};
        const ktMovePtr draws = agent::moveFromText(*board, c.forcedDraw);
        const ktMovePtr away = agent::moveFromText(*board, c.getsAway);
        ASSERT_TRUE(draws && away);
        EXPECT_TRUE(agent::drawsTheGame(*board, draws, seen));
        EXPECT_FALSE(agent::drawsTheGame(*board, away, seen));
        if (c.level == 0) continue;

        LevelEngine level(c.level);
        ASSERT_EQ(level.engine().GetNextMove(board->boardToFEN(), std::nullopt, level.manager.depth), c.forcedDraw);
        agent::Job job;
        job.board = board;
        job.depth = level.manager.depth;
        job.seen = seen;
        const agent::Choice choice = agent::choose(level.engine(), job, {});
        ASSERT_TRUE(choice.move);
        const ktMovePtr played = agent::moveFromText(*board, *choice.move);
        ASSERT_TRUE(played) << *choice.move;
        EXPECT_FALSE(agent::drawsTheGame(*board, played, seen)) << *choice.move;
        EXPECT_GE(choice.report.score, agent::kLeadKeptScore);
    }
}

// Won games given away where the checks above see nothing: a perpetual whose ways out cost the side
// ahead a piece, or one that starts further away, or an attack that leaves the side behind better
// (positions from Expert's games against Stockfish, which drew them). The short search of the probe
// sees them; Expert's own move is the one that gives the win away, and it plays another.
TEST(AgentRuleTest, TheProbeSeesTheWinGoWhereTheChecksSeeNothing) {
    const struct {
        const char* name;
        const char* fen;
        const char* forcedDraw;  // Expert's own move
    } cases[] = {
        {"the king steps back to h2 and the other queen checks it for ever",
         "3Q4/2p2pk1/1bNp4/3P4/2P1P3/5q1K/PP3P2/R4R2 w - - 2 28", "h3h2"},
        {"the rook takes on b7 and the queen checks from f6 and h4 for ever",
         "r2r3k/pR5p/5p2/5Q2/4p2q/PBn1P3/5PP1/6K1 b - - 4 31", "a8b8"},
        {"the rook goes to a8 and the queen and knight come at the king: the side behind is better",
         "1Q3bk1/5pp1/4b3/8/8/1P2B3/2qN1PPP/R1n1K3 w - - 9 39", "a1a8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine each: its move depends on what it searched before.
        LevelEngine level(3);
        const auto probe = [&]() -> master::MasterEngine& { return level.manager.drawProbe(); };
        auto board = boardFromFEN(c.fen);
        ASSERT_TRUE(board);
        const agent::PositionCounts seen{{agent::positionKey(*board), 1}};
        const ktMovePtr draws = agent::moveFromText(*board, c.forcedDraw);
        ASSERT_TRUE(draws);
        ASSERT_EQ(level.engine().GetNextMove(board->boardToFEN(), std::nullopt, level.manager.depth), c.forcedDraw);
        EXPECT_FALSE(agent::drawsTheGame(*board, draws, seen));
        EXPECT_TRUE(agent::probeSeesTheOtherSideHold(probe(), *board, draws, {}));

        agent::Job job;
        job.board = board;
        job.depth = level.manager.depth;
        job.seen = seen;
        job.probe = probe;
        const agent::Choice choice = agent::choose(level.engine(), job, {});
        ASSERT_TRUE(choice.move);
        EXPECT_NE(*choice.move, c.forcedDraw);
        const ktMovePtr played = agent::moveFromText(*board, *choice.move);
        ASSERT_TRUE(played) << *choice.move;
        EXPECT_FALSE(agent::probeSeesTheOtherSideHold(probe(), *board, played, {})) << *choice.move;
        EXPECT_GE(choice.report.score, agent::kLeadKeptScore);
    }
}

// A knight against a pawn: taking the pawn leaves a lone knight, which cannot mate, and ends the game
// drawn; the pawn on the board is the only way to win. The levels take it; the agent keeps it.
TEST(AgentRuleTest, ALoneKnightLeavesTheLastPawnOnTheBoard) {
    const struct {
        const char* fen;
        const char* capture;
    } cases[] = {
        {"8/8/1N6/8/p6k/8/8/6K1 w - - 0 1", "b6a4"},
        {"8/8/8/8/8/4p2k/8/5NK1 w - - 0 1", "f1e3"},
    };
    for (const int levelNumber : {1, 3}) {
        LevelEngine level(levelNumber);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.fen) + " level " + std::to_string(levelNumber));
            auto board = boardFromFEN(c.fen);
            ASSERT_TRUE(board);
            ASSERT_EQ(level.engine().GetNextMove(board->boardToFEN(), std::nullopt, level.manager.depth), c.capture);
            EXPECT_TRUE(agent::capturesIntoDeadDraw(*board, agent::moveFromText(*board, c.capture)));
            agent::Job job;
            job.board = board;
            job.depth = level.manager.depth;
            job.seen[agent::positionKey(*board)] = 1;
            const agent::Choice choice = agent::choose(level.engine(), job, {});
            ASSERT_TRUE(choice.move);
            EXPECT_NE(*choice.move, c.capture);
            EXPECT_FALSE(agent::capturesIntoDeadDraw(*board, agent::moveFromText(*board, *choice.move)));
            EXPECT_GT(choice.report.score, 0);
        }
    }
}

// Less than 3 points ahead on the board, but the search scores a piece about to fall: the rule holds
// already. The answers stand for the searches; the first one's move reaches a position seen before.
TEST(AgentRuleTest, AScoreFarAheadCountsAsAWinningLead) {
    const struct {
        int firstScore;
        const char* played;
    } cases[] = {
        {agent::kWinningScore, "a1a7"},
        {agent::kWinningScore - 1, "a1a8"},  // not ahead enough: the engine's move stands
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstScore);
        agent::Job job;
        job.board = boardFromFEN("1n4k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1");  // a rook against a knight
        ASSERT_LT(agent::materialLead(*job.board, true), agent::kWinningLead);
        job.seen[agent::positionKey(*job.board)] = 1;
        job.board->move(agent::moveFromText(*job.board, "a1a8"));
        job.seen[agent::positionKey(*job.board)] = 1;
        job.board->revert();
        std::size_t calls = 0;
        const agent::Choice choice = agent::decide(
            job,
            [&](const agent::SearchCall&, agent::Report& report) -> std::optional<std::string> {
                report.score = calls == 0 ? c.firstScore : agent::kLeadKeptScore;
                return calls++ == 0 ? "a1a8" : "a1a7";
            },
            {});
        ASSERT_TRUE(choice.move);
        EXPECT_EQ(*choice.move, c.played);
    }
}

TEST(AgentRuleTest, TheEasiestLevelKeepsTheRuleToo) {
    // Easy searches the rules board itself; it is asked here from a position only to show the rule.
    auto board = boardFromFEN("k1K5/8/8/8/8/7R/8/8 w - - 0 1");
    AIAgent agent(0);
    ktMovePtr answer;
    agent.Solve(*board, [&](const ktMovePtr& m) { answer = m; });
    ASSERT_TRUE(waitFor([&] { return answer || !agent.isSolving(); }));
    ASSERT_TRUE(answer);
    agent::PositionCounts seen{{agent::positionKey(*board), 1}};
    const ktMovePtr same = agent::moveFromText(*board, rules::coordinateText(*answer));
    ASSERT_TRUE(same);
    EXPECT_FALSE(agent::drawsTheGame(*board, same, seen)) << rules::coordinateText(*answer);
}

TEST(AgentRuleTest, AMoveTheRulesBoardRefusesIsSearchedAgainWithoutIt) {
    // The engine's answers in turn, as a search would give them; the calls record what each was told.
    const struct {
        const char* name;
        std::vector<std::string> answers;
        std::string played;
        std::vector<std::string> excludedLast;
    } cases[] = {
        {"a move the board does not list", {"e2e5", "e2e4"}, "e2e4", {"e2e5"}},
        {"two in a row", {"e1e3", "a1a3", "g1f3"}, "g1f3", {"e1e3", "a1a3"}},
        {"no answer at all: the first legal move", {}, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::LogCapture log;
        agent::Job job;
        job.board = boardFromFEN("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
        job.seen[agent::positionKey(*job.board)] = 1;
        std::size_t calls = 0;
        std::vector<std::string> excludedLast;
        const agent::Choice choice = agent::decide(
            job,
            [&](const agent::SearchCall& call, agent::Report&) -> std::optional<std::string> {
                excludedLast = call.excluded;
                return calls < c.answers.size() ? std::optional(c.answers[calls++]) : std::nullopt;
            },
            {});
        ASSERT_TRUE(choice.move);
        if (c.played.empty()) {
            EXPECT_TRUE(log.contains("no engine move"));
            EXPECT_TRUE(agent::moveFromText(*job.board, *choice.move));
            continue;
        }
        EXPECT_EQ(*choice.move, c.played);
        EXPECT_EQ(excludedLast, c.excludedLast);
        for (std::size_t i = 0; i + 1 < c.answers.size(); ++i)
            EXPECT_TRUE(log.contains("engine move " + c.answers[i] + " is not legal on the rules board"));
    }
}

// The published perft positions, where the two boards' rules differ if anywhere.
const char* const kSuite[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
};

TEST(AgentRuleTest, EveryAnswerAtTheSuitePositionsAndTheirChildrenIsTheEnginesAndLegal) {
    LevelEngine level(1);
    int searches = 0;
    for (const char* fen : kSuite) {
        auto root = boardFromFEN(fen, true);
        ASSERT_TRUE(root) << fen;
        std::vector<std::shared_ptr<ktBoard>> boards{root};
        for (const auto& m : root->findStrictLegalMoves(root->whiteTurnToMove())) {
            std::shared_ptr<ktBoard> child = root->duplicate();
            child->promotionToAny = true;
            child->move(agent::moveFromText(*child, rules::coordinateText(*m)));
            boards.push_back(child);
        }
        for (const auto& board : boards) {
            const bool hasMoves = !board->findStrictLegalMoves(board->whiteTurnToMove()).empty();
            platform::LogCapture log;
            agent::Job job;
            job.board = board;
            job.depth = level.manager.depth;
            job.seen[agent::positionKey(*board)] = 1;
            const std::string before = board->boardToFEN();
            const agent::Choice choice = agent::choose(level.engine(), job, {});
            ++searches;
            EXPECT_EQ(board->boardToFEN(), before);
            ASSERT_EQ(choice.move.has_value(), hasMoves) << before;
            if (!choice.move) continue;
            EXPECT_TRUE(agent::moveFromText(*board, *choice.move)) << before << " " << *choice.move;
            EXPECT_FALSE(log.contains("no engine move")) << before;
        }
    }
    EXPECT_GT(searches, 150);
}

}  // namespace
