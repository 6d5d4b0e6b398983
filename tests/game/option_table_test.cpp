/*
 * Exercises the command line option parser at two levels: a small table built here, and the
 * application's own options. The small table's rows write into a struct the test owns, so each
 * case can check both the error text and which values were stored before parsing stopped. Its help
 * text is compared in full, spacing included.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/Options.h"

using engine::OptionError;
using engine::OptionTable;

namespace {

// The starting count of -1 lies outside the accepted 1 to 10, so it shows that no count was
// stored.
struct Parsed {
    bool flag = false;
    int count = -1;
    std::string name;
};

// The rows keep references to p, so p must outlive the returned table.
OptionTable tableFor(Parsed& p) {
    OptionTable t;
    t.addFlag("--flag", "a flag", [&p] { p.flag = true; });
    t.addNumber("--count", "N", "a whole number", 1, 10, true, [&p](double v) { p.count = int(v); });
    // The row returns only the reason; the parser puts the option's name in front, giving "--name:
    // 'bad' is refused".
    t.add({"--name", "TEXT", "anything but 'bad'", [&p](const std::string& v) -> OptionError {
               if (v == "bad") return "'" + v + "' is refused";
               p.name = v;
               return std::nullopt;
           }});
    // A rule across two options, which no single row can judge. Its message is reported as it
    // stands, with no option name added.
    t.addCheck([&p]() -> OptionError {
        if (p.flag && p.name.empty()) return std::string("--flag needs --name");
        return std::nullopt;
    });
    return t;
}

}  // namespace

TEST(OptionTable, AppliesRowsInOrderAndNamesWhatWentWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string error;  // empty: accepted
        int count;
    } cases[] = {
        {{}, "", -1},
        {{"--count", "3", "--count", "10", "--name", "-x"},
         "",
         10},  // a later value wins; a value may start with '-'
        {{"--count", "1e0"}, "", 1},
        {{"--count", "0"}, "--count: '0' is not a whole number from 1 to 10", -1},
        {{"--count", "2.5"}, "--count: '2.5' is not a whole number from 1 to 10", -1},
        {{"--count", "inf"}, "--count: 'inf' is not a whole number from 1 to 10", -1},
        {{"--count", " 3"}, "--count: ' 3' is not a whole number from 1 to 10", -1},
        {{"--count", "3x"}, "--count: '3x' is not a whole number from 1 to 10", -1},
        {{"--count"}, "--count needs a value: --count N", -1},
        {{"--name", "bad"}, "--name: 'bad' is refused", -1},
        {{"--nope"}, "unknown option '--nope' (--help lists them)", -1},
        {{"stray"}, "unexpected argument 'stray' (--help lists the options)", -1},
        {{"--flag"}, "--flag needs --name", -1},
        {{"--count", "4", "--nope", "--count", "5"}, "unknown option '--nope' (--help lists them)", 4},
    };
    for (const Case& c : cases) {
        // Fresh values for each case, so a count stored by one cannot show up in the next.
        Parsed p;
        const OptionError error = tableFor(p).parse(c.args);
        EXPECT_EQ(error.value_or(""), c.error) << testing::PrintToString(c.args);
        // Checked after errors too: in the last case the 4 is stored before '--nope' stops the
        // parse, and the 5 is never reached.
        EXPECT_EQ(p.count, c.count) << testing::PrintToString(c.args);
    }
}

TEST(OptionTable, HelpListsEveryRowAndALaterRowReplacesOne) {
    Parsed p;
    OptionTable t = tableFor(p);
    t.addFlag("--flag", "the flag again", [] {});
    const std::string help = t.help("prog");
    // The replaced row keeps its first place and takes the new text. Descriptions line up two
    // spaces after the longest entry, "--name TEXT".
    EXPECT_EQ(help,
              "Usage: prog [options]\n\nOptions:\n"
              "  --flag       the flag again\n"
              "  --count N    a whole number\n"
              "  --name TEXT  anything but 'bad'\n");
}

TEST(AppOptions, ReadTheAppsOwnRows) {
    // The count of 10 passed below includes the program name. The upper-case ending shows that
    // ".PNG" is accepted and the path kept as typed.
    const char* argv[] = {"chess", "--screenshot", "a.PNG",  "--after",  "2.5",
                          "--fps", "60",           "--size", "1280x720", "--stats"};
    std::string error;
    const engine::AppConfig c = engine::AppConfig::parseArgs(10, argv, &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(c.mode, engine::AppConfig::Mode::Screenshot);
    EXPECT_EQ(c.screenshotPath, "a.PNG");
    EXPECT_FLOAT_EQ(c.screenshotSeconds, 2.5f);
    EXPECT_EQ(c.fps, 60);
    EXPECT_EQ(c.width, 1280);
    EXPECT_EQ(c.height, 720);
    EXPECT_TRUE(c.stats);
    EXPECT_FALSE(c.help);
}
