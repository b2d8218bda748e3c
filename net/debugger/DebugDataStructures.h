// The debugger's view of the data structures: each structure's contents
// from a start entry (at most 50 entries, after a range header of the total
// and the count sent), and the element setters of its edit command. Indices
// are checked against the structure tables; a missing structure is written
// as u32 0xFFFFFFFF, and a setter answers false for it and for an element
// out of range.
#pragma once

#include <cstdint>

class DebugPacketWriter;
struct RValue;

// The kinds that the debugger names data structures by.
enum DebugDsKind : uint32_t
{
    kDebugDsList = 0,
    kDebugDsMap = 1,
    kDebugDsStack = 2,
    kDebugDsQueue = 3,
    kDebugDsPriority = 4,
    kDebugDsGrid = 5,
};

// u32 total, u32 n: with a negative start n is the total when it is at most
// 50, else 0 (and start becomes 0); otherwise at most 50 from the start.
int32_t VM_WriteRangeHeader(DebugPacketWriter& out, int32_t total, int32_t& start);
void VM_WriteDsList(DebugPacketWriter& out, int32_t index, int32_t start);
void VM_WriteDsMap(DebugPacketWriter& out, int32_t index, int32_t start);
void VM_WriteDsStack(DebugPacketWriter& out, int32_t index, int32_t start);
void VM_WriteDsQueue(DebugPacketWriter& out, int32_t index, int32_t start);
void VM_WriteDsPriority(DebugPacketWriter& out, int32_t index, int32_t start);
void VM_WriteDsGrid(DebugPacketWriter& out, int32_t index, int32_t start);
// The contents of a structure of the debugger's kind (unknown kinds are
// missing structures).
void Debug_WriteDataStructure(DebugPacketWriter& out, uint32_t kind, int32_t index, int32_t start);
// The sizes of the six tables: lists, stacks, maps, queues, priority
// queues, grids.
void VM_WriteDsCounts(DebugPacketWriter& out);

bool VM_SetDsListItem(int32_t list, int32_t position, const RValue* value);
// The n-th entry in bucket order.
bool VM_SetDsMapValue(int32_t map, int32_t n, const RValue* value);
// From the top.
bool VM_SetDsStackItem(int32_t stack, int32_t position, const RValue* value);
// From the head.
bool VM_SetDsQueueItem(int32_t queue, int32_t position, const RValue* value);
bool VM_SetDsPriorityItem(int32_t queue, int32_t position, const RValue* value);
bool VM_SetDsGridCell(int32_t grid, int32_t column, int32_t row, const RValue* value);
// The setter of the debugger's kind; false for an unknown kind.
bool Debug_SetDataStructureValue(uint32_t kind, int32_t index, int32_t position, int32_t row, const RValue* value);
