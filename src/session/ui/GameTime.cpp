#include "session/ui/GameTime.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// A two-digit field as the "00" pattern writes it: at least two digits, a minus sign before them.
std::string twoDigits(std::int64_t v) {
    const std::int64_t a = v < 0 ? -v : v;
    std::string s = std::to_string(a);
    if (s.size() < 2) s.insert(0, 2 - s.size(), '0');
    return v < 0 ? "-" + s : s;
}

}  // namespace

std::string GameTime::FormatTime(double seconds) {
    if (!std::isfinite(seconds)) return "00:00";
    // Rounded half away from zero to the millisecond, then split like a duration's components.
    const double ms = seconds * 1000.0;
    const std::int64_t total = static_cast<std::int64_t>(ms >= 0 ? ms + 0.5 : ms - 0.5);
    const std::int64_t hours = total / 3600000;
    const std::int64_t minutes = (total / 60000) % 60;
    const std::int64_t secs = (total / 1000) % 60;
    const std::string rest = twoDigits(minutes) + ":" + twoDigits(secs);
    // A long game shows its hours rather than starting the minutes over.
    return hours != 0 ? std::to_string(hours) + ":" + rest : rest;
}

std::string GameTime::FormatBestTime(double seconds) {
    if (seconds >= 2147483647.0) return "--:--";
    return FormatTime(seconds);
}
