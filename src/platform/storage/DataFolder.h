#pragma once
// The user's persistent data folder: $CHESS_DATA_DIR when set (tests and tools), else
// $XDG_DATA_HOME/chess, else ~/.local/share/chess. Created on first use.
#include <string>

namespace platform {

class DataFolder {
  public:
    // The folder's path, created when missing. Returns the path even when creating it failed; the
    // failure then shows when a file in it is written.
    static std::string path();
    // The folder the environment names, without creating it.
    static std::string resolve();
};

}  // namespace platform
