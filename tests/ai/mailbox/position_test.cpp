// FEN reading, generation order and scores, make/take back, attacks and the position hash.
#include <gtest/gtest.h>

#include <random>

#include "ai/mailbox/ChessEngine.h"

namespace mailbox {
namespace {

// Both positions give the side to move all four castling rights. In the start position castling is
// blocked by pieces, in the second the squares between kings and rooks are empty and many captures
// are available, so the tests that use both cover quiet and busy boards.
constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* kKiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

// Turns a square name into the engine's index, which starts at a8 = 0 and runs along the ranks
// down to h1 = 63. For e4 this gives 4 + 8 * (8 - 4) = 36. The name is not checked, so it must be
// two valid characters.
int sq(const char* name) {
    return (name[0] - 'a') + 8 * (8 - (name[1] - '0'));
}

// Copies the current ply's entries out of the engine's move list, so the result stays valid when a
// later generation or Make writes to that list. A generation call has to come first.
std::vector<ValuedMove> plyMoves(ChessEngine& e) {
    return {e.PlyMovesBegin(), e.PlyMovesEnd()};
}

// Finds the first entry whose text equals the given one. The result points into the caller's
// vector, so that vector must be a named variable that outlives the pointer; null means the move
// was not generated.
const ValuedMove* findMove(const std::vector<ValuedMove>& list, const char* text) {
    for (const auto& vm : list)
        if (vm.move.ToString() == text) return &vm;
    return nullptr;
}

TEST(MailboxFen, ReadsEveryField) {
    ChessEngine e(1u);
    ASSERT_TRUE(e.Initialize("r3k2r/8/8/8/4Pp2/8/8/R3K2R b Kq e3 7 23"));
    EXPECT_EQ(e.side, DARK);
    EXPECT_EQ(e.xside, LIGHT);
    // Each castling right has its own bit: K is 1, Q is 2, k is 4 and q is 8, so "Kq" reads as 9.
    EXPECT_EQ(e.castle, 1 | 8);
    // The target is stored as a square index, e3 = 4 + 8 * 5 = 44, with -1 standing for no target.
    EXPECT_EQ(e.ep, 44);
    EXPECT_EQ(e.fifty, 7);
    EXPECT_EQ(e.moves, 23);
    EXPECT_EQ(e.piece[sq("e4")], PAWN);
    EXPECT_EQ(e.color[sq("e4")], LIGHT);
    EXPECT_EQ(e.color[sq("f4")], DARK);
    EXPECT_EQ(e.piece[sq("a8")], ROOK);
    EXPECT_EQ(e.color[sq("d4")], EMPTY);
}

TEST(MailboxFen, RejectsMissingFieldsAndBadNumbers) {
    const char* bad[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - x 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1.5",
        "",
    };
    // Both entry points must refuse the text: Initialize reports false, and GetNextMove passes the
    // failure on as an absent move instead of searching.
    for (const char* fen : bad) {
        ChessEngine e(1u);
        EXPECT_FALSE(e.Initialize(fen)) << fen;
        EXPECT_EQ(e.GetNextMove(fen, std::nullopt, 2), std::nullopt) << fen;
    }
}

TEST(MailboxFen, DropsCastlingRightsWithoutKingOrRookAtHome) {
    // A right with nothing to castle with would otherwise put a rook on h1 when the move is taken back.
    ChessEngine e(1u);
    ASSERT_TRUE(e.Initialize("4k3/8/8/8/8/8/8/R3K3 w KQkq - 0 1"));
    // Just the rook on a1 and the king on e1 are at home, so of the four rights in the text only Q
    // (2) survives.
    EXPECT_EQ(e.castle, 2);
}

// By the index formula h0 would be 7 + 8 * 8 = 71, past the last square 63. It has to become -1
// before generation reads the squares around the target, which the Perft call then exercises.
TEST(MailboxFen, OffBoardEnPassantIsIgnored) {
    ChessEngine e(1u);
    ASSERT_TRUE(e.Initialize("4k3/8/8/8/8/8/8/4K2P w - h0 0 1"));
    EXPECT_EQ(e.ep, -1);
    EXPECT_GT(e.Perft(2), 0u);
}

TEST(MailboxMoves, StartPositionOrderAndScores) {
    ChessEngine e(1u);
    ASSERT_TRUE(e.Initialize(kStart));
    ASSERT_TRUE(e.GeneratePlyMoves());
    const auto list = plyMoves(e);
    std::vector<std::string> texts;
    for (const auto& vm : list) texts.push_back(*vm.move.ToString());
    // Squares are visited in index order: the pawns (48..55) before the knights (57, 62).
    const std::vector<std::string> expected = {"a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4", "d2d3", "d2d4",
                                               "e2e3", "e2e4", "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4",
                                               "b1a3", "b1c3", "g1f3", "g1h3", "e1g1", "e1c1"};
    EXPECT_EQ(texts, expected);
    // Entry 9 is e2e4 and entry 8 is e2e3. Both carry the pawn flag 16, and the double step adds
    // 8, which is what makes Make set the en passant target.
    EXPECT_EQ(list[9].move.bits, 24);
    EXPECT_EQ(list[8].move.bits, 16);
    // Quiet moves take their score from the history table, which is still all zero in a new
    // engine, so the first 20 entries tie.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(list[i].score, 0);
    // Castling is generated on the rights alone; its target holds a piece, so it scores like a capture
    // of it by the king (Make refuses it).
    EXPECT_EQ(list[20].score, 1000000 + 10 * KNIGHT - KING);
    EXPECT_EQ(list[21].score, 1000000 + 10 * BISHOP - KING);
    EXPECT_FALSE(e.Make(list[20].move));
}

// A capture scores 1000000 plus ten times the victim minus the attacker, with PAWN = 0 and QUEEN =
// 4. A pawn taking a queen gets 1000040 and a queen taking a pawn gets 999996, so valuable victims
// with cheap attackers sort first.
TEST(MailboxMoves, CaptureAndPromotionScores) {
    ChessEngine e(1u);
    // White pawn d4 can take a queen on e5; white queen h4 can take a pawn on h7; pawn b7 promotes.
    ASSERT_TRUE(e.Initialize("4k3/1P5p/8/4q3/3P3Q/8/8/K7 w - - 0 1"));
    ASSERT_TRUE(e.GeneratePlyMoves());
    const auto list = plyMoves(e);
    const auto* pxq = findMove(list, "d4e5");
    const auto* qxp = findMove(list, "h4h7");
    ASSERT_TRUE(pxq && qxp);
    EXPECT_EQ(pxq->score, 1000000 + 40 - 0);
    EXPECT_EQ(qxp->score, 1000000 + 0 - 4);
    // Flag 1 marks a capture and 16 a pawn move, together 17.
    EXPECT_EQ(pxq->move.bits, 17);
    std::vector<std::string> promos;
    for (const auto& vm : list) {
        if (vm.move.bits & MOVE_PROMOTE) {
            promos.push_back(*vm.move.ToString());
            EXPECT_EQ(vm.score, 1000000 + 10 * vm.move.promote);
            // The push to b8 takes nothing, so the capture flag 1 is absent and only pawn (16) and
            // promotion (32) are set.
            EXPECT_EQ(vm.move.bits, 16 | 32);
        }
    }
    // The four promotions are generated from knight up to queen. The order matters because equal
    // scores and list positions feed the sort, and through it the search.
    EXPECT_EQ(promos, (std::vector<std::string>{"b7b8n", "b7b8b", "b7b8r", "b7b8q"}));
}

TEST(MailboxMoves, CaptureGenerationKeepsOnlyCapturesPromotionsAndEnPassant) {
    ChessEngine e(1u);
    ASSERT_TRUE(e.Initialize("8/1P6/6k1/3pP3/8/2n5/1P6/K6R w - d6 0 1"));
    ASSERT_TRUE(e.GeneratePlyCaptureMoves());
    std::vector<std::string> texts;
    for (const auto& vm : plyMoves(e)) texts.push_back(*vm.move.ToString());
    // The e5 pawn (28) stands before the b2 pawn (49) in index order, yet e5d6 comes last: en
    // passant captures are appended after the scan of the board.
    EXPECT_EQ(texts, (std::vector<std::string>{"b7b8n", "b7b8b", "b7b8r", "b7b8q", "b2c3", "e5d6"}));
}

TEST(MailboxMoves, CastlingIsGeneratedAndMakeChecksTheSquares) {
    struct Case {
        const char* fen;
        const char* move;
        bool allowed;
    };
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", true},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1c1", true},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8g8", true},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", true},
        {"r3k2r/8/8/8/8/8/4r3/R3K2R w KQkq - 0 1", "e1g1", false},  // in check
        {"r3k2r/8/8/8/8/8/5r2/R3K2R w KQkq - 0 1", "e1g1", false},  // f1 attacked
        {"r3k2r/8/8/8/8/8/3r4/R3K2R w KQkq - 0 1", "e1c1", false},  // d1 attacked
        {"r3k2r/8/8/8/8/8/1r6/R3K2R w KQkq - 0 1", "e1c1", true},   // only b1 attacked
        {"r3k2r/8/8/8/8/8/8/RN2K2R w KQkq - 0 1", "e1c1", false},   // b1 occupied
    };
    for (const auto& c : cases) {
        ChessEngine e(1u);
        ASSERT_TRUE(e.Initialize(c.fen));
        ASSERT_TRUE(e.GeneratePlyMoves());
        const auto list = plyMoves(e);
        const auto* m = findMove(list, c.move);
        // The move must be in the list even in the refused cases, since generation looks at the
        // rights and leaves the occupied and attacked squares to Make.
        ASSERT_NE(m, nullptr) << c.fen << " " << c.move;
        EXPECT_EQ(m->move.bits, 2);
        const auto before = e.piece;
        EXPECT_EQ(e.Make(m->move), c.allowed) << c.fen << " " << c.move;
        if (c.allowed) {
            const bool white = c.move[1] == '1';
            const bool isShort = c.move[2] == 'g';
            // The rook lands beside the king: f1 = 56 + 5 and d1 = 56 + 3 for White, f8 = 5 and d8
            // = 3 for Black.
            const int rookTo = (white ? 56 : 0) + (isShort ? 5 : 3);
            EXPECT_EQ(e.piece[rookTo], ROOK);
            e.TakeBack();
        }
        // Holds on both paths: after a successful Make the TakeBack has undone the king and rook
        // moves, and after a refusal Make itself must have left the board as it was.
        EXPECT_EQ(e.piece, before);
    }
}

