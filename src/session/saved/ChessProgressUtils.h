#pragma once
// Snapshot files, one per computer level: "<data folder>/snapshot<level>.dat", each the NRBF object
// graph of a ChessSnapshot (laid out as the .NET BinaryFormatter writes it).
//
// Our library name and the list's type name are in settings/GameLibrary.h and below; readers accept
// any library name, so files from other builds load as well.
#include <cstdint>
#include <memory>
#include <string>

#include "session/saved/ChessSnapshot.h"

class ktBoard;

class ChessProgressUtils {
  public:
    // Set by InitDataPath; when still empty at the first save or load, the data folder is taken.
    static std::string DataPath;

    // DataPath = the data folder.
    static void InitDataPath();
    // "/snapshot" + level + ".dat"; the name starts with the separator.
    static std::string SnapshotFileNameWithAILevel(int level);

    // Replaces the level's file atomically. Returns false, after a log line, when there is no snapshot
    // or the write failed (no space, no permission); the old file is then untouched and *systemReason
    // (when given and the write failed) holds the system's words for why.
    static bool SaveSnapshot(const std::shared_ptr<ChessSnapshot>& snapshot, int AILevel,
                             std::string* systemReason = nullptr);
    // None when the level has no file or the file holds no snapshot. A file that cannot be read or
    // decoded, or whose game does not replay, logs "Load Error", is set aside as
    // "snapshot<level>.dat.damaged-<time>" and sets *damaged.
    static std::shared_ptr<ChessSnapshot> LoadSnapShot(int difficulty, bool* damaged = nullptr);

    // The same for a file named directly (tools), without the replay or the setting aside. *error gets
    // the reason a write failed, or why an existing file could not be read.
    static bool WriteSnapshotFile(const std::string& path, const ChessSnapshot& snapshot,
                                  std::string* error = nullptr, std::string* systemReason = nullptr);
    static std::shared_ptr<ChessSnapshot> ReadSnapshotFile(const std::string& path,
                                                           std::string* error = nullptr);

    enum class DecodeStatus { Ok, NotASnapshot, Damaged };
    static std::string Encode(const ChessSnapshot& snapshot);
    static DecodeStatus Decode(const std::string& bytes, std::shared_ptr<ChessSnapshot>& snapshot,
                               std::string* error = nullptr);

    // Plays the snapshot's moves on a board in the start position, in order, then sets moveCount and
    // revertCount. Each record must be a legal move of the side to move that takes what it says it
    // takes and promotes when it says it does (a file may come from anywhere); on the first that is
    // not, the board is left part-way, "Load Error" is logged, *error says why and the result is false.
    // The board plays its own record of each move, a chosen promotion piece as chosen.
    static bool ReplaySnapshot(const ChessSnapshot& snapshot, ktBoard& board, std::string* error = nullptr);

    // Counters that fit the history: neither negative, no more taken back than made, at least as
    // many made as the history holds, and at most kMaxCounter.
    static bool CountersFit(const ChessSnapshot& snapshot, std::string* error = nullptr);
    // Far above any real game, far enough below the int range that counting on cannot overflow.
    static constexpr int32_t kMaxCounter = 1 << 30;

    // A bestResponse chain longer than this is refused (nothing in the game builds one; the limit
    // keeps the destruction of a hostile chain from exhausting the stack).
    static constexpr int kMaxResponseChain = 4096;
};
