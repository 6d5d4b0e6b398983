#pragma once
// The configuration of a headless app on a manual clock, the one every fixture starts from.
#include "platform/engine/App.h"

namespace test_support {

inline engine::AppConfig headless() {
    engine::AppConfig c;
    c.mode = engine::AppConfig::Mode::Headless;
    return c;
}

}  // namespace test_support