// The state that a Make and TakeBack pair has to bring back. The arrays are held by value, so a
// snapshot does not change with the engine, and the defaulted comparison covers each field.
struct Snapshot {
    std::array<int, 64> color, piece;
    int side, xside, castle, ep, fifty, ply;
    bool operator==(const Snapshot&) const = default;
};
Snapshot snap(const ChessEngine& e) {
    // The values are matched to the fields by position. Several share a type, so a changed order
    // in the struct would still compile and mix them up.
    return {e.color, e.piece, e.side, e.xside, e.castle, e.ep, e.fifty, e.ply};
}

// The engine's attack test looks outward from the square; this is the piece-by-piece scan it replaces.
bool referenceAttacks(const ChessEngine& e, int square, int s) {
    for (int i = 0; i < 64; ++i) {
        if (e.color[i] != s) continue;
        const int p = e.piece[i];
        if (p == PAWN) {
            // LIGHT pawns move toward lower indices. From e4 (36) they attack d5 (27) and f5 (29).
            // The file tests stop wrapping: from a4 (32), 32 - 9 = 23 would be h6.
            if (s == LIGHT) {
                if (i % 8 != 0 && i - 9 == square) return true;
                if (i % 8 != 7 && i - 7 == square) return true;
            } else {
                if (i % 8 != 0 && i + 7 == square) return true;
                if (i % 8 != 7 && i + 9 == square) return true;
            }
            continue;
        }
        for (int j = 0; j < ChessEngine::offsets[p]; ++j) {
            for (int n = i;;) {
                // mailbox64 maps the square onto a padded board, the step is added there, and
                // mailbox maps back, giving -1 once the step leaves the board. Adding the step to
                // a plain 0..63 index would wrap around the edges.
                n = ChessEngine::mailbox[ChessEngine::mailbox64[n] + ChessEngine::offset[p][j]];
                if (n == -1) break;
                // The target is compared before the blocker test, so an occupied square counts as
                // attacked whichever side holds it, while squares behind it do not. Pieces that do
                // not slide stop after one step.
                if (n == square) return true;
                if (e.color[n] != EMPTY || !ChessEngine::slide[p]) break;
            }
        }
    }
    return false;
}

