/*
 * Holds one empty test, so it checks just that the included headers compile.
 */
#include "AgentTestSupport.h"
#include "ai/agent/AIAgent.h"
#include "platform/base/Log.h"

namespace {
TEST(AgentTest, Placeholder) {}
}  // namespace
