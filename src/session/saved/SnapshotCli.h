#pragma once
// The snapshot commands of chess-cli (the tool forwards its arguments after "snapshot"):
//   snapshot write FILE [--level N] [--player-black] [--promotion-any] [MOVE...]
//   snapshot read FILE
// Exit codes: 0 done, 1 the file could not be written or read ("Load Error"), 2 a usage error.
#include <ostream>
#include <string>
#include <vector>

int snapshotCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
