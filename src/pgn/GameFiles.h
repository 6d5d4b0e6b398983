#pragma once
// Finished games kept as PGN files: one file a game in the games folder of the data folder, named by the
// local date and time the game ended and its mode (2026-12-24_21-05-03_easy.pgn).
#include <ctime>
#include <string>

namespace pgn {

// <data folder>/games (not created here).
std::string gamesFolder();

// Writes text as a new file in folder, creating the folder when missing. An existing file is never
// replaced: a taken name gets _2, _3 ... before ".pgn". The file appears whole or not at all. Returns
// the empty text on success (with the file's path in *path when given), else a readable reason.
std::string saveGame(const std::string& text, const std::string& mode, std::time_t when,
                     std::string* path = nullptr, const std::string& folder = gamesFolder());
// The path saveGame would write now (creating the folder when missing), without writing it: for a
// writer that names its file before the file exists. Returns as saveGame does.
std::string freeGameName(const std::string& mode, std::time_t when, std::string* path,
                         const std::string& folder = gamesFolder());

}  // namespace pgn
