// The book's table walk, its random choice, and the built-in book against the engine's own moves.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "ai/mailbox/ChessEngine.h"

namespace mailbox {
namespace {

constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Keys 100, 250, 400 with two, one and three moves.
const std::int32_t kIdx[] = {100, 2, 150, 1, 150, 3};
const std::int16_t kMoves[] = {11, 12, 21, 31, 32, 33};

TEST(MailboxBook, WalkFindsOnlyExactKeys) {
    OBookMem book(kIdx, kMoves, 5u);
    struct Case {
        std::int32_t key;
        std::set<std::int16_t> allowed;
    };
    const Case cases[] = {
        {-5, {0}},  {0, {0}},    {50, {0}},           {100, {11, 12}},
        {200, {0}}, {250, {21}}, {400, {31, 32, 33}}, {500, {0}},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 10; ++i) EXPECT_TRUE(c.allowed.count(book.OBookGet(c.key))) << "key " << c.key;
    }
}

TEST(MailboxBook, MovesOfAPositionAreChosenAboutEquallyOften) {
    OBookMem book(kIdx, kMoves, 12345u);
    std::map<std::int16_t, int> seen;
    for (int i = 0; i < 3000; ++i) ++seen[book.OBookGet(400)];
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& [move, count] : seen) {
        EXPECT_GT(count, 850) << move;
        EXPECT_LT(count, 1150) << move;
    }
    // The same seed gives the same choices.
    OBookMem a(kIdx, kMoves, 99u), b(kIdx, kMoves, 99u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a.OBookGet(400), b.OBookGet(400));
}

TEST(MailboxBook, BuiltInTablesAreWellFormed) {
    OBookMem book(1u);
    ASSERT_GT(book.PositionCount(), 100);
    std::int64_t key = 0;
    std::size_t total = 0;
    for (int k = 0; k < book.PositionCount(); ++k) {
        ASSERT_GT(book.ob_idx[2 * k], 0) << "keys must be positive and strictly increasing";
        key += book.ob_idx[2 * k];
        ASSERT_LE(key, INT32_MAX);
        ASSERT_GE(book.ob_idx[2 * k + 1], 1);
        ASSERT_LE(book.ob_idx[2 * k + 1], 9);
        total += static_cast<std::size_t>(book.ob_idx[2 * k + 1]);
    }
    EXPECT_EQ(total, book.ob_moves.size());
    // The last key is found.
    EXPECT_FALSE(book.MovesOf(static_cast<std::int32_t>(key)).empty());
    EXPECT_NE(book.OBookGet(static_cast<std::int32_t>(key)), 0);
}

// Every book move is legal where it stands, and every book position is reachable from the start by
// book moves within the first five moves.
void walkBook(ChessEngine& e, int depth, std::map<std::int32_t, int>& reached, int& illegal) {
    if (depth > 9) return;
    const std::int32_t key = e.GetHashCode();
    const auto moves = e.oBook.MovesOf(key);
    if (moves.empty()) return;
    const auto known = reached.find(key);
    if (known != reached.end() && known->second <= depth) return;
    reached[key] = depth;
    for (const std::int16_t bm : moves) {
        const Move m = e.FindLegalMove(
            Move{static_cast<std::uint8_t>(bm / 256), static_cast<std::uint8_t>(bm % 256), 0, 0});
        if (m == Move::Empty) {
            ++illegal;
            ADD_FAILURE() << "book move " << bm << " not legal at depth " << depth;
            continue;
        }
        ASSERT_TRUE(e.Make(m));
        walkBook(e, depth + 1, reached, illegal);
        e.TakeBack();
    }
}

TEST(MailboxBook, BuiltInBookMovesAreLegalAndEveryPositionIsReached) {
    ChessEngine e(1u);
    ASSERT_TRUE(e.Initialize(kStart));
    std::map<std::int32_t, int> reached;
    int illegal = 0;
    walkBook(e, 0, reached, illegal);
    EXPECT_EQ(illegal, 0);
    std::set<std::int32_t> tableKeys;
    std::int32_t key = 0;
    for (int k = 0; k < e.oBook.PositionCount(); ++k) tableKeys.insert(key += e.oBook.ob_idx[2 * k]);
    std::set<std::int32_t> reachedKeys;
    for (const auto& [k, depth] : reached) reachedKeys.insert(k);
    EXPECT_EQ(reachedKeys, tableKeys);
}

TEST(MailboxBook, EngineUsesTheBookOnlyUpToMoveFive) {
    ChessEngine e(1u);
    // After 1. e4 e5: the position is in the book at move 2.
    const char* fen2 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2";
    ASSERT_TRUE(e.Initialize(fen2));
    const auto bookMoves = e.oBook.MovesOf(e.GetHashCode());
    ASSERT_FALSE(bookMoves.empty());

    e.nodes = 0;
    const auto fromBook = e.GetNextMove(fen2, std::nullopt, 4);
    ASSERT_TRUE(fromBook.has_value());
    EXPECT_EQ(e.nodes, 0u);
    const Move m = Move::ParseRegularCAN(*fromBook);
    bool listed = false;
    for (const auto bm : bookMoves) listed |= bm == m.from * 256 + m.to;
    EXPECT_TRUE(listed);

    // Full-move 6 (a game that came back to this placement later): not looked up, searched.
    e.nodes = 0;
    EXPECT_TRUE(
        e.GetNextMove("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 6", std::nullopt, 1));
    EXPECT_GT(e.nodes, 0u);
}

TEST(MailboxBook, AnIllegalBookMoveIsNotPlayed) {
    ChessEngine e(1u);
    ASSERT_TRUE(e.Initialize(kStart));
    // A book whose entry for the start position is e2e5, which the position does not allow.
    static std::int32_t idx[2];
    static const std::int16_t moves[] = {52 * 256 + 28};
    idx[0] = e.GetHashCode();
    idx[1] = 1;
    e.oBook = OBookMem(idx, moves, 1u);
    e.nodes = 0;
    const auto move = e.GetNextMove(kStart, std::nullopt, 1);
    ASSERT_TRUE(move.has_value());
    EXPECT_NE(*move, "e2e5");
    EXPECT_GT(e.nodes, 0u);
}

}  // namespace
}  // namespace mailbox
