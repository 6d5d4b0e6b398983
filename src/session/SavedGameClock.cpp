/*
 * Keeps an unfinished game's time and its right to a best time in one text line per level, such as
 * "754.500 1", which Save() writes and Load() checks before use.
 */
#include "session/SavedGameClock.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/base/Log.h"
#include "platform/storage/AtomicFile.h"
#include "session/ChessProgressUtils.h"

namespace {
// Anything longer than a year of play is a damaged file, not a game.
constexpr double kMaxSeconds = 366.0 * 24 * 3600;
}  // namespace

std::string SavedGameClock::PathFor(int level) {
    if (ChessProgressUtils::DataPath.empty()) ChessProgressUtils::InitDataPath();
    return ChessProgressUtils::DataPath + "/snapshot" + std::to_string(level) + ".time";
}

bool SavedGameClock::Save(int level, const SavedGameClock& clock) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f %d\n", static_cast<double>(clock.seconds),
                  clock.bestTimeAllowed ? 1 : 0);
    std::string error;
    if (!platform::writeFileAtomically(PathFor(level), text, &error)) {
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
    // The time is checked before anything is stored, so a bad file yields the untouched defaults,
    // not a mix.
    if (!(in >> seconds) || !std::isfinite(seconds) || seconds < 0 || seconds > kMaxSeconds) return clock;
    // A file holding only the time is still accepted, and the flag then keeps its default of true.
    if (in >> allowed) clock.bestTimeAllowed = allowed != 0;
    clock.seconds = static_cast<float>(seconds);
    return clock;
}
