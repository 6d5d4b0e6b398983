/*
 * Checks what the rules code reports about a position: whether and why the game is over, its FEN
 * text, its evaluation, and moves read or written as coordinates or PGN. Many tests walk a table
 * of cases: a board is made from the start position or from FEN text, moves in coordinate form are
 * played on it, and the result is compared. The record of played moves matters as much as the
 * squares, since repetition, counters, en passant and castling rights depend on it.
 */
#include <gtest/gtest.h>

#include "RulesTestSupport.h"
#include "platform/base/Log.h"
#include "rules/RulesFen.h"
#include "rules/ktBoard.h"
#include "rules/ktCoordinateMoves.h"
#include "rules/ktGameOutcome.h"
#include "rules/ktNotation.h"

using namespace rules_test;

namespace {
// Both knights go out and back, so four plies restore the start position. The trailing space lets
// copies be joined into one move list.
const char* const kShuttle = "g1f3 g8f6 f3g1 f6g8 ";
}

TEST(Outcome, StalemateAndPlaying) {
    // The text is set beforehand so that the check below proves the call clears it when there is
    // no draw.
    std::string reason = "x";
    ktBoard start;
    EXPECT_FALSE(start.isStalemate(reason));
    EXPECT_EQ(reason, "");

    // The king on h8 is not attacked, but the queen on g6 and the king on f7 cover g8, g7 and h7.
    auto b = boardFrom("7k/5K2/6Q1/8/8/8/8/8", false);
    EXPECT_FALSE(b->isChecked(false));
    EXPECT_TRUE(b->isStalemate(reason));
    EXPECT_EQ(reason, "No legals move");

    ktBoard mated;  // checkmate is not a stalemate
    ASSERT_TRUE(play(mated, "f2f3 e7e5 g2g4 d8h4"));
    EXPECT_FALSE(mated.isStalemate(reason));
}

TEST(Outcome, KnightShuttleRepeatsTheMove) {
    platform::LogCapture log;
    ktBoard b;
    ASSERT_TRUE(play(b, std::string(kShuttle) + kShuttle + "g1f3"));
    EXPECT_FALSE(b.perpeptualCheck());  // 9 records: one cycle too few
    // These four plies bring g1f3 onto plies 1, 5, 9 and 13. The newest record then has three
    // equal ones before it, matching the three logged lines; at nine records it had two.
    ASSERT_TRUE(play(b, "g8f6 f3g1 f6g8 g1f3"));
    ASSERT_EQ(b.moves.size(), 13u);
    log.clear();
    EXPECT_TRUE(b.perpeptualCheck());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"sameMove: 1", "sameMove: 2", "sameMove: 3"}));
    std::string reason;
    // isStalemate also reports a draw by repetition, so the reason is needed to tell that from a
    // lack of moves.
    EXPECT_TRUE(b.isStalemate(reason));
    EXPECT_EQ(reason, "Draw by Threefold Repetition rule");
}

TEST(Outcome, AnInterruptedShuttleDoesNotCount) {
    ktBoard b;
    // White's knight takes another road once (b1c3, c3b1); the position repeats but the move does not.
    ASSERT_TRUE(play(b, std::string(kShuttle) + "b1c3 g8f6 c3b1 f6g8 " + kShuttle + "g1f3"));
    platform::LogCapture log;
    EXPECT_FALSE(b.perpeptualCheck());
}

TEST(Outcome, FiftyMovesAndMissingKing) {
    ktBoard b;
    std::string shuttle;
    // Twelve rounds of four plies and one more make 49, the last count at which is50Moves is still
    // false.
    for (int i = 0; i < 12; ++i) shuttle += "g1f3 g8f6 f3g1 f6g8 ";
    ASSERT_TRUE(play(b, shuttle + "g1f3"));  // 49 plies
    EXPECT_FALSE(b.is50Moves());
    ASSERT_TRUE(play(b, "g8f6"));
    EXPECT_TRUE(b.is50Moves());
    EXPECT_EQ(b.moves.size(), 50u);
    EXPECT_FALSE(b.KingIsDead(true));
    auto noWhiteKing = boardFrom("4k3/8/8/8/8/8/8/8", true);
    EXPECT_TRUE(noWhiteKing->KingIsDead(true));
    EXPECT_FALSE(noWhiteKing->KingIsDead(false));
}

