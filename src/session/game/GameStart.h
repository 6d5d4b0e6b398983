#pragma once
// How a game screen begins: the level's saved game resumed, or a new game, from the start or from a
// position, with moves played for both sides before anyone is asked. The command line and the picker
// hand one to the game screen they open.
#include <string>
#include <vector>

struct GameStart {
    // A new game rather than the level's saved one.
    bool fresh = false;
    // The position to start from (FEN); empty for the standard start.
    std::string fen;
    // Moves ("e2e4", "e7e8n") played at once for either side, as written.
    std::vector<std::string> moves;
    // The players a game file names, for the cards; empty for none.
    std::string whiteName, blackName;
};