// The capture generation finds first blockers on bitboards; this is the square-by-square walk it replaces,
// with the same order, flags and scores.
std::vector<ValuedMove> referenceCaptures(const ChessEngine& e) {
    std::vector<ValuedMove> out;
    const int side = e.side, xside = e.xside;
    auto add = [&](int from, int to, int bits) {
        auto mv = [&](int promote, int b) {
            return Move{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to),
                        static_cast<std::uint8_t>(promote), static_cast<std::uint8_t>(b)};
        };
        // A pawn reaching the last rank becomes four entries and returns early, so a capturing
        // promotion is scored by the new piece alone and the victim is ignored.
        if ((bits & MOVE_PAWN) && (side == LIGHT ? to <= 7 : to >= 56)) {
            for (int p = KNIGHT; p <= QUEEN; ++p)
                out.push_back({mv(p, bits | MOVE_PROMOTE), 1000000 + 10 * p});
            return;
        }
        // An en passant target square is empty, so that capture falls to the history score and
        // does not get the 1000000 of other captures.
        const int score =
            e.color[to] != EMPTY ? 1000000 + 10 * e.piece[to] - e.piece[from] : e.heuristicHistory[from][to];
        out.push_back({mv(0, bits), score});
    };
    for (int i = 0; i < 64; ++i) {
        if (e.color[i] != side) continue;
        const int p = e.piece[i];
        if (p == PAWN) {
            const int forward = side == LIGHT ? -8 : 8;
            if (i % 8 != 0 && e.color[i + forward - 1] == xside) add(i, i + forward - 1, 17);
            if (i % 8 != 7 && e.color[i + forward + 1] == xside) add(i, i + forward + 1, 17);
            // A plain push belongs in the capture list only when it promotes, so the pawn must be
            // one step from the last rank: indices 8..15 for LIGHT and 48..55 for DARK.
            if ((side == LIGHT ? i <= 15 : i >= 48) && e.color[i + forward] == EMPTY) add(i, i + forward, 16);
            continue;
        }
        for (int j = 0; j < ChessEngine::offsets[p]; ++j) {
            for (int n = i;;) {
                n = ChessEngine::mailbox[ChessEngine::mailbox64[n] + ChessEngine::offset[p][j]];
                if (n == -1) break;
                // The first occupied square ends the ray. It yields a move if the other side holds
                // it; an own piece just blocks.
                if (e.color[n] != EMPTY) {
                    if (e.color[n] == xside) add(i, n, 1);
                    break;
                }
                if (!ChessEngine::slide[p]) break;
            }
        }
    }
    if (e.ep != -1) {
        // The capturing pawns stand one row behind the target as seen by the mover. For White and
        // d6 (19) these are c5 (26) and e5 (28), tried in that order.
        const int back = side == LIGHT ? 8 : -8;
        for (const int from : {e.ep + back - 1, e.ep + back + 1}) {
            // With the target on the a file the lower neighbour would wrap: for a6 (16), 16 + 8 -
            // 1 = 23 is h6. The h file has the same problem on the other side.
            const bool wraps = from == e.ep + back - 1 ? e.ep % 8 == 0 : e.ep % 8 == 7;
            if (!wraps && e.color[from] == side && e.piece[from] == PAWN) add(from, e.ep, 21);
        }
    }
    return out;
}

