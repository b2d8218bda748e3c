// How deep arrays and structs may nest for the code that walks them
// recursively (the text and JSON writers, cloning): far beyond real data,
// and stopped sooner should the thread's own stack run low first.
#pragma once

#include "base/memory/NativeStack.h"

#include <cstdint>

constexpr int32_t kValueNestingLimit = 10000;

// True when a container at depth (0 for the outermost) may not be entered.
inline bool Nesting_TooDeep(int32_t depth) { return depth >= kValueNestingLimit || NativeStack_Low(); }
