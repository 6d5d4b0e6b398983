/*
 * Keeps win, draw and loss statistics per mode as separate preference entries. record loads the
 * stored values, changes that copy and passes it to restore, which writes every field and the last
 * game's name before one Save. Loading, restoring and resetting first check that the mode has a
 * row in the name table, because key gives an empty text without one. Exceptions from the store's
 * writes come back as text.
 */
#include "settings/GameRecords.h"

#include <climits>
#include <exception>
#include <iterator>

#include "settings/GameModeNames.h"
#include "settings/ZPlayerPrefs.h"

namespace {

bool kept(GameModeType mode) {
    return findGameModeName(mode) != nullptr;
}

// restore pairs these names with its values array by position, so both must keep the same order
// and length. reset deletes by this list, and load spells the same names itself.
const char* const kFields[] = {"Games", "Wins", "Draws", "Losses", "Streak", "BestStreak", "BestTime"};

// A count that is missing, not a number or negative reads as 0 (the time as no time).
int readField(GameModeType mode, const std::string& field, int fallback) {
    const auto value = ZPlayerPrefs::ParseInt(ZPlayerPrefs::GetString(GameRecords::key(mode, field)));
    return value && *value >= 0 ? *value : fallback;
}

// Stops at INT_MAX, since signed overflow is undefined and a negative count would be read back as
// 0.
int bump(int count) {
    return count < INT_MAX ? count + 1 : count;
}

}  // namespace

std::string GameRecords::key(GameModeType mode, const std::string& field) {
    const GameModeName* row = findGameModeName(mode);
    return row ? "kRecord" + std::string(row->record) + field : std::string();
}

LevelRecord GameRecords::load(GameModeType mode) {
    LevelRecord r;
    if (!kept(mode)) return r;
    r.games = readField(mode, "Games", 0);
    r.wins = readField(mode, "Wins", 0);
    r.draws = readField(mode, "Draws", 0);
    r.losses = readField(mode, "Losses", 0);
    r.streak = readField(mode, "Streak", 0);
    r.bestStreak = readField(mode, "BestStreak", 0);
    r.bestTime = readField(mode, "BestTime", LevelRecord::kNoBestTime);
    return r;
}

std::string GameRecords::lastGame(GameModeType mode) {
    return kept(mode) ? ZPlayerPrefs::GetString(key(mode, "LastGame")) : std::string();
}

std::string GameRecords::restore(GameModeType mode, const LevelRecord& r, const std::string& game) {
    if (!kept(mode)) return "no records are kept for mode " + std::to_string(static_cast<int>(mode));
    const int values[] = {r.games, r.wins, r.draws, r.losses, r.streak, r.bestStreak, r.bestTime};
    try {
        // Save runs only after all entries are set, so an exception from an earlier call skips it
        // and its text is returned.
        for (std::size_t i = 0; i < std::size(kFields); ++i)
            ZPlayerPrefs::SetInt(key(mode, kFields[i]), values[i]);
        if (game.empty()) {
            ZPlayerPrefs::DeleteKey(key(mode, "LastGame"));
        } else {
            ZPlayerPrefs::SetString(key(mode, "LastGame"), game);
        }
        ZPlayerPrefs::Save();
    } catch (const std::exception& e) {
        return e.what();
    }
    return std::string();
}

std::string GameRecords::record(GameModeType mode, GameOutcome outcome, float seconds, bool bestTimeAllowed,
                                LevelRecord* after, const std::string& game) {
    if (!kept(mode)) return "no records are kept for mode " + std::to_string(static_cast<int>(mode));
    LevelRecord r = load(mode);
    r.games = bump(r.games);
    switch (outcome) {
        case GameOutcome::Win:
            r.wins = bump(r.wins);
            r.streak = bump(r.streak);
            // The streak is raised before this test so that the current win counts: streak 4 and
            // best 4 become 5 and 5.
            if (r.streak > r.bestStreak) r.bestStreak = r.streak;
            // Times are truncated when stored: 12.9 is kept as 12, after which 12.4 is not quicker
            // but 11.9 is, and is kept as 11. With no best time yet, the bound is kNoBestTime as a
            // float, which also keeps the cast within int.
            if (bestTimeAllowed && seconds >= 0 && seconds < static_cast<float>(r.bestTime))
                r.bestTime = static_cast<int>(seconds);
            break;
        case GameOutcome::Draw:
            r.draws = bump(r.draws);
            r.streak = 0;
            break;
        case GameOutcome::Loss:
            r.losses = bump(r.losses);
            r.streak = 0;
            break;
    }
    if (std::string refused = restore(mode, r, game); !refused.empty()) return refused;
    // The caller's copy is filled only after the store accepted the record; on refusal it stays
    // untouched.
    if (after) *after = r;
    return std::string();
}

std::string GameRecords::reset(GameModeType mode) {
    if (!kept(mode)) return "no records are kept for mode " + std::to_string(static_cast<int>(mode));
    try {
        for (const char* field : kFields) ZPlayerPrefs::DeleteKey(key(mode, field));
        ZPlayerPrefs::DeleteKey(key(mode, "LastGame"));
        ZPlayerPrefs::Save();
    } catch (const std::exception& e) {
        return e.what();
    }
    return std::string();
}

std::string GameRecords::reset() {
    for (GameModeType mode : kGameModeMenuOrder) {
        // Stops at the first mode that fails; the modes before it in menu order are already
        // cleared and saved.
        if (std::string error = reset(mode); !error.empty()) return error;
    }
    return std::string();
}
