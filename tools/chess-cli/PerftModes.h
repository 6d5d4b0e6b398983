#pragma once
// `perft` counts leaves on one of several boards, chosen by a mode flag (--rules, ...). A group that brings
// another board registers its mode here; an unregistered known mode answers "not available".
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CliSupport.h"

namespace cli {

struct PerftMode {
    std::string flag;     // "--rules"
    std::string summary;  // one line for the help text
    int maxDepth;         // deeper trees would be miscounted by this board
    // Counts the leaves at depth after the MOVEs in args.positionals[1..]; returns 0 or an exit code.
    std::function<int(int depth, const ParsedArgs& args, std::uint64_t& leaves)> run;
};

std::vector<PerftMode>& perftModes();

struct PerftModeRegistrar {
    explicit PerftModeRegistrar(PerftMode mode) { perftModes().push_back(std::move(mode)); }
};

}  // namespace cli
