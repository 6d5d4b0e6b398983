#include "session/saved/SavedGameClock.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/base/Log.h"
#include "platform/storage/AtomicFile.h"
#include "session/saved/ChessProgressUtils.h"

namespace {
// Anything longer than a year of play is a damaged file, not a game.
constexpr double kMaxSeconds = 366.0 * 24 * 3600;

// A bare file name of the games folder: the file may come from anywhere, and the name is one the game
// may later remove.
bool plainPgnName(const std::string& name) {
    if (name.size() < 5 || name.size() > 200 || name[0] == '.' ||
        name.compare(name.size() - 4, 4, ".pgn") != 0)
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
    return true;
}
}  // namespace

std::string SavedGameClock::PathFor(int level) {
    if (ChessProgressUtils::DataPath.empty()) ChessProgressUtils::InitDataPath();
    return ChessProgressUtils::DataPath + "/snapshot" + std::to_string(level) + ".time";
}

bool SavedGameClock::Save(int level, const SavedGameClock& clock, std::string* reason) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f %d", static_cast<double>(clock.seconds),
                  clock.bestTimeAllowed ? 1 : 0);
    std::string line = text;
    if (plainPgnName(clock.pgnFile)) line += " " + clock.pgnFile;
    std::string error;
    if (!platform::writeFileAtomically(PathFor(level), line + "\n", &error, reason)) {
        platform::Log::debug("cannot save the game's clock: " + error);
        return false;
    }
    return true;
}

SavedGameClock SavedGameClock::Load(int level) {
    SavedGameClock clock;
    std::string bytes;
    if (!platform::readWholeFile(PathFor(level), bytes)) return clock;
    std::istringstream in(bytes);
    double seconds = 0;
    int allowed = 1;
    if (!(in >> seconds) || !std::isfinite(seconds) || seconds < 0 || seconds > kMaxSeconds) return clock;
    if (in >> allowed) clock.bestTimeAllowed = allowed != 0;
    if (std::string name; in >> name && plainPgnName(name)) clock.pgnFile = name;
    clock.seconds = static_cast<float>(seconds);
    return clock;
}
