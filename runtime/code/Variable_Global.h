// The global variables: the members of one process-wide struct, the global
// object, keyed by variable id (100000 + k). A byte table marks the
// variables declared global by name. A game save writes the globals and the
// table into a buffer, and a game load reads them back.
#pragma once

#include "runtime/code/RValue.h"

#include <cstdint>
#include <vector>

class IBuffer;
class SaveReader;

// Null until the game data load creates the global object.
ZqObjectBase* Variable_GlobalObject();
// Creates the game's global object (a new one on every load), with
// max(globalCount, variableCount) as its variable count; globalCount is the
// number of globals a save record carries.
ZqObjectBase* Variable_Global_CreateObject(int32_t globalCount, int32_t variableCount);
// Forgets the global object (the collector owns it).
void Variable_Global_Release();
int32_t Variable_Global_Count();

// The global-declaration table: 10000 entries, all 0.
void Variable_Global_Init();
void Variable_Global_FreeDeclarations();
// Marks (or unmarks) the variable as declared global; ids outside the table
// are ignored.
void Variable_Global_SetDeclared(int32_t id, bool declared);
// 1 when the variable is declared global; 0 outside the table.
uint8_t Variable_IsGlobalDeclared(int32_t id);

// The interpreter's global read: the element (or, with forWrite, a pointer
// to the element slot) of the global. A global never set whose name is a
// builtin function's reads as a method value calling that builtin.
bool Variable_Global_GetValue(int32_t id, int32_t arrayIndex, RValue* out, bool forWrite, bool grow);
// The interpreter's global write; a global written for the first time gets
// the member attribute bits 7, a rewritten one keeps its bits.
void Variable_Global_SetValue(int32_t id, int32_t arrayIndex, const RValue* value);

// The global-variables record: count G, the G globals (ids 100000 ..
// 100000 + G - 1), the declaration table's size and its entries, all
// numbers as signed 32-bit buffer values.
void Variable_Global_Serialise(IBuffer* buffer);
// Reads the record back; a record with another count reports "Save game
// format has changed" and restores nothing, as does a damaged record.
bool Variable_Global_Deserialise(IBuffer* buffer);

// A globals record read but not yet applied (a game load applies every part
// only once the whole save has been read); it owns its values.
struct SavedGlobals
{
    SavedGlobals() = default;
    ~SavedGlobals();
    SavedGlobals(const SavedGlobals&) = delete;
    SavedGlobals& operator=(const SavedGlobals&) = delete;

    std::vector<RValue> values;
    std::vector<uint8_t> declared;
};
// False with the reason in the reader; a count other than the game's fails
// with "Save game format has changed".
bool Variable_Global_ReadSaved(SaveReader& reader, SavedGlobals& saved);
// Moves the values into the globals and replaces the declaration table.
void Variable_Global_ApplySaved(SavedGlobals& saved);