// Random games from busy positions: every Make/TakeBack pair restores the position, and the attack
// test and the capture generation agree with their references.
TEST(MailboxMoves, MakeTakeBackRestoresAndAttacksMatchReference) {
    // The fixed seed makes the chosen games repeatable, so a failure can be reproduced.
    std::mt19937 rng(7);
    const char* fens[] = {kStart, kKiwipete,
                          "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
                          "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"};
    for (const char* fen : fens) {
        for (int game = 0; game < 20; ++game) {
            ChessEngine e(1u);
            ASSERT_TRUE(e.Initialize(fen));
            for (int step = 0; step < 24; ++step) {
                for (int s = 0; s < 64; ++s)
                    for (int c = 0; c < 2; ++c) ASSERT_EQ(e.Attacks(s, c), referenceAttacks(e, s, c)) << fen;
                ASSERT_TRUE(e.GeneratePlyCaptureMoves());
                const auto expected = referenceCaptures(e);
                // Copied before the full generation below, which produces a list for the same ply.
                const auto captures = plyMoves(e);
                ASSERT_EQ(captures.size(), expected.size()) << fen;
                for (std::size_t k = 0; k < captures.size(); ++k) {
                    ASSERT_EQ(captures[k].move, expected[k].move) << fen << " at " << k;
                    // The flags get their own check, so a move with the right squares but a wrong
                    // flag is reported as such.
                    ASSERT_EQ(captures[k].move.bits, expected[k].move.bits) << fen << " at " << k;
                    ASSERT_EQ(captures[k].score, expected[k].score) << fen << " at " << k;
                }
                ASSERT_TRUE(e.GeneratePlyMoves());
                const auto list = plyMoves(e);
                const Snapshot before = snap(e);
                std::vector<Move> legal;
                for (const auto& vm : list) {
                    if (e.Make(vm.move)) {
                        legal.push_back(vm.move);
                        e.TakeBack();
                    }
                    // Checked after refused moves as well, because Make has to undo its own
                    // changes when it returns false; the caller calls TakeBack only after true.
                    ASSERT_EQ(snap(e), before) << fen << " " << *vm.move.ToString();
                }
                // No legal move means mate or stalemate, so the game ends here. It also keeps the
                // modulo below from dividing by zero.
                if (legal.empty()) break;
                // This move is not taken back, so the next step tests the new position one ply
                // deeper.
                ASSERT_TRUE(e.Make(legal[rng() % legal.size()]));
            }
        }
    }
}

