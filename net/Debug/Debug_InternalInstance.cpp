#include "net/Debug/Debug_InternalInstance.h"

// The debugger keeps no instance yet.
ZqObjectBase* Debug_InternalInstance() { return nullptr; }
