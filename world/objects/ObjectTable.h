// The object table: objects by object index (empty slots allowed), the
// count of indices handed out, the internal object and the lookups by index
// and name. Object_Find lives with the runtime's id tables.
#pragma once

#include "base/gamedata/GameData_Reader.h"
#include "runtime/objects/InstanceTable.h"

#include <cstdint>

class CCode;
class CEvent;
class CObject;

// Set when some loaded object is managed (rollback).
extern bool g_fAnyObjectManaged;
// Bit 31 markers found in sprite fields; the debug overlay shows them.
extern uint32_t g_SpriteIndexMarker;

void Object_Init();
// Reads the "OBJT" chunk: records, parents, event tables, internal object.
bool Object_Load(const ChunkReader& chunk);
bool Object_Exists(int32_t index);
// "<undefined>" for a missing object; null for an object without a name.
const char* Object_Name(int32_t index);
// Index of the first object (bucket order) with exactly this name, or -1.
int32_t Object_FindByName(const char* name);
// A new empty object named after its index; returns the index.
int32_t Object_Add();
// Takes the object out of the table and destroys it; the count stays.
bool Object_Delete(int32_t index);
void Object_FreeAll();
void Object_ClearAllInstanceLists();
void Object_PrintCount();
int32_t Object_Count();

// The count of object indices (one more than the highest handed out).
void Object_SetCount(int32_t count);
// Makes the internal object at index = count and remembers it.
void Object_AddInternal();
// Puts an object in the table under its index.
void Object_Insert(CObject* object);
// Links every object to its parent (children maps included); a link that
// would close a parent cycle is dropped.
void Object_LinkParents();
// Inheritance, then collision spreading, for every object; timed.
void Object_PrepareEvents();
// A new event record owned by the table until Object_FreeAll.
CEvent* Object_NewEvent(CCode* code, int32_t objectIndex);
