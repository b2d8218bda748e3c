/*
 * Owns the single pair of id-indexed arrays that back extension calls; allocation replaces both,
 * and a reset returns to the unbound state.
 */
#include "platform/extension/Extension_Tables.h"

#include <algorithm>

namespace {

ExtensionTables s_tables;

} // namespace

ExtensionTables& Extension_Tables()
{
    return s_tables;
}

void ExtensionTables_Reset()
{
    delete[] s_tables.libraryFunction;
    delete[] s_tables.callKind;
    s_tables = ExtensionTables{};
}

// Ids index the arrays directly, so highest 5 needs six entries, 0 to 5.
void ExtensionTables_Allocate(int32_t highest)
{
    ExtensionTables_Reset();
    s_tables.highestId = highest;
    s_tables.libraryFunction = new int32_t[highest + 1];
    s_tables.callKind = new int32_t[highest + 1];
    std::fill_n(s_tables.libraryFunction, highest + 1, -1);
    std::fill_n(s_tables.callKind, highest + 1, -1);
}

bool ExtensionTables_IsLibraryCall(int32_t id)
{
    // After a reset callKind is null, which answers false for every id.
    return s_tables.callKind != nullptr && id >= 0 && id <= s_tables.highestId &&
           s_tables.callKind[id] == kExtensionCallLibrary;
}
