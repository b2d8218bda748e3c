/*
 * Both functions have empty bodies, so their call order does not matter.
 */
#include "runner/Debug/Profiler.h"

void Profiler::Shutdown() {}

void Profiler::Free() {}