// The one decision the game, the tools and the records take their end from.
TEST(Outcome, GameOutcomeOfAPosition) {
    using rules::GameOutcome;
    const std::string shuttle = kShuttle;
    struct Case {
        const char* name;
        const char* fen;  // empty: the start position
        std::string moves;
        GameOutcome outcome;
    };
    // The start position counts as its own first occurrence, so two shuttles make three. In the en
    // passant case the same squares occur after plies 1, 5 and 9, but only after ply 1 can the
    // pawn on d4 take on e3, which leaves two equal positions. A FEN clock of 99 reaches the limit
    // of 100 with one quiet ply; a capture starts it again from 0, and mate on that ply takes
    // precedence.
    const Case cases[] = {
        {"start", "", "", GameOutcome::Playing},
        {"fool's mate", "", "f2f3 e7e5 g2g4 d8h4", GameOutcome::Checkmate},
        {"stalemate", "7k/5K2/6Q1/8/8/8/8/8 b - - 0 1", "", GameOutcome::Stalemate},
        {"the start for the third time", "", shuttle + shuttle, GameOutcome::ThreefoldRepetition},
        {"the board's repeated-move rule alone ends nothing", "", shuttle + "b1c3 g8f6 c3b1 f6g8 " + shuttle,
         GameOutcome::ThreefoldRepetition},
        {"the first position had an en passant capture the others lack",
         "4k3/8/8/8/3p4/8/4P3/4K1N1 w - - 0 1", "e2e4 e8d8 g1f3 d8e8 f3g1 e8d8 g1f3 d8e8 f3g1",
         GameOutcome::Playing},
        {"fifty moves counted on from the FEN's clock", "4k3/8/8/8/8/8/R7/4K3 w - - 99 80", "a2b2",
         GameOutcome::FiftyMoveRule},
        {"a capture restarts the count", "4k3/8/8/8/8/8/r7/R3K3 w - - 99 80", "a1a2", GameOutcome::Playing},
        {"mate on the hundredth ply is mate", "7k/8/6K1/8/8/8/8/R7 w - - 99 80", "a1a8",
         GameOutcome::Checkmate},
        {"king and knight against king", "4k3/8/8/8/8/8/8/4K1N1 w - - 0 1", "",
         GameOutcome::InsufficientMaterial},
    };
    for (const auto& c : cases) {
        auto b = *c.fen ? readFen(c.fen, false).board : std::make_unique<ktBoard>();
        ASSERT_TRUE(b) << c.name;
        ASSERT_TRUE(play(*b, c.moves)) << c.name;
        EXPECT_EQ(rules::gameOutcome(*b), c.outcome) << c.name;
    }
}

