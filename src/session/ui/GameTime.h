#pragma once
// The text of the game's time on the screen: "mm:ss", past an hour "h:mm:ss".
#include <string>

class GameTime {
  public:
    // Minutes and seconds ("07:05") of the duration rounded to the millisecond; from an hour on, the
    // hours before them ("1:02:05").
    static std::string FormatTime(double seconds);
    // The same, but "--:--" for a mode that has no best time yet (the stored 2147483647).
    static std::string FormatBestTime(double seconds);
};
