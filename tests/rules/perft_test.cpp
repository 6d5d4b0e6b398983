// The rules board against the published perft suites, and against the mailbox engine's board node by node.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "ai/mailbox/ChessEngine.h"
#include "rules/RulesFen.h"
#include "rules/ktBoard.h"
#include "rules/ktCoordinateMoves.h"
#include "support/PerftSuites.h"

namespace {

using Suite = test_support::PerftSuite;
using test_support::kPerftSuites;

std::unique_ptr<ktBoard> suiteBoard(const Suite& s) {
    auto board = readFen(s.fen, false).board;
    if (board) board->promotionToAny = true;
    return board;
}

// Depths up to 3 run everywhere; the deeper ones carry the slow label.
class RulesPerft : public ::testing::TestWithParam<Suite> {};

TEST_P(RulesPerft, ShallowMatchesPublished) {
    const Suite& s = GetParam();
    auto board = suiteBoard(s);
    ASSERT_TRUE(board);
    const auto before = board->squares;
    for (std::size_t d = 1; d <= s.counts.size() && d <= 3; ++d)
        EXPECT_EQ(board->perft(static_cast<int>(d)), s.counts[d - 1]) << s.name << " depth " << d;
    EXPECT_EQ(board->squares, before);
}

TEST_P(RulesPerft, SlowDeepMatchesPublished) {
    const Suite& s = GetParam();
    auto board = suiteBoard(s);
    ASSERT_TRUE(board);
    for (std::size_t d = 4; d <= s.counts.size(); ++d)
        EXPECT_EQ(board->perft(static_cast<int>(d)), s.counts[d - 1]) << s.name << " depth " << d;
}

// Walks the rules board and the mailbox board through the same tree, plyLeft plies below this node; at
// every node visited the two strict legal sets must be equal. Returns false at the first node where they
// differ, naming the line.
bool sameLegalSets(ktBoard& rules, mailbox::ChessEngine& engine, int plyLeft, std::string& line) {
    std::set<std::string> ours;
    for (const auto& m : rules.findStrictLegalMoves(rules.whiteTurnToMove()))
        ours.insert(rules::coordinateText(*m));
    // The first stage, which the Easy level searches below its root, offers the same moves.
    std::set<std::string> firstStage;
    for (const auto& m : rules.findLegalMoves(rules.whiteTurnToMove(), false))
        if (m->to != rules.illegalCellIndex) firstStage.insert(rules::coordinateText(*m));
    if (firstStage != ours) {
        line += " (the first stage differs)";
        return false;
    }
    std::set<std::string> theirs;
    for (const mailbox::Move& m : engine.LegalMoves()) theirs.insert(m.ToString().value_or("?"));
    if (ours != theirs) {
        std::string only;
        for (const auto& t : ours)
            if (!theirs.count(t)) only += " +" + t;
        for (const auto& t : theirs)
            if (!ours.count(t)) only += " -" + t;
        line += " (rules board" + only + ")";
        return false;
    }
    if (plyLeft == 0) return true;
    const auto list = rules.findStrictLegalMoves(rules.whiteTurnToMove());
    const auto engineMoves = engine.LegalMoves();
    for (const auto& m : list) {
        const std::string text = rules::coordinateText(*m);
        const auto found = std::find_if(engineMoves.begin(), engineMoves.end(),
                                        [&](const mailbox::Move& e) { return e.ToString() == text; });
        rules.move(m);
        engine.Make(*found);
        const std::size_t at = line.size();
        line += " " + text;
        const bool same = sameLegalSets(rules, engine, plyLeft - 1, line);
        engine.TakeBack();
        rules.revert();
        if (!same) return false;
        line.resize(at);
    }
    return true;
}

void expectSameLegalSets(const Suite& s, int depth) {
    auto board = suiteBoard(s);
    ASSERT_TRUE(board);
    mailbox::ChessEngine engine(1u);
    ASSERT_TRUE(engine.Initialize(s.fen));
    std::string line = s.name;
    EXPECT_TRUE(sameLegalSets(*board, engine, depth - 1, line)) << line;
}

// The nodes of the tree to depth 3 (every move of it checked on both boards).
TEST_P(RulesPerft, LegalSetsEqualTheMailboxBoards) {
    expectSameLegalSets(GetParam(), 3);
}

INSTANTIATE_TEST_SUITE_P(Suites, RulesPerft, ::testing::ValuesIn(kPerftSuites),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Perft, StartPositionLeavesTheBoardAsItWas) {
    ktBoard b;
    EXPECT_EQ(b.perft(0), 1u);
    EXPECT_EQ(b.perft(3), 8902u);
    EXPECT_EQ(b.squares, ktBoard::defaultStartPosition);
    EXPECT_TRUE(b.moves.empty());
}

}  // namespace