TEST(Text, FenStrings) {
    struct Case {
        const char* moves;
        const char* fen;
    };
    // The en passant square is written after a double step even when no pawn can capture there, as
    // with e3 after e2e4. Castling letters go once the kings have moved, though they return home,
    // and K also goes when the rook on h1 is captured without having moved. Six plies in the king
    // case give move number 1 + 3 = 4 and, counted since e7e5, a clock of 4.
    const Case cases[] = {
        {"", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
        {"e2e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"},
        {"e2e4 c7c5 g1f3", "rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2"},
        {"e2e4 d7d5", "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2"},
        {"e2e4 e7e5 e1e2 e8e7 e2e1 e7e8", "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w - - 4 4"},
        {"g2g4 b7b6 g4g5 c8b7 g5g6 b7h1", "rn1qkbnr/p1pppppp/1p4P1/8/8/8/PPPPPP1P/RNBQKBNb w Qkq - 0 4"},
    };
    for (const auto& c : cases) {
        ktBoard b;
        ASSERT_TRUE(play(b, c.moves)) << c.moves;
        // Writing the text must leave the board as it was, so its squares and count are saved
        // first.
        const auto squares = b.squares;
        const auto count = b.moveCount;
        EXPECT_EQ(b.boardToFEN(), c.fen) << c.moves;
        EXPECT_EQ(b.squares, squares);
        EXPECT_EQ(b.moveCount, count);
        EXPECT_EQ(b.moves.size(), b.moves.size());
    }
}

// A board set up from FEN text writes it back as it was, and its counters go on from the text's.
TEST(Text, FenStartKeepsItsCounters) {
    struct Case {
        const char* fen;
        const char* moves;
        // Null means no moves are played and the text must come back unchanged.
        const char* after;
    };
    // From clock 7 and move 33 with Black to play, two quiet plies give 9, and the number rises to
    // 34 after Black's. The clock is not capped at 100: 99 and three plies give 102.
    const Case cases[] = {
        {"rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2", "", nullptr},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", "", nullptr},
        {"4k3/8/8/8/8/8/8/4K2R b K - 7 33", "e8d8 h1h2", "3k4/8/8/8/8/8/7R/4K3 b - - 9 34"},
        {"4k3/8/8/8/8/8/R7/4K3 w - - 99 80", "a2b2", "4k3/8/8/8/8/8/1R6/4K3 b - - 100 80"},
        {"4k3/8/8/8/8/8/R7/4K3 w - - 99 80", "e1d2 e8d7 d2d3", "8/3k4/8/8/8/3K4/R7/8 b - - 102 81"},
    };
    for (const auto& c : cases) {
        auto b = readFen(c.fen, false).board;
        ASSERT_TRUE(b) << c.fen;
        EXPECT_EQ(b->boardToFEN(), c.fen);
        ASSERT_TRUE(play(*b, c.moves)) << c.fen;
        EXPECT_EQ(b->boardToFEN(), c.after ? c.after : c.fen);
    }
}

TEST(Text, Evaluation) {
    struct Case {
        const char* name;
        const char* position;  // empty: start position after the moves
        const char* moves;
        // Zero sends the check to the entry of the same index in expected, so a case that is
        // really worth 0 needs a 0 there too.
        int value;
    };
    const Case cases[] = {
        {"start", "", "", -10},
        {"after e4", "", "e2e4", 12},
        {"two knights and a bishop: no pair", "4k3/8/8/8/8/8/8/1NB1K1N1", "", 0},
        {"two bishops: pair", "4k3/8/8/8/8/8/8/2B1KB2", "", 0},
        {"black pawn e5 is not mirrored", "4k3/8/8/4p3/8/8/8/4K3", "", 0},
    };
    // Values that are not given above are computed from the tables here, to show which terms count.
    const int knightsAndBishop = 3000 - 5 + 3150 + 0 + 3000 - 5;  // b1 -5, c1 0, g1 -5
    const int bishopPair = 3150 + 0 + 3150 - 10 + 200;            // c1 0, f1 -10
    // Entries follow the order of cases, since the loop uses one index for both. The last is a
    // lone black pawn: 1000 for the piece and 23 for e5, both negative because White's pieces
    // count as positive.
    const int expected[] = {-10, 12, knightsAndBishop, bishopPair, -1000 - 23};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        std::unique_ptr<ktBoard> b = *c.position ? boardFrom(c.position, true) : std::make_unique<ktBoard>();
        ASSERT_TRUE(play(*b, c.moves));
        EXPECT_EQ(b->Evaluate(), c.value != 0 ? c.value : expected[i]) << c.name;
    }
}

TEST(Text, SquareNamesAndDiagnostics) {
    ktBoard b;
    // Rank 8 is row 0, so e4 is row 4, column 4: 4 * 8 + 4 = 36. An unreadable name gives 0, which
    // is also the index of a8.
    EXPECT_EQ(b.IndexFromCellName("e4"), 36);
    EXPECT_EQ(b.IndexFromCellName("zz"), 0);
    EXPECT_EQ(b.moveToString(ktSimpleMove(65, 65, 0)), "invalid move");
    EXPECT_EQ(b.moveToString(ktCastlingMove(60, 62, 30, 63, 61)).rfind("(castling) ", 0), 0u);
    EXPECT_NE(b.boardToNeatString().find('\n'), std::string::npos);
    EXPECT_EQ(b.boardToString().find('\n'), std::string::npos);
}

