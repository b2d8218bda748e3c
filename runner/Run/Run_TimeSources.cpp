#include "runner/Run/Run_TimeSources.h"

// The time-source tree arrives with the time-source builtins; until then
// nothing waits on it.
void TimeSources_AdvanceRealTime(int64_t /*us*/) {}

void TimeSources_Tick(int64_t /*stepDelta*/) {}
