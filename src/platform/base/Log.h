#pragma once
// The debug log: one line per call. Lines go to stderr unless a sink is installed (tests install one
// to look at what was logged). Safe to call from any thread.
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
    // Silences stderr output without a sink (the tools keep stdout/stderr for their own results).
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