TEST(MailboxMoves, MakeUpdatesEnPassantFiftyAndCastling) {
    ChessEngine e(1u);
    ASSERT_TRUE(e.Initialize("r3k2r/8/8/8/8/8/4P3/R3K2R w KQkq - 5 1"));
    ASSERT_TRUE(
        e.Make(Move{static_cast<std::uint8_t>(sq("e2")), static_cast<std::uint8_t>(sq("e4")), 0, 24}));
    // The double step sets the target even though no Black pawn stands ready to capture there.
    EXPECT_EQ(e.ep, sq("e3"));
    EXPECT_EQ(e.fifty, 0);
    ASSERT_TRUE(e.Make(Move{static_cast<std::uint8_t>(sq("h8")), static_cast<std::uint8_t>(sq("h1")), 0, 1}));
    // The target lasts for one reply. The clock stays at 0 this time because the move is a
    // capture, whereas the move before it reset the clock from 5 as a pawn move.
    EXPECT_EQ(e.ep, -1);
    EXPECT_EQ(e.fifty, 0);
    EXPECT_EQ(e.castle, 2 | 8);  // h1 taken: White short gone; h8 left: Black short gone
    ASSERT_TRUE(e.Make(Move{static_cast<std::uint8_t>(sq("e1")), static_cast<std::uint8_t>(sq("d2")), 0, 0}));
    // A quiet king move is the first here to advance the clock. Leaving e1 also removes White's
    // remaining right, 2, so only Black's 8 is left.
    EXPECT_EQ(e.fifty, 1);
    EXPECT_EQ(e.castle, 8);
}

