// chess-cli: chess tools on the game's own boards and engines. Commands come from the command table.
#include <algorithm>
#include <iostream>

#include "CliSupport.h"
#include "Commands.h"
#include "platform/base/Log.h"

namespace {

// Takes the stream from the caller, so help that was asked for goes to stdout, while the usage
// text after a mistake goes to stderr and stays out of piped output.
void printUsage(std::ostream& out) {
    // Plain auto makes a copy, so sorting by name leaves the table's own order alone.
    auto commands = cli::commandTable();
    std::sort(commands.begin(), commands.end(),
              [](const cli::Command& a, const cli::Command& b) { return a.name < b.name; });
    out << "usage: chess-cli COMMAND [ARGS...]\n"
           "       chess-cli COMMAND --help\n\n"
           "Commands:\n";
    for (const auto& c : commands) {
        // Pads names to ten columns: a 4-letter name gets 6 spaces. Names of ten or more get one
        // space, and testing the size first keeps the unsigned subtraction from wrapping.
        out << "  " << c.name << std::string(c.name.size() < 10 ? 10 - c.name.size() : 1, ' ') << c.summary
            << '\n';
    }
    out << "\nMOVEs are coordinate text from the start position (e2e4, e7e8q); every command takes\n"
           "--promotion-any, which lets promotions choose knight, bishop, rook or queen.\n"
           "An illegal or malformed argument is reported on stderr with exit status 2.\n";
}

}  // namespace

int main(int argc, char** argv) {
    // The board's diagnostics would mix with the command's output.
    platform::Log::setQuiet(true);
    const cli::Args all(argv + 1, argv + argc);
    if (all.empty()) {
        printUsage(std::cerr);
        return cli::kUsageError;
    }
    // Tested before the lookup, so a table entry with one of these names would never run.
    if (all[0] == "--help" || all[0] == "-h" || all[0] == "help") {
        printUsage(std::cout);
        return 0;
    }
    const auto& table = cli::commandTable();
    const auto it =
        std::find_if(table.begin(), table.end(), [&](const cli::Command& c) { return c.name == all[0]; });
    if (it == table.end()) {
        cli::fail("unknown command '" + all[0] + "'");
        printUsage(std::cerr);
        return cli::kUsageError;
    }
    const cli::Args rest(all.begin() + 1, all.end());
    // Found at any position, --help wins before the command sees its arguments, even malformed
    // ones.
    if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
        std::cout << it->help;
        return 0;
    }
    // The command's return value becomes the exit status.
    return it->run(rest);
}
