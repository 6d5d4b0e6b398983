/*
 * Checks chess notation in both directions: coordinate moves such as e2e4 go through the writer to
 * PGN text, and PGN text goes through the reader back to coordinate moves, a result, a final
 * position and warnings. One table of short games feeds both the writer test and the round trip,
 * so the same expected notation binds the two sides. The reader is then tried on hand-written
 * text, some accepted and some refused, and at its length limit. The last tests save text in files
 * under a temporary folder and check the names, the bytes and the report of a failed save.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "pgn/GameFiles.h"
#include "pgn/PgnReader.h"
#include "pgn/PgnWriter.h"
#include "platform/storage/AtomicFile.h"
#include "rules/ktCoordinateMoves.h"
#include "support/TempDir.h"

namespace {

// Whitespace of any length separates words, so a blank string gives an empty list and not one
// empty word.
std::vector<std::string> split(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// A space goes in only once the text has something in it, so there is none at either end and the
// result can be compared with a table string directly.
std::string join(const std::vector<std::string>& words) {
    std::string text;
    for (const auto& w : words) text += (text.empty() ? "" : " ") + w;
    return text;
}

// moves and san hold the same plies in the same order, one word each. The two disambiguation games
// show why the context matters: with knights on b1 and f3 both able to reach d2 the file is added
// (Nbd2), while knights on f5 and f3 share a file, so the rank is added (N3d4).
struct SanCase {
    const char* what;
    const char* moves;
    const char* san;
};

// Each game shows one thing the notation must get right; all start from the standard position.
const SanCase kSanCases[] = {
    {"castling both ways", "e2e4 d7d6 g1f3 c8g4 f1e2 d8d7 e1g1 b8c6 d2d3 e8c8",
     "e4 d6 Nf3 Bg4 Be2 Qd7 O-O Nc6 d3 O-O-O"},
    {"en passant", "e2e4 a7a6 e4e5 d7d5 e5d6", "e4 a6 e5 d5 exd6"},
    {"promotion to a knight with capture", "a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6 b7a8n",
     "a4 b5 axb5 a6 bxa6 Bb7 axb7 Nc6 bxa8=N"},
    {"promotion without a letter makes a queen", "a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6 b7a8",
     "a4 b5 axb5 a6 bxa6 Bb7 axb7 Nc6 bxa8=Q"},
    {"check", "e2e4 f7f6 d1h5", "e4 f6 Qh5+"},
    {"mate", "f2f3 e7e5 g2g4 d8h4", "f3 e5 g4 Qh4#"},
    {"file disambiguation", "g1f3 a7a6 d2d4 a6a5 b1d2", "Nf3 a6 d4 a5 Nbd2"},
    {"rank disambiguation", "b1a3 a7a6 a3c4 a6a5 c4e3 h7h6 e3f5 h6h5 g1f3 b7b6 f3d4",
     "Na3 a6 Nc4 a5 Ne3 h6 Nf5 h5 Nf3 b6 N3d4"},
};

}  // namespace

TEST(PgnWriter, MovesInAlgebraicNotationWithSigns) {
    for (const auto& c : kSanCases) {
        std::vector<std::string> san;
        std::string error;
        // A game that can't be converted ends the test, as its words would mean nothing. A wrong
        // word below is only recorded, so the other games are still compared.
        ASSERT_TRUE(pgn::sanMoves("", split(c.moves), san, error)) << c.what << ": " << error;
        EXPECT_EQ(join(san), c.san) << c.what;
    }
}

TEST(PgnWriter, GameFromTheStartWithItsReason) {
    pgn::GameRecord game;
    game.date = "2026.12.24";
    game.black = "Computer (Easy)";
    // Four knight moves lead back to the start, and they are played twice. The start position
    // therefore stands on the board before ply 1, after ply 4 and after ply 8, which makes the
    // reason true.
    game.moves = split("g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8");
    game.result = pgn::Result::Draw;
    game.reason = "Threefold repetition";
    std::string text, error;
    ASSERT_TRUE(pgn::writeGame(game, text, error)) << error;
    // The fields left unset above show their defaults here, such as "Player 1" for White and
    // "normal" for the termination. PlyCount counts half-moves, so 8 plies are numbered 1 to 4,
    // and the reason goes in braces just before the result.
    EXPECT_EQ(text,
              "[Event \"Casual game\"]\n"
              "[Site \"Chess\"]\n"
              "[Date \"2026.12.24\"]\n"
              "[Round \"-\"]\n"
              "[White \"Player 1\"]\n"
              "[Black \"Computer (Easy)\"]\n"
              "[Result \"1/2-1/2\"]\n"
              "[Termination \"normal\"]\n"
              "[PlyCount \"8\"]\n"
              "\n"
              "1. Nf3 Nf6 2. Ng1 Ng8 3. Nf3 Nf6 4. Ng1 Ng8 {Threefold repetition} 1/2-1/2\n");
}

TEST(PgnWriter, GameFromAPositionCarriesSetUpAndFen) {
    pgn::GameRecord game;
    game.date = "2026.01.02";
    // A quote inside a tag value would end it early, so the writer puts a backslash before it.
    // Reading the text back below must give the name without the backslashes.
    game.white = "Player \"One\"";
    // Black is to move at move 30, so the first move must be numbered "30..." and White's reply
    // opens move 31.
    game.startFen = "6k1/5ppp/8/8/8/8/5PPP/3R2K1 b - - 3 30";
    game.moves = split("g7g6 d1d8 g8g7 d8d7");
    game.termination = "unterminated";
    std::string text, error;
    ASSERT_TRUE(pgn::writeGame(game, text, error)) << error;
    EXPECT_EQ(text,
              "[Event \"Casual game\"]\n"
              "[Site \"Chess\"]\n"
              "[Date \"2026.01.02\"]\n"
              "[Round \"-\"]\n"
              "[White \"Player \\\"One\\\"\"]\n"
              "[Black \"Player 2\"]\n"
              "[Result \"*\"]\n"
              "[Termination \"unterminated\"]\n"
              "[PlyCount \"4\"]\n"
              "[SetUp \"1\"]\n"
              "[FEN \"6k1/5ppp/8/8/8/8/5PPP/3R2K1 b - - 3 30\"]\n"
              "\n"
              "30... g6 31. Rd8+ Kg7 32. Rd7 *\n");

    pgn::PgnGame read;
    ASSERT_TRUE(pgn::readGame(text, read, error)) << error;
    EXPECT_EQ(read.moves, game.moves);
    EXPECT_EQ(read.tag("White"), game.white);
    // The clocks follow from the moves. The halfmove clock starts at 3, drops to 0 on the pawn
    // move g7g6 and counts Rd8, Kg7 and Rd7 back up to 3. The move number goes up after each of
    // Black's two moves, from 30 to 32.
    EXPECT_EQ(read.finalFen, "8/3R1pkp/6p1/8/8/8/5PPP/6K1 b - - 3 32");
}

TEST(PgnWriter, RefusesAMoveThatIsNotLegal) {
    pgn::GameRecord game;
    // The king can't go two squares forward, so the third ply is the one refused. The message must
    // quote the move as given and count plies from 1.
    game.moves = split("e2e4 e7e5 e1e3");
    std::string text, error;
    EXPECT_FALSE(pgn::writeGame(game, text, error));
    EXPECT_NE(error.find("'e1e3'"), std::string::npos) << error;
    EXPECT_NE(error.find("ply 3"), std::string::npos) << error;
    // FEN needs eight ranks and this board has four.
    game.startFen = "8/8/8/8 w - - 0 1";
    EXPECT_FALSE(pgn::writeGame(game, text, error));
}

TEST(PgnWriter, LongGamesWrapBelowEightyColumns) {
    pgn::GameRecord game;
    // Forty rounds of four plies make 160, and the same position comes back every round. Neither
    // the writer nor the reader stops a game for repetition, so a shuffle will do as a long game.
    for (int i = 0; i < 40; ++i)
        for (const char* m : {"g1f3", "g8f6", "f3g1", "f6g8"}) game.moves.push_back(m);
    game.result = pgn::Result::Draw;
    // The reason is 83 characters long, more than a line may hold, so the writer has to break
    // inside the comment as well as between moves.
    game.reason = "Draw by the fifty-move rule, after a long and patient shuffle of knights to and fro";
    std::string text, error;
    ASSERT_TRUE(pgn::writeGame(game, text, error)) << error;
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) EXPECT_LT(line.size(), 80u) << line;
    // The tags and the blank line take about ten lines. Passing twenty shows that the moves were
    // spread over many lines and not merely that each line is short.
    EXPECT_GT(count, 20);

    pgn::PgnGame read;
    ASSERT_TRUE(pgn::readGame(text, read, error)) << error;
    // Line breaks must count as plain spaces to the reader, or the wrapping would lose or split
    // moves.
    EXPECT_EQ(read.moves, game.moves);
    EXPECT_EQ(read.result, "1/2-1/2");
}

TEST(PgnReader, ReadsBackWhatTheWriterWrites) {
    const pgn::Result results[] = {pgn::Result::WhiteWins, pgn::Result::BlackWins, pgn::Result::Draw,
                                   pgn::Result::Unfinished};
    int i = 0;
    for (const auto& c : kSanCases) {
        pgn::GameRecord game;
        game.moves = split(c.moves);
        // The results rotate over the games whatever their moves. The mate game has index 5 and
        // gets 5 % 4 = 1, a win for Black, which agrees with the mate; inserting a case before it
        // would change that pairing.
        game.result = results[i++ % 4];
        std::string text, error;
        ASSERT_TRUE(pgn::writeGame(game, text, error)) << error;
        pgn::PgnGame read;
        ASSERT_TRUE(pgn::readGame(text, read, error)) << c.what << ": " << error;
        // A promotion without a letter is read back with the queen's.
        std::vector<std::string> expected = game.moves;
        // The whole word is compared, so "b7a8n" from the knight promotion stays as it is.
        for (auto& m : expected)
            if (m == "b7a8") m += 'q';
        EXPECT_EQ(read.moves, expected) << c.what;
        EXPECT_EQ(join(read.san), c.san) << c.what;
        EXPECT_EQ(read.result, pgn::resultText(game.result)) << c.what;

        // The moves read are played again on a separate board, so a final position that doesn't
        // follow from them fails even when the moves themselves are right.
        ktBoard board;
        board.promotionToAny = true;
        ASSERT_TRUE(rules::playCoordinateMoves(board, read.moves, error)) << error;
        EXPECT_EQ(read.finalFen, board.boardToFEN()) << c.what;
    }
}

// Every text the reader takes or refuses. A text it takes gives its moves, its result and the warnings
// (joined by " | "); a refused one names the line of the fault.
TEST(PgnReader, ReadsTheMainLineOrNamesTheFault) {
    using namespace std::string_view_literals;
    struct Case {
        const char* what;
        // A view carries its length, so the case with a NUL byte reaches the reader whole. A plain
        // char pointer would end at that byte.
        std::string_view text;
        const char* moves;  // null: refused
        const char* result;
        const char* says;  // the warnings, or a part of the refusal
        int line = 0;      // of the refusal
    } cases[] = {
        {"everything a main line may carry",
         "% exported by hand\n"
         "[Event \"Test\"]\n[Result \"1-0\"]\n\n"
         "1. e4 {best by test} e5 (1... c5 2. Nf3 (2. c3 {the Alapin)} d6) d5) 2. Nf3 $1 Nc6!? ; comment\n"
         "3. Bb5 a6 4.Ba4 Nf6 5. O-O! Be7?! 6. Re1 b5 7. Bb3 d6 8. c3 O-O 1-0",
         "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1 f8e7 f1e1 b7b5 a4b3 d7d6 c2c3 e8g8", "1-0", ""},
        {"castling with zeros",
         "1. e4 d5 2. exd5 Qxd5 3. Nc3 Qa5 4. d4 c6 5. Nf3 Bg4 6. Be2 Nd7 7. 0-0 0-0-0",
         "e2e4 d7d5 e4d5 d8d5 b1c3 d5a5 d2d4 c7c6 g1f3 c8g4 f1e2 b8d7 e1g1 e8c8", "*", ""},
        {"no tags, result from the moves", "1. f3 e5 2. g4 Qh4# 0-1", "f2f3 e7e5 g2g4 d8h4", "0-1", ""},
        {"only the first game", "1. e4 e5 *\n\n[Event \"Second\"]\n\n1. d4 d5 *", "e2e4 e7e5", "*", ""},
        {"promotions in every form", "[FEN \"8/P6k/8/8/8/8/1p5K/8 w - - 0 1\"]\n1. a8=N b1Q 2. Nb6 Qb2+ *",
         "a7a8n b2b1q a8b6 b1b2", "*", ""},
        {"a black move after a comment with its number", "1. e4 {a comment} 1... e5 2. Nf3 *",
         "e2e4 e7e5 g1f3", "*", ""},
        {"a byte order mark, comments between tags, lines ended by \\r\\n and \\r",
         "\xEF\xBB\xBF[Event \"x\"]\r\n{exported}\r\n[Site \"y\"]\r; note\r[Result \"*\"]\r\n\r\n1. e4 e5 *",
         "e2e4 e7e5", "*", ""},
        {"marks that disagree with the moves", "1. e4 e5 2. Qh5+ Nc6 3. Bc4 Nf6 4. Qxf7 *",
         "e2e4 e7e5 d1h5 b8c6 f1c4 g8f6 h5f7", "*",
         "line 1: 'Qh5+' (White at move 2) is marked '+' but gives no check | "
         "line 1: 'Qxf7' (White at move 4) mates but is not marked '#' | "
         "line 1: the result is '*' but the moves end in mate: '1-0'"},
        {"a result tag against a stalemate and against the moves' own",
         "[Result \"1-0\"]\n[FEN \"7k/8/6Q1/8/8/8/8/K7 w - - 0 1\"]\n\n1. Qf7 0-1", "g6f7", "1-0",
         "line 4: the Result tag says '1-0' but the moves end with '0-1' | "
         "line 4: the result is '1-0' but the moves end in a draw: '1/2-1/2'"},
        {"illegal move", "[Event \"x\"]\n\n1. e4 e5\n2. Ke3 *", nullptr, nullptr,
         "illegal move 'Ke3' for White at move 2", 4},
        {"not a move", "1. e4 e5\n2. Zf3 *", nullptr, nullptr, "'Zf3' is not a move", 2},
        {"ambiguous move", "1. Nf3 a6 2. d4 a5\n3. Nd2 *", nullptr, nullptr, "ambiguous move 'Nd2'", 2},
        {"a move after the others' spellings", "1.e4 d5 2.exd5 Qxd5 3.Nc3 Qa5 4.d4 c6 5.Nf3 Bg4 6.Bf2",
         nullptr, nullptr, "'Bf2'", 1},
        {"comment not closed", "1. e4\n{ never\nclosed", nullptr, nullptr, "comment", 2},
        {"variation not closed", "1. e4 (1. d4\nd5 2. c4", nullptr, nullptr, "variation", 1},
        {"stray closing bracket", "1. e4 e5 ) 2. Nf3", nullptr, nullptr, "')'", 1},
        {"malformed tag", "[Event \"x\"]\n[Site x]\n\n1. e4", nullptr, nullptr, "malformed tag", 2},
        {"unterminated tag value", "[Event \"x\n\n1. e4", nullptr, nullptr, "malformed tag", 1},
        {"a tag inside the moves", "[Event \"x\"]\r\n\r\n1. e4 e5\r\n\r\n[Event \"Second\"]\r\n\r\n1. d4 *",
         nullptr, nullptr, "'[' inside the moves", 5},
        {"lines ended by \\r alone", "[Event \"x\"]\r\r1. e4 e5\r2. Ke3 *", nullptr, nullptr, "'Ke3'", 4},
        {"bad FEN tag", "[Event \"x\"]\n[FEN \"8/8/8 w - - 0 1\"]\n\n1. e4", nullptr, nullptr,
         "FEN tag: not FEN", 2},
        {"a FEN tag where the side not to move is in check",
         "[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4R3/4K3 w - - 0 1\"]\n\n1. Rxe8 *", nullptr, nullptr,
         "FEN tag: not a position a game reaches", 2},
        {"empty text", "  \n\n", nullptr, nullptr, "no PGN game", 3},
        {"NAG without a number", "1. e4 $ e5", nullptr, nullptr, "'$'", 1},
        {"a NUL byte", "1. e4\n\0 e5"sv, nullptr, nullptr, "is not a move", 2},
    };
    for (const auto& c : cases) {
        // Names the case in each failure below, since the checks don't print it themselves.
        SCOPED_TRACE(c.what);
        pgn::PgnGame game;
        std::string error;
        const bool ok = pgn::readGame(c.text, game, error);
        if (!c.moves) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << error;
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(ok) << error;
        EXPECT_EQ(join(game.moves), c.moves);
        // When the Result tag and the moves' own ending differ, the tag is kept and a warning is
        // given: in the stalemate case "1-0" stands although the moves end with "0-1".
        EXPECT_EQ(game.result, c.result);
        std::string warnings;
        for (const auto& w : game.warnings) warnings += (warnings.empty() ? "" : " | ") + w;
        // The joined list is compared whole and in order, so a warning too many fails just like a
        // missing one.
        EXPECT_EQ(warnings, c.says);
    }
}

// A game past the longest one read is refused at the ply that passes it; one of that length is read.
TEST(PgnReader, RefusesAGameLongerThanTheLimit) {
    std::string text;
    // Both knights go out and home every four plies, so each ply is legal however high the limit
    // is. The text has no move numbers, which the reader doesn't need.
    for (std::size_t ply = 0; ply < pgn::kMaxPlies; ++ply)
        text += (ply % 4 == 0 ? "Nf3 " : ply % 4 == 1 ? "Nf6 " : ply % 4 == 2 ? "Ng1 " : "Ng8 ");
    pgn::PgnGame game;
    std::string error;
    ASSERT_TRUE(pgn::readGame(text, game, error)) << error;
    EXPECT_EQ(game.moves.size(), pgn::kMaxPlies);
    // 12000 is a multiple of 4, so the knights are home and White is to move: this Nf3 is a legal
    // move and only the length can refuse it.
    EXPECT_FALSE(pgn::readGame(text + "Nf3 *", game, error));
    // The limit is spelled out as a number here, so a change of kMaxPlies needs a change of this
    // text too.
    EXPECT_NE(error.find("12000 plies"), std::string::npos) << error;
}

TEST(GameFiles, EachGameGetsItsOwnFile) {
    TempDir dir;
    const std::string folder = dir.file("games");
    std::tm when{};
    // The C calendar counts years from 1900 and months from 0, so 11 is December.
    when.tm_year = 2026 - 1900;
    when.tm_mon = 11;
    when.tm_mday = 24;
    when.tm_hour = 21;
    when.tm_min = 5;
    when.tm_sec = 3;
    // A negative value lets mktime work out whether daylight saving applies. The file name must
    // show the same local time as these fields, whatever zone the test runs in.
    when.tm_isdst = -1;
    const std::time_t t = std::mktime(&when);

    std::vector<std::string> paths;
    // The three saves share one second and one level, so they ask for the same name. The later
    // ones must get _2 and _3 and leave the first file as it was.
    for (const char* text : {"first", "second", "third"}) {
        std::string path;
        EXPECT_EQ(pgn::saveGame(text, "Easy", t, &path, folder), "");
        paths.push_back(path);
    }
    const std::filesystem::path base(folder);
    EXPECT_EQ(paths[0], (base / "2026-12-24_21-05-03_easy.pgn").string());
    EXPECT_EQ(paths[1], (base / "2026-12-24_21-05-03_easy_2.pgn").string());
    EXPECT_EQ(paths[2], (base / "2026-12-24_21-05-03_easy_3.pgn").string());
    std::string bytes;
    ASSERT_TRUE(platform::readWholeFile(paths[0], bytes));
    EXPECT_EQ(bytes, "first");
    // Exactly three entries also means that saving left no temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 3);
}

TEST(GameFiles, AFinishedGameReadsBackFromItsFile) {
    TempDir dir;
    pgn::GameRecord game;
    game.black = "Computer (Expert)";
    game.moves = split("f2f3 e7e5 g2g4 d8h4");
    game.result = pgn::Result::BlackWins;
    game.reason = "Checkmate";
    std::string text, error, path;
    ASSERT_TRUE(pgn::writeGame(game, text, error)) << error;
    // Saved under the current time, so the name can't be known beforehand; the path that saveGame
    // hands back is the way to the file.
    ASSERT_EQ(pgn::saveGame(text, "expert", std::time(nullptr), &path, dir.path()), "");
    std::string bytes;
    ASSERT_TRUE(platform::readWholeFile(path, bytes));
    pgn::PgnGame read;
    ASSERT_TRUE(pgn::readGame(bytes, read, error)) << error;
    EXPECT_EQ(read.moves, game.moves);
    EXPECT_EQ(read.result, "0-1");
    EXPECT_EQ(read.tag("Black"), "Computer (Expert)");
}

TEST(GameFiles, AnUnwritableFolderGivesAReason) {
    TempDir dir;
    // A plain file sits where the folder should be, so the save fails for each user. Taking away
    // write permission would not stop a test run as root.
    ASSERT_TRUE(platform::writeFileAtomically(dir.file("taken"), "a file, not a folder"));
    EXPECT_NE(pgn::saveGame("x", "easy", std::time(nullptr), nullptr, dir.file("taken")), "");
}
