/*
 * Maps an extension function id to its library function index through the shared tables, checking
 * the id before it is used as a subscript.
 */
#include "platform/extension/Extension_Call.h"

#include "platform/extension/NativeLibrary_Functions.h"
#include "platform/extension/Extension_Tables.h"

bool Extension_Call(ZqObjectBase* self, ZqObjectBase* other, int32_t id, int32_t argc, RValue* args, RValue* result)
{
    if (!ExtensionTables_IsLibraryCall(id))
        return false;
    DLL_Call(self, other, Extension_Tables().libraryFunction[id], argc, args, result);
    return true;
}
