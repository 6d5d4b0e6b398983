// Reading standard algebraic notation against the engine's legal moves (the book builder relies on it).
#include <gtest/gtest.h>

#include "ai/mailbox/SanMove.h"

namespace mailbox {
namespace {

TEST(MailboxSan, NamesTheLegalMove) {
    struct Case {
        const char* fen;
        const char* san;
        const char* expected;  // nullptr: no move
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e4", "e2e4"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "Nf3", "g1f3"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e5", nullptr},
        {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", "exd5", "e4d5"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "O-O", "e1g1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "O-O-O+", "e8c8"},
        {"4k3/8/8/8/8/8/8/R3K2R w - - 0 1", "O-O", nullptr},
        // Two knights reach d2: the file or the rank decides, the bare piece letter is ambiguous.
        {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "Nd2", nullptr},
        {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "Nbd2", "b1d2"},
        {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "Nfd2", "f3d2"},
        {"4k3/8/8/8/8/8/8/R3K2R w - - 0 1", "R1h2", "h1h2"},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b8=N", "b7b8n"},
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b8", nullptr},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "Kd1!?", "e1d1"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "", nullptr},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "Kz9", nullptr},
    };
    for (const auto& c : cases) {
        ChessEngine e(1u);
        ASSERT_TRUE(e.Initialize(c.fen));
        const Move m = ParseSAN(e, c.san);
        if (c.expected) {
            EXPECT_EQ(m.ToString(), c.expected) << c.fen << " " << c.san;
        } else {
            EXPECT_EQ(m, Move::Empty) << c.fen << " " << c.san;
        }
    }
}

}  // namespace
}  // namespace mailbox