TEST(Text, CoordinateMoveReader) {
    // The reader gets no board, so it judges form alone: a8h1 passes. It takes exactly two
    // lower-case squares and at most one letter of q, r, b, n. The code it returns carries no
    // colour: b2a1n, a black promotion, yields plain kKnight.
    const struct {
        const char* text;
        bool read;
        const char* from;
        const char* to;
        rules::PieceCode promotion;
    } cases[] = {
        {"e2e4", true, "e2", "e4", rules::kEmpty},
        {"a8h1", true, "a8", "h1", rules::kEmpty},
        {"e7e8q", true, "e7", "e8", rules::kQueen},
        {"b2a1n", true, "b2", "a1", rules::kKnight},
        {"e7e8r", true, "e7", "e8", rules::kRook},
        {"e7e8b", true, "e7", "e8", rules::kBishop},
        {"e7e8k", false, "", "", 0},
        {"e7e8Q", false, "", "", 0},
        {"E2E4", false, "", "", 0},
        {"i2i4", false, "", "", 0},
        {"e0e4", false, "", "", 0},
        {"e2e9", false, "", "", 0},
        {"e2", false, "", "", 0},
        {"", false, "", "", 0},
        {"e2e4 ", false, "", "", 0},
        {"e2e4qq", false, "", "", 0},
        {"e2-e4", false, "", "", 0},
    };
    for (const auto& c : cases) {
        const auto move = rules::readCoordinateMove(c.text);
        ASSERT_EQ(move.has_value(), c.read) << c.text;
        if (!move) continue;
        EXPECT_EQ(move->from, square(c.from)) << c.text;
        EXPECT_EQ(move->to, square(c.to)) << c.text;
        EXPECT_EQ(move->promotion, c.promotion) << c.text;
    }
    EXPECT_EQ(rules::squareFromName("h1"), 63);
    EXPECT_EQ(rules::squareFromName("h"), rules::kNoSquare);
}

TEST(Text, PlayingCoordinateMovesNamesTheFault) {
    // After these eight plies White's pawn stands on h7 with the black knight still on g8, so the
    // promotion is ply 9.
    const char* const kPromotion = "h2h4 g7g5 h4g5 h7h6 g5h6 f8g7 h6h7 e7e6";  // then h7g8 takes the knight
    const struct {
        bool promotionToAny;
        std::string moves;
        const char* error;  // the start of the message, empty when every move plays
    } cases[] = {
        {false, "e2e4 e7e5", ""},
        {false, "e2e4 e7", "malformed move 'e7' at ply 2"},
        {false, "e2e4 e7e5x", "malformed move 'e7e5x' at ply 2"},
        {false, "e2e5", "illegal move 'e2e5' at ply 1: not a legal move for White"},
        {false, "e2e4 e7e5q", "illegal move 'e7e5q' at ply 2: only a pawn reaching the last rank"},
        {false, std::string(kPromotion) + " h7g8", ""},
        {false, std::string(kPromotion) + " h7g8n", ""},
        {true, std::string(kPromotion) + " h7g8", "illegal move 'h7g8' at ply 9: a promotion needs a letter"},
        {true, std::string(kPromotion) + " h7g8n", ""},
    };
    for (const auto& c : cases) {
        ktBoard board;
        board.promotionToAny = c.promotionToAny;
        std::vector<std::string> texts;
        std::istringstream in(c.moves);
        for (std::string t; in >> t;) texts.push_back(t);
        std::string error;
        const bool played = rules::playCoordinateMoves(board, texts, error);
        EXPECT_EQ(played, std::string(c.error).empty()) << c.moves;
        // The start of the message is enough. An empty expected text matches any message, so the
        // check on played carries the successful cases.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.moves << ": " << error;
        if (played) {
            EXPECT_EQ(board.moves.size(), texts.size()) << c.moves;
        }
    }
    // Without choices the board makes a queen whatever the letter; with them the letter picks the piece.
    ktBoard queen;
    std::string error;
    ASSERT_TRUE(rules::playCoordinateMoves(
        queen, {"h2h4", "g7g5", "h4g5", "h7h6", "g5h6", "f8g7", "h6h7", "e7e6", "h7g8n"}, error));
    EXPECT_EQ(queen.squares[square("g8")], rules::kQueen);
    ktBoard any;
    any.promotionToAny = true;
    ASSERT_TRUE(rules::playCoordinateMoves(
        any, {"h2h4", "g7g5", "h4g5", "h7h6", "g5h6", "f8g7", "h6h7", "e7e6", "h7g8n"}, error));
    EXPECT_EQ(any.squares[square("g8")], rules::kKnight);
}

