/*
 * Sends each line to the installed sink or, without one, to stderr unless quiet. One mutex guards
 * the sink and the quiet flag and stays held while the sink runs, so lines arrive one at a time
 * and a sink must not call Log itself. LogCapture swaps in its own sink and puts the earlier one
 * back when destroyed, so nested captures must end in reverse order.
 */
#include "platform/base/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace platform {
namespace {
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
Log::Sink& currentSink() {
    static Log::Sink sink;
    return sink;
}
// A player's run prints nothing: the lines reach stderr only when CHESS_DEBUG asks for them. In the
// browser they go to the page's console, which only a developer opens.
bool asked() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    const char* value = std::getenv("CHESS_DEBUG");
    return value && *value && std::strcmp(value, "0") != 0;
#endif
}
bool& quietFlag() {
    // The environment is read once, on first use; after that only setQuiet changes the flag.
    static bool quiet = !asked();
    return quiet;
}
}  // namespace

void Log::debug(const std::string& line) {
    std::lock_guard lock(logMutex());
    if (currentSink()) {
        currentSink()(line);
    } else if (!quietFlag()) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

Log::Sink Log::setSink(Sink sink) {
    std::lock_guard lock(logMutex());
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

void Log::setQuiet(bool quiet) {
    std::lock_guard lock(logMutex());
    quietFlag() = quiet;
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

LogCapture::LogCapture() : _state(new State) {
    State* state = _state;
    _previous = Log::setSink([state](const std::string& line) {
        std::lock_guard lock(state->mutex);
        state->lines.push_back(line);
    });
}

LogCapture::~LogCapture() {
    // Restoring the sink waits for the log mutex, so no line is still being added to the state
    // when it is deleted.
    Log::setSink(std::move(_previous));
    delete _state;
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(_state->mutex);
    return _state->lines;
}

bool LogCapture::contains(const std::string& text) const {
    std::lock_guard lock(_state->mutex);
    for (const auto& l : _state->lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

void LogCapture::clear() {
    std::lock_guard lock(_state->mutex);
    _state->lines.clear();
}

}  // namespace platform
