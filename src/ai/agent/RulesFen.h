#pragma once
// The FEN reader lives with the rules board now; this header keeps the agent's include path working.
#include "rules/RulesFen.h"
