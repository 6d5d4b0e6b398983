#pragma once
// The clock of a level's unfinished game, kept in a small text file beside its snapshot
// ("snapshot<level>.time") so that the snapshot's own format stays as it is.
#include <string>

struct SavedGameClock {
    float seconds = 0;
    // False for a game that began from scripted moves: it never sets a best time.
    bool bestTimeAllowed = true;
    // The PGN file (a name in the games folder) the game's finish writes, set before that file is
    // written: a finish cut short and run again reuses it, and a game already counted under it is
    // not resumed. Empty while the game is under way.
    std::string pgnFile;

    // "<data folder>/snapshot<level>.time"
    static std::string PathFor(int level);
    // Replaces the level's file atomically; false (after a log line, with the system's words in
    // *reason) when the write failed.
    static bool Save(int level, const SavedGameClock& clock, std::string* reason = nullptr);
    // The defaults for a missing or unreadable file, or for a time that is not a plausible one.
    static SavedGameClock Load(int level);
};
