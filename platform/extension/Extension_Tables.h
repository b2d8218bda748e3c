// The runner's extension function tables: per function id, the library
// function that DLL_Define gave it and its call kind. They exist once the
// packages have been bound.
#pragma once

#include <cstdint>

constexpr int32_t kExtensionCallLibrary = 0;

struct ExtensionTables
{
    int32_t highestId = -1; // -1: not bound
    int32_t* libraryFunction = nullptr;
    int32_t* callKind = nullptr;
};

ExtensionTables& Extension_Tables();
// Allocates highest + 1 entries of each table, all -1.
void ExtensionTables_Allocate(int32_t highest);
void ExtensionTables_Reset();
// Whether id names an entry with a bound library function.
bool ExtensionTables_IsLibraryCall(int32_t id);
