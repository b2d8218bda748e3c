// The statics struct of a script or function, by script id.
#pragma once

#include <cstdint>

class ZqObjectBase;

// Null for ids below 100000 and for ids that name neither a script nor a
// code object; otherwise the statics struct, made on first use.
ZqObjectBase* VM_GetStaticStruct(int32_t id);
// Forgets every statics struct (the game is unloaded).
void VM_ClearStaticStructs();
// Changes with every clear: statics kept elsewhere are valid while it stays.
extern uint32_t g_StaticStructGeneration;
