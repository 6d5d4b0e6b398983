#pragma once
// The debug log: one line per call. Silent unless asked: lines go to a sink when one is installed
// (tests install one to look at what was logged), else to stderr when the environment sets
// CHESS_DEBUG (to anything but "0"); in the browser, to the page's console. Safe to call from any
// thread.
#include <functional>
#include <string>
#include <vector>

namespace platform {

class Log {
public:
    using Sink = std::function<void(const std::string&)>;

    static void debug(const std::string& line);
    // Replaces the sink; an empty sink restores stderr. Returns the previous sink.
    static Sink setSink(Sink sink);
    // Silences (or, with false, opens) stderr output without a sink.
    static void setQuiet(bool quiet);
};

// Collects log lines for the life of the object (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    bool contains(const std::string& text) const;  // some line contains text
    void clear();

private:
    Log::Sink _previous;
    struct State;
    State* _state;
};

}  // namespace platform
