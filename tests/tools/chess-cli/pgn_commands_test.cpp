// chess-cli pgn, notation and pgn-check run as a user runs them: what each prints, on which stream, and
// the exit status.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace {

struct CliRun {
    std::vector<std::string> lines;
    std::string errors;
    int status = -1;
};

CliRun run(std::vector<std::string> args) {
    args.insert(args.begin(), CHESS_CLI);
    uci_test::ChildProcess cli(args);
    uci_test::ChildProcess::Result result;
    EXPECT_TRUE(cli.started() && cli.finish(result));
    return {result.lines, result.errors, result.status};
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    return text;
}

// A file of its own for each case, removed at the end.
class PgnFile {
  public:
    explicit PgnFile(const std::string& text) {
        char name[] = "/tmp/chess-cli-pgn-XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        _path = name;
        std::ofstream(_path, std::ios::binary) << text;
    }
    ~PgnFile() { std::remove(_path.c_str()); }
    const std::string& path() const { return _path; }

  private:
    std::string _path;
};

}  // namespace

// The game's own writer, with a two-player game's tags and the result the position decides.
TEST(PgnCommands, PgnWritesTheGameAsTheGameWritesIt) {
    const struct {
        std::vector<std::string> moves;
        const char* result;
        const char* termination;
        const char* movetext;
    } cases[] = {
        {{"f2f3", "e7e5", "g2g4", "d8h4"}, "0-1", "normal", "1. f3 e5 2. g4 Qh4# 0-1"},
        {{"e2e4"}, "*", "unterminated", "1. e4 *"},
        {{"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1", "f6g8"},
         "1/2-1/2",
         "normal",
         "1. Nf3 Nf6 2. Ng1 Ng8 3. Nf3 Nf6 4. Ng1 Ng8 1/2-1/2"},
        {{"--promotion-any", "a2a4", "b7b5", "a4b5", "a7a6", "b5a6", "c8b7", "a6b7", "b8c6", "b7a8n"},
         "*",
         "unterminated",
         "1. a4 b5 2. axb5 a6 3. bxa6 Bb7 4. axb7 Nc6 5. bxa8=N *"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.movetext);
        std::vector<std::string> args{"pgn"};
        args.insert(args.end(), c.moves.begin(), c.moves.end());
        const CliRun r = run(args);
        EXPECT_EQ(r.status, 0) << r.errors;
        EXPECT_EQ(r.errors, "");
        ASSERT_EQ(r.lines.size(), 11u) << joined(r.lines);
        EXPECT_EQ(r.lines[0], "[Event \"Casual game\"]");
        EXPECT_EQ(r.lines[1], "[Site \"Chess\"]");
        EXPECT_TRUE(std::regex_match(r.lines[2], std::regex(R"(\[Date "\d{4}\.\d\d\.\d\d"\])")))
            << r.lines[2];
        EXPECT_EQ(r.lines[3], "[Round \"-\"]");
        EXPECT_EQ(r.lines[4], "[White \"Player 1\"]");
        EXPECT_EQ(r.lines[5], "[Black \"Player 2\"]");
        EXPECT_EQ(r.lines[6], std::string("[Result \"") + c.result + "\"]");
        EXPECT_EQ(r.lines[7], std::string("[Termination \"") + c.termination + "\"]");
        EXPECT_EQ(r.lines[8],
                  "[PlyCount \"" + std::to_string(c.moves.size() - (c.moves[0][0] == '-')) + "\"]");
        EXPECT_EQ(r.lines[9], "");
        EXPECT_EQ(r.lines[10], c.movetext);
    }
    // A long game wraps its moves.
    std::vector<std::string> args{"pgn"};
    for (int i = 0; i < 30; ++i)
        for (const char* m : {"b1c3", "b8c6", "c3b1", "c6b8", "g1f3", "g8f6", "f3g1", "f6g8"})
            args.push_back(m);
    const CliRun r = run(args);
    ASSERT_EQ(r.status, 0) << r.errors;
    ASSERT_GT(r.lines.size(), 15u);
    for (const auto& line : r.lines) EXPECT_LE(line.size(), 80u) << line;
    // The rules kit's own writer is still there, under its own name.
    const CliRun notation = run({"notation", "e2e4", "e7e5"});
    EXPECT_EQ(notation.status, 0);
    ASSERT_FALSE(notation.lines.empty());
    EXPECT_EQ(notation.lines[0], "[Event \"Zandor\"]");
    EXPECT_NE(joined(notation.lines).find("1. e4 e5"), std::string::npos) << joined(notation.lines);
}

// pgn-check reads the first game only, refuses what no game reaches or is too long, and warns about
// marks and results that disagree with the moves without refusing the file.
TEST(PgnCommands, PgnCheckVerdictsAndWarnings) {
    std::string tooLong;
    for (int i = 0; i < 3001; ++i) tooLong += "Nf3 Nf6 Ng1 Ng8 ";
    const struct {
        const char* what;
        std::string text;
        int status;
        const char* out;     // part of stdout; empty: nothing
        const char* errors;  // part of stderr; empty: nothing
    } cases[] = {
        {"a good game, then what is never read",
         "[Result \"*\"]\n\n1. e4 e5 *\n\n" + std::string(1 << 20, '['), 0, "moves e2e4 e7e5\n", ""},
        {"marks and a result that disagree", "\xEF\xBB\xBF[Result \"1-0\"]\r\n\r\n1. e4 e5 2. Qh5+ Nc6 1-0",
         0, "moves e2e4 e7e5 d1h5 b8c6\n",
         "chess-cli: FILE: warning: line 3: 'Qh5+' (White at move 2) is marked '+' but gives no check\n"},
        {"a FEN where the king can be taken", "[FEN \"4k3/8/8/8/8/8/4R3/4K3 w - - 0 1\"]\n\n1. Rxe8 *", 2, "",
         "line 1: FEN tag: not a position a game reaches: Black is in check with White to move"},
        {"a game too long", tooLong + "*", 2, "", "longer games are not read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PgnFile file(c.text);
        const CliRun r = run({"pgn-check", file.path()});
        EXPECT_EQ(r.status, c.status) << r.errors;
        const std::string out = joined(r.lines);
        if (*c.out)
            EXPECT_NE(out.find(c.out), std::string::npos) << out;
        else
            EXPECT_EQ(out, "");
        std::string errors = c.errors;
        if (const auto at = errors.find("FILE"); at != std::string::npos) errors.replace(at, 4, file.path());
        if (errors.empty())
            EXPECT_EQ(r.errors, "");
        else
            EXPECT_NE(r.errors.find(errors), std::string::npos) << r.errors;
    }
}
