/*
 * Converts lists and maps to text for scripts and fills them again from such text, leaving the
 * format itself to the DsList and DsMap text functions.
 */
#include "runtime/datastructures/Builtins_DsText.h"

#include "runtime/code/ArgGetters.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "runtime/datastructures/Support_DsTextList.h"
#include "runtime/datastructures/Support_DsTextMap.h"

void ds_list_write(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    if (CDS_List* list = DsArg_List(args, 0))
        DsResult_Text(result, DsList_WriteText(list));
}

void ds_list_read(RValue&, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    CDS_List* list = DsArg_List(args, 0);
    if (list == nullptr)
        return;
    const bool legacy = DsArg_LegacyFlag(argc, args);
    // A null text leaves the list as it is.
    if (const char* text = Arg_GetString(args, 1))
        DsList_ReadText(list, text, legacy);
}

void ds_map_write(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // The lock is taken before the lookup and held until the text is built, so the map found is
    // still the one being written. ds_map_read does the same.
    DsLock lock;
    if (CDS_Map* map = DsArg_Map(args, 0))
        DsResult_Text(result, DsMap_WriteText(map));
}

void ds_map_read(RValue&, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    DsLock lock;
    CDS_Map* map = DsArg_Map(args, 0);
    if (map == nullptr)
        return;
    const char* text = Arg_GetString(args, 1);
    // Maps have no legacy form: the flag is taken and ignored.
    if (argc > 2)
        Arg_GetInt32(args, 2);
    DsMap_ReadText(map, text);
}
