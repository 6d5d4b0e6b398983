#pragma once
// The clock of a level's unfinished game, kept in a small text file beside its snapshot
// ("snapshot<level>.time") so that the snapshot's own format stays as it is.
#include <string>

struct SavedGameClock {
    float seconds = 0;
    // False for a game that began from scripted moves: it never sets a best time.
    bool bestTimeAllowed = true;

    // "<data folder>/snapshot<level>.time"
    static std::string PathFor(int level);
    // Replaces the level's file atomically; false (after a log line) when the write failed.
    static bool Save(int level, const SavedGameClock& clock);
    // The defaults for a missing or unreadable file, or for a time that is not a plausible one.
    static SavedGameClock Load(int level);
};
