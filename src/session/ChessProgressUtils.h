#pragma once
// Snapshot files, one per computer level: "<data folder>/snapshot<level>.dat", each the NRBF object
// graph of a ChessSnapshot (laid out as the .NET BinaryFormatter writes it).
//
// Our library name and the list's type name are in settings/GameLibrary.h and below; readers accept
// any library name, so files from other builds load as well.
#include <memory>
#include <string>

#include "session/ChessSnapshot.h"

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
    // or the write failed (no space, no permission); the old file is then untouched.
    static bool SaveSnapshot(const std::shared_ptr<ChessSnapshot>& snapshot, int AILevel);
    // None when the level has no file or the file holds no snapshot; "Load Error" in the log when the
    // file cannot be read or decoded.
    static std::shared_ptr<ChessSnapshot> LoadSnapShot(int difficulty);

    // The same for a file named directly (tools).
    static bool WriteSnapshotFile(const std::string& path, const ChessSnapshot& snapshot);
    static std::shared_ptr<ChessSnapshot> ReadSnapshotFile(const std::string& path);

    enum class DecodeStatus { Ok, NotASnapshot, Damaged };
    static std::string Encode(const ChessSnapshot& snapshot);
    static DecodeStatus Decode(const std::string& bytes, std::shared_ptr<ChessSnapshot>& snapshot,
                               std::string* error = nullptr);

    // Plays the snapshot's moves on a board in the start position, in order, then sets moveCount and
    // revertCount. Each record must be a legal move of the side to move (a file may come from
    // anywhere); on the first that is not, the board is left part-way, "Load Error" is logged and the
    // result is false. A record carrying a chosen promotion piece is played as chosen.
    static bool ReplaySnapshot(const ChessSnapshot& snapshot, ktBoard& board);

    // A bestResponse chain longer than this is refused (nothing in the game builds one; the limit
    // keeps the destruction of a hostile chain from exhausting the stack).
    static constexpr int kMaxResponseChain = 4096;
};
