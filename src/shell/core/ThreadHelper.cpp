/*
 * Runs a callable on a detached thread and puts the calling thread to sleep. Both handlers sit
 * inside the thread's own function, because an exception escaping a std::thread ends the whole
 * process.
 */
#include "shell/core/ThreadHelper.h"

#include <chrono>
#include <exception>
#include <thread>

#include "platform/base/Log.h"

void ThreadHelper::Run(std::function<void()> method) {
    std::thread([method = std::move(method)] {
        try {
            if (method) method();
        } catch (const std::exception& e) {
            platform::Log::debug(std::string("ThreadHelper: a thread's method failed: ") + e.what());
        } catch (...) {
            platform::Log::debug("ThreadHelper: a thread's method failed");
        }
    }).detach();
}

void ThreadHelper::Sleep(int milliSecTimes) {
    if (milliSecTimes > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliSecTimes));
}
