// The path table: paths by index with their names, filled from the PATH
// chunk and grown at run time. Indexes are never reused: a deleted path
// leaves its slot empty and new paths are appended, named "__newpath%d"
// after their index.
#pragma once

#include "base/gamedata/GameData_Reader.h"

#include <cstdint>

class CPath;

// Reads the PATH chunk: a count, then per slot the offset of a record (0:
// no path). False when a record or its points run past the chunk.
bool Path_Load(const ChunkReader& chunk);
// Frees every path and name; the table becomes empty.
void Path_FreeAll();
// Start of a runner turn: the previous turn's unload emptied the table.
void Path_ResetTable();

// Appends an empty path; returns its index.
int32_t Path_Add();
// Appends a copy of the path; -1 when index names none.
int32_t Path_Duplicate(int32_t index);
// Copies source into target (made when its slot is empty); the target
// keeps its name. False unless source names a path and target is a slot.
bool Path_Assign(int32_t target, int32_t source);
// Frees the path and its name; the slot stays, empty.
bool Path_Delete(int32_t index);

bool Path_Exists(int32_t index);
// The path, or null.
CPath* Path_Data(int32_t index);
// The path's name, or "<undefined>" for an empty or invalid slot.
const char* Path_Name(int32_t index);
// Index of the first present path whose name is exactly name, or -1.
int32_t Path_Find(const char* name);
// The number of paths that exist.
int32_t Path_Count();
