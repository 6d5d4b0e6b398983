#pragma once
// The game's running time: seconds played and whether the clock runs. The screen only shows it.
class GameClock {
  public:
    void reset() {
        _seconds = 0;
        _running = false;
    }
    void start() { _running = true; }
    void stop() { _running = false; }
    // Adds a frame's time while the clock runs.
    void advance(float deltaTime) {
        if (_running) _seconds += deltaTime;
    }
    void setSeconds(float seconds) { _seconds = seconds; }
    float seconds() const { return _seconds; }
    bool running() const { return _running; }

  private:
    float _seconds = 0;
    bool _running = false;
};
