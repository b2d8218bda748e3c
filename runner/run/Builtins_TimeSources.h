// The time-source and call_later builtins: creating, configuring, starting,
// stopping, pausing, resetting, destroying and querying time sources, the
// beat-tempo conversions, and call_later / call_cancel.
#pragma once

// Registers the group's builtins in their fixed order.
void TimeSource_RegisterBuiltins();
