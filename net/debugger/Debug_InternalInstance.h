// The remote debugger's internal instance, which the collector keeps alive
// while it exists.
#pragma once

class ZqObjectBase;

// The instance, or null when the debugger has none.
ZqObjectBase* Debug_InternalInstance();
