#pragma once
// The player's record per game mode: games, wins, draws and losses, the current and the best run of
// wins, and the best time of a win. Kept in the preference store as decimal text entries
// ("kRecordEasyGames", "kRecordHardBestTime", ...), like the other settings.
#include <string>

#include "settings/GameEnums.h"

enum class GameOutcome { Win, Draw, Loss };

struct LevelRecord {
    static constexpr int kNoBestTime = 2147483647;

    int games = 0;
    int wins = 0;
    int draws = 0;
    int losses = 0;
    int streak = 0;              // wins in a row up to the last game
    int bestStreak = 0;          // the longest such run
    int bestTime = kNoBestTime;  // seconds of the quickest counted win

    bool hasBestTime() const { return bestTime != kNoBestTime; }
};

class GameRecords {
  public:
    // The stored record of mode; an entry that is missing or damaged reads as its default.
    static LevelRecord load(GameModeType mode);

    // Counts one finished game of mode and saves the store. For two players a win means the game ended
    // decisively; the caller decides. A win's time (seconds, truncated) becomes the best time when it is
    // quicker and bestTimeAllowed (no hints used, for example). Returns the empty text on success, else
    // why the store refused (nothing is thrown); *after, when given, receives the new record.
    // `game` names the game counted (its PGN file): it is kept as lastGame(mode) in the same write.
    static std::string record(GameModeType mode, GameOutcome outcome, float seconds, bool bestTimeAllowed,
                              LevelRecord* after = nullptr, const std::string& game = std::string());
    // The name the last counted game of mode was recorded with: a finish that runs again for the same
    // game (one resumed after the process died mid-finish) knows from it that it was counted.
    static std::string lastGame(GameModeType mode);
    // Puts a record and its last game back as they were (a finished game taken back) and saves the
    // store; returns as record does.
    static std::string restore(GameModeType mode, const LevelRecord& record, const std::string& game);

    // Clears the record of one mode, or of every mode, and saves the store; returns as record does.
    static std::string reset(GameModeType mode);
    static std::string reset();

    // The key of one field: "kRecord" + Easy/Medium/Hard/Expert/TwoPlayer + field ("Games", "BestTime").
    static std::string key(GameModeType mode, const std::string& field);
};
