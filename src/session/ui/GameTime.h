#pragma once
// The game clock: seconds played and whether it runs, and the "mm:ss" (past an hour "h:mm:ss") text
// the screen shows.
#include <string>

class GameTime {
  public:
    float gameTime = 0;
    bool gameStart = false;

    void ResetTime() {
        gameTime = 0;
        gameStart = false;
    }
    void init() { ResetTime(); }
    void StartTime() { gameStart = true; }
    void Stop() { gameStart = false; }
    // Adds the frame's time while the clock runs.
    void Update(float deltaTime) {
        if (gameStart) gameTime += deltaTime;
    }
    void Update();  // with the engine's frame time
    float Get() const { return gameTime; }
    std::string GetString() const { return FormatTime(gameTime); }

    // Minutes and seconds ("07:05") of the duration rounded to the millisecond; from an hour on, the
    // hours before them ("1:02:05").
    static std::string FormatTime(double seconds);
    // The same, but "--:--" for a mode that has no best time yet (the stored 2147483647).
    static std::string FormatBestTime(double seconds);
};
