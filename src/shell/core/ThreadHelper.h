#pragma once
// Plain background threads and sleeping.
#include <functional>

class ThreadHelper {
  public:
    // A new thread that calls method once; nothing waits for it. A method that throws is logged.
    static void Run(std::function<void()> method);
    static void Sleep(int milliSecTimes);
};