TEST(Notation, WritesPgnAndReadsItBack) {
    ktBoard b;
    // Without this b7a8n would put a queen on a8 and the written game would differ.
    b.promotionToAny = true;
    ASSERT_TRUE(play(b, "e2e4 d7d5 e4d5 g8f6 f1b5 c7c6 d5c6 d8a5 c6b7 e8d8 b7a8n a5b5 g1f3 b5b2 e1g1"));
    const auto squares = b.squares;
    ktNotation n(b);
    const std::string pgn = n.writeFullNotation(ktNotation::Algebraic, ktNotation::PGN);
    EXPECT_EQ(pgn.rfind("[Event \"Zandor\"]\n[Site \"Undefined site\"]\n[Date \"", 0), 0u) << pgn;
    EXPECT_NE(pgn.find("[White \"Chessplayer1\"]\n[Black \"Chessplayer2\"]\n[Result \"1/2-1/2\"]\n"),
              std::string::npos);
    EXPECT_NE(pgn.find("1. e4 d5 2. exd5 Nf6 3. Bb5+ c6 4. dxc6 Qa5 5. cxb7+ Kd8 6. bxa8=N Qxb5 7. Nf3 Qxb2 "
                       "8. O-O 1/2-1/2"),
              std::string::npos)
        << pgn;
    EXPECT_EQ(b.squares, squares);
    EXPECT_EQ(n.writeFullNotation(ktNotation::Coordinate, ktNotation::None).substr(0, 16),
              "1. e2e4 d7d5 2. ");

    ktNotation back;
    EXPECT_EQ(back.Read(pgn), 15);
    ASSERT_EQ(back.moves.size(), 15u);
    for (std::size_t i = 0; i < 15; ++i) {
        EXPECT_EQ(back.moves[i]->from, b.moves[i]->from) << i;
        EXPECT_EQ(back.moves[i]->to, b.moves[i]->to) << i;
    }
    // Index 10 is ply 11, b7a8n; comparing from and to alone would not show a lost choice of
    // knight.
    EXPECT_EQ(back.moves[10]->promotionTo, 3);

    ktNotation coordinates;
    coordinates.AddMove("e2-e4", ktNotation::Coordinate);
    coordinates.AddMove("0-0", ktNotation::Coordinate);
    coordinates.AddMove("e4", ktNotation::Algebraic);
    ASSERT_EQ(coordinates.moves.size(), 1u);
    EXPECT_EQ(coordinates.moves[0]->from, 52);
    ktBoard replay;
    replay.LoadGame(coordinates);
    EXPECT_EQ(replay.squares[36], 1);

    // A promotion record with four choices on the board is still one move.
    ktBoard promoting;
    promoting.promotionToAny = true;
    ASSERT_TRUE(play(promoting, "a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6"));
    ktNotation promotion;
    // The record names no piece, so four legal moves share its from and to squares; a ninth entry,
    // and not a twelfth, shows that one of them was played.
    promotion.AddMove(std::make_shared<ktSimpleMove>(square("b7"), square("a8"), 0));
    promoting.LoadGame(promotion);
    EXPECT_EQ(promoting.moves.size(), 9u);
    EXPECT_FALSE(promoting.whiteTurnToMove());
}
