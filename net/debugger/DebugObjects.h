// Script objects that the debugger names by the addresses its value
// records carried: an address counts only when the collector's object
// table holds an object there, so nothing the debugger sends is followed
// as a pointer.
#pragma once

#include <cstdint>

class DebugPacketReader;
class DebugPacketWriter;
class ZqObjectBase;

// The live object at the address, or null.
ZqObjectBase* Debug_FindObject(uint64_t address);
// u32 count, then for every object of the prototype chain from the struct
// (the root object and method objects skipped) per set member its name and
// value; a member holding an element reference is written as the element.
void VM_WriteMemberListByName(DebugPacketWriter& out, ZqObjectBase* object);
// Command 8: per address u64 address, then u32 0 or u32 1 and the members.
void Debug_WriteStructs(DebugPacketReader& request, DebugPacketWriter& reply);
// Command 12: per address u64 address, u32 n, u32 0, u32 n and n values.
void Debug_WriteArrays(DebugPacketReader& request, DebugPacketWriter& reply);
