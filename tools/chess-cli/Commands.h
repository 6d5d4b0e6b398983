#pragma once
// The command table of chess-cli. Each command group lives in its own .cpp and registers its commands with
// a static CommandRegistrar, so a new group is a new file and one line in CMakeLists.txt.
#include <functional>
#include <string>
#include <vector>

namespace cli {

using Args = std::vector<std::string>;

struct Command {
    std::string name;
    std::string summary;                  // one line, for `chess-cli --help`
    std::string help;                     // full text, for `chess-cli NAME --help`
    std::function<int(const Args&)> run;  // args after the command name; returns the exit code
};

std::vector<Command>& commandTable();

struct CommandRegistrar {
    explicit CommandRegistrar(Command command) { commandTable().push_back(std::move(command)); }
};

}  // namespace cli
