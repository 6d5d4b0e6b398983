#pragma once
// The stages command of chess-cli: `stages DIR` loads the stage ladders from DIR (creating the folder
// and any missing ladder file) and prints the current stage of each computer level, one
// "LEVEL N" line each (EASY, MEDIUM, HARD, EXPERT, MASTER). After those lines, each ladder file that is
// damaged or cannot be written is named on err and the exit code is 1; 2 on a usage error.
#include <ostream>
#include <string>
#include <vector>

int stagesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