TEST(MailboxMoves, InCheckWithoutKingIsTrue) {
    ChessEngine e(1u);
    ASSERT_TRUE(e.Initialize("4k3/8/8/8/8/8/8/8 w - - 0 1"));
    // A side without a king counts as being in check, so callers get a defined answer for such
    // boards.
    EXPECT_TRUE(e.InCheck(LIGHT));
    EXPECT_FALSE(e.InCheck(DARK));
}

TEST(MailboxHash, EnPassantTargetIsPartOfTheKey) {
    ChessEngine e(1u);
    ASSERT_TRUE(e.Initialize(kStart));
    ASSERT_TRUE(e.Make(Move{52, 36, 0, 24}));
    EXPECT_EQ(e.ep, 44);
    const std::int32_t afterMove = e.GetHashCode();

    ChessEngine f(1u);
    ASSERT_TRUE(f.Initialize("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"));
    // The same position must hash alike whether it was reached by a move or read from text,
    // otherwise book lookups would depend on the path.
    EXPECT_EQ(f.GetHashCode(), afterMove);
    ASSERT_TRUE(f.Initialize("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"));
    EXPECT_NE(f.GetHashCode(), afterMove);

    // The key differs from the plain placement key by exactly the e3 key, folded.
    const auto k = static_cast<std::uint64_t>(ChessEngine::zobristKeys[781 + 4]);
    // The 64-bit key is reduced to 32 bits by XOR of its halves. Folding a XOR equals the XOR of
    // the folds, so the e3 key can be folded alone and applied to the finished hash.
    const auto fold =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(k >> 32) ^ static_cast<std::uint32_t>(k));
    EXPECT_EQ(f.GetHashCode() ^ fold, afterMove);
}

TEST(MailboxHash, KeysAreNeverNegative) {
    // The book can only find keys above 0.
    for (const char* fen : {kStart, kKiwipete}) {
        ChessEngine e(1u);
        ASSERT_TRUE(e.Initialize(fen));
        ASSERT_TRUE(e.GeneratePlyMoves());
        for (const auto& vm : plyMoves(e)) {
            // A refused move has left the position unchanged, so it must be skipped without a
            // TakeBack.
            if (!e.Make(vm.move)) continue;
            EXPECT_GE(e.GetHashCode(), 0);
            e.TakeBack();
        }
    }
}

TEST(MailboxMoveText, WritesAndReadsSquareNamesExactly) {
    // The empty move has no text at all, which lets callers tell "no move" from a real one.
    EXPECT_EQ(Move::Empty.ToString(), std::nullopt);
    EXPECT_EQ((Move{52, 36, 0, 0}).ToString(), "e2e4");
    // The fields are from, to, promote and bits: 12 is e7, 4 is e8, promote 4 writes "q" and
    // promote 1 writes "n".
    EXPECT_EQ((Move{12, 4, 4, 48}).ToString(), "e7e8q");
    EXPECT_EQ((Move{12, 4, 1, 48}).ToString(), "e7e8n");
    EXPECT_EQ((Move{60, 62, 0, 2}).ToString(), "e1g1");
    EXPECT_EQ((Move{0, 63, 0, 0}).ToString(), "a8h1");

    EXPECT_EQ(Move::ParseRegularCAN(std::nullopt), Move::Empty);
    EXPECT_EQ(Move::ParseRegularCAN("e2e"), Move::Empty);
    const Move m = Move::ParseRegularCAN("e7e8q");
    EXPECT_EQ(m.from, 12);
    EXPECT_EQ(m.to, 4);
    // The fifth character is accepted but not stored, and no flags are derived. Parsed text
    // therefore gives just the two squares, and promotion piece and flags have to come from a
    // generated move.
    EXPECT_EQ(m.promote, 0);
    EXPECT_EQ(m.bits, 0);
    // Upper-case letters are not square names: no lower-casing happens.
    EXPECT_NE(Move::ParseRegularCAN("E2E4"), (Move{52, 36, 0, 0}));
}

}  // namespace
}  // namespace mailbox
