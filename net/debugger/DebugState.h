// The game's state as the debugger's state query reads it: the globals,
// the instance list, member lists, the current interpreter frame with its
// self, other and locals, the call stack, and the two dumps of paused and
// running games. Counts known only at the end are patched in place.
#pragma once

#include <cstdint>

class CInstance;
class DebugPacketWriter;
class ZqObjectBase;
struct VMFrame;

// Request flags of the state query.
enum DebugStateFlags : int32_t
{
    kDebugStateInstances = 1 << 0,
    kDebugStateRenderStates = 1 << 1,
    kDebugStateTextures = 1 << 2,
    kDebugStateGlobals = 1 << 3,
    kDebugStateLocals = 1 << 4,
    kDebugStateSelf = 1 << 5,
    kDebugStateCallStack = 1 << 6,
};

// u32 count, then per set member: s32 id and its value.
void VM_WriteMemberListById(DebugPacketWriter& out, ZqObjectBase* object, bool listed);
// u32 count, then per set member of the instance: s32 id when the id is
// one the game-data packet named, else s32 -1 and the name; the value.
void VM_WriteInstanceVariables(DebugPacketWriter& out, CInstance* instance);
// The global variables (ids of 100000 and above that are set and hold no
// method or container) as s32 id - 100000 and the value.
void VM_WriteGlobals(DebugPacketWriter& out, bool listed);
// u32 count, then per instance u32 id and u32 object index.
void VM_WriteInstanceList(DebugPacketWriter& out, bool listed);
// An instance as u32 id; anything else as u32 0xFFFFFFFF and its value.
void Debug_WriteSelf(DebugPacketWriter& out, ZqObjectBase* object);
void VM_WriteCallStack(DebugPacketWriter& out, const VMFrame* frame, bool listed);
void VM_WriteExecutionState(DebugPacketWriter& out, int32_t flags);
void VM_WriteQuickState(DebugPacketWriter& out, int32_t flags);
// u32 bytes in use and u64 bytes held by the pools.
void Debug_WriteMemory(DebugPacketWriter& out);
// The captured console text; the capture is emptied.
void Debug_WriteConsoleOutput(DebugPacketWriter& out);
