/*
 * Binds the ds_map script functions to the CDS_Map objects in g_DsMaps, with DsLock held from the
 * lookup to the end of the map operation. DsArg_Map turns argument 0 into a map or reports it
 * missing, and keys and values then go to the map as pointers into args. A nested map or list is
 * stored as its index with a mark in the kind word: the add and replace variants set the marks,
 * ds_map_is_map and ds_map_is_list test them. AddMarked, ReplaceMarked, EntryArg and KeyOf rely on
 * the caller's lock, while MapToArray takes its own.
 */
#include "runtime/datastructures/Builtins_DsMap.h"

#include "base/console/ReportError.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/code/ArrayAccess.h"
#include "runtime/code/RefDynamicArrayOfRValue.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/ValueConversion.h"
#include "runtime/datastructures/Builtins_DsMapSecure.h"
#include "runtime/datastructures/Builtins_DsText.h"
#include "runtime/datastructures/Support_DsList.h"
#include "runtime/datastructures/Support_DsMap.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "runtime/datastructures/Support_DsValue.h"

int32_t DsMap_CreateIndex(int32_t bucketCount)
{
    // The slot is filled before the lock is released, so the index never goes out without its map.
    DsLock lock;
    const int32_t index = g_DsMaps.AllocIndex();
    g_DsMaps.slots[index] = new CDS_Map(bucketCount);
    return index;
}

void ds_map_create(RValue& result, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // Only a call with exactly one argument sets the bucket count; any other count falls back to
    // the default.
    const int32_t buckets = argc == 1 ? Arg_GetInt32(args, 0) : DS_MAP_DEFAULT_BUCKETS;
    DsResult_Real(result, DsMap_CreateIndex(buckets));
}

void ds_map_destroy(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // Taken before the range test, so that no other holder of the lock can change the table
    // between the test and Destroy.
    DsLock lock;
    const int32_t index = Arg_GetInt32(args, 0);
    if (index < 0 || index >= g_DsMaps.length)
    {
        DS_ReportMissing();
        return;
    }
    g_DsMaps.Destroy(index);
}

void ds_map_clear(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    DsLock lock;
    if (CDS_Map* map = DsArg_Map(args, 0))
        map->Clear();
}

void ds_map_copy(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    DsLock lock;
    CDS_Map* map = DsArg_Map(args, 0);
    if (map == nullptr)
        return;
    // Both lookups and the copy share one lock, so another holder can't destroy either map halfway
    // through.
    if (CDS_Map* source = DsArg_Map(args, 1))
        map->Assign(source);
}

void ds_map_size(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    DsLock lock;
    if (CDS_Map* map = DsArg_Map(args, 0))
        DsResult_Real(result, map->Size());
}

void ds_map_empty(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    DsLock lock;
    if (CDS_Map* map = DsArg_Map(args, 0))
        DsResult_Real(result, map->Empty() ? 1.0 : 0.0);
}

void ds_map_add(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    DsLock lock;
    // The script gets 1 when Add took the pair and 0 when it refused it; ds_map_set returns no
    // such answer.
    if (CDS_Map* map = DsArg_Map(args, 0))
        DsResult_Real(result, map->Add(&args[1], &args[2]) ? 1.0 : 0.0);
}

void ds_map_set(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    DsLock lock;
    if (CDS_Map* map = DsArg_Map(args, 0))
        map->Set(&args[1], &args[2], nullptr);
}

void ds_map_set_pre(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    DsLock lock;
    if (CDS_Map* map = DsArg_Map(args, 0))
    {
        // The result is the new value, copied from the argument: with 7 in argument 2 the script
        // gets 7, whatever the key held before.
        DsResult_CopyOut(result, &args[2]);
        map->Set(&args[1], &args[2], nullptr);
    }
}

void ds_map_set_post(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    DsLock lock;
    CDS_Map* map = DsArg_Map(args, 0);
    if (map == nullptr)
        return;
    RValue previous;
    previous.flags = 0;
    // The script gets this 0 if Set hands back no old value.
    RValue_FromReal(&previous, 0.0);
    map->Set(&args[1], &args[2], &previous);
    // result receives a copy, so previous still owns its value and has to be destroyed here.
    // ds_list_set_post hands the value over instead and must not destroy it.
    DsResult_CopyOut(result, &previous);
    RValue_Destroy(&previous);
}

namespace
{
// The nested index in a number argument whose kind word is exactly 0, or -1.
int32_t PlainNumberIndex(const RValue* v) { return v->kind == VALUE_REAL ? Real_TruncToInt32(v->real) : -1; }

// Adds key -> the marked index; the result is 1 when added.
void AddMarked(RValue& result, RValue* args, bool live, uint32_t mark, const char* error)
{
    // Set first, so that both early returns leave 0 for the script.
    DsResult_Real(result, 0.0);
    CDS_Map* map = DsArg_Map(args, 0);
    if (map == nullptr)
        return;
    // Tested after the map lookup, so a missing map is reported in preference to a bad nested
    // index.
    if (!live)
    {
        ReportError_Plain(error);
        return;
    }
    // A plain struct copy that is never destroyed; that works because a live index means the
    // argument is a number and owns nothing.
    RValue marked = args[2];
    // Overwriting the kind loses nothing: PlainNumberIndex lets only kind 0 through, and 0 with
    // the mark added is the mark itself.
    marked.kind = mark;
    DsResult_Real(result, map->Add(&args[1], &marked) ? 1.0 : 0.0);
}

// Replaces key -> the marked index: the argument keeps its low 28 bits of
// kind and gains the mark; the result is 1 when a value was replaced.
void ReplaceMarked(RValue& result, RValue* args, CDS_Map* map, uint32_t mark)
{
    RValue marked = args[2];
    // The mask clears an earlier mark but keeps the type: a kind of 0x80000005 becomes 0x00000005
    // before the new mark goes in. The type has to be kept because the callers read the index with
    // Arg_GetInt32, which does not insist on kind 0.
    marked.kind = (marked.kind & 0x0FFFFFFFu) | mark;
    DsResult_Real(result, map->Replace(&args[1], &marked) ? 1.0 : 0.0);
}
} // namespace

void ds_map_add_list(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    DsLock lock;
    // A value of another type, or an index that already carries a mark, has a nonzero kind word;
    // it is looked up as -1 and so counts as not live.
    const bool live = g_DsLists.Get(PlainNumberIndex(&args[2])) != nullptr;
    AddMarked(result, args, live, DS_MARK_LIST, "Invalid list index for value");
}

void ds_map_add_map(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    DsLock lock;
    const bool live = g_DsMaps.Get(PlainNumberIndex(&args[2])) != nullptr;
    AddMarked(result, args, live, DS_MARK_MAP, "Invalid map index for value");
}

void ds_map_replace(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    DsLock lock;
    if (CDS_Map* map = DsArg_Map(args, 0))
        DsResult_Real(result, map->Replace(&args[1], &args[2]) ? 1.0 : 0.0);
}

void ds_map_replace_list(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    DsLock lock;
    // Every refusal below returns with this 0 in place.
    DsResult_Real(result, 0.0);
    CDS_Map* map = DsArg_Map(args, 0);
    if (map == nullptr)
        return;
    // The value is read as an argument, not through PlainNumberIndex, so an index that already
    // carries a mark is not turned away for its kind word alone.
    if (g_DsLists.Get(Arg_GetInt32(args, 2)) == nullptr)
    {
        ReportError_Plain("Invalid list index for value");
        return;
    }
    ReplaceMarked(result, args, map, DS_MARK_LIST);
}

void ds_map_replace_map(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    DsLock lock;
    DsResult_Real(result, 0.0);
    CDS_Map* map = DsArg_Map(args, 0);
    if (map == nullptr)
        return;
    const int32_t nested = Arg_GetInt32(args, 2);
    // Compares the two indices before the nested one is looked up. A map stored inside itself
    // would give code that follows the marks no end to reach.
    if (nested == Arg_GetInt32(args, 0))
    {
        ReportError_Plain("Unable to use same map for replace");
        return;
    }
    if (g_DsMaps.Get(nested) == nullptr)
    {
        ReportError_Plain("Invalid map index for value");
        return;
    }
    ReplaceMarked(result, args, map, DS_MARK_MAP);
}

void ds_map_delete(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    DsLock lock;
    if (CDS_Map* map = DsArg_Map(args, 0))
        map->Delete(&args[1]);
}

void ds_map_exists(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    DsLock lock;
    if (CDS_Map* map = DsArg_Map(args, 0))
        DsResult_Real(result, map->Exists(&args[1]) ? 1.0 : 0.0);
}

namespace
{
// Keys or values of the map into an array: appended to the array given as
// argument 1, else into a new array from element 0.
void MapToArray(RValue& result, ZqObjectBase* self, int argc, RValue* args, bool keys)
{
    DsLock lock;
    CDS_Map* map = DsArg_Map(args, 0);
    if (map == nullptr)
        return;
    int32_t next = 0;
    if (argc >= 2)
    {
        // A second argument of another kind ends the call with result untouched; it is not treated
        // as if it were absent.
        if (RValue_GetKind(&args[1]) != VALUE_ARRAY)
        {
            ReportError("expected array got %s\n", RValue_KindName(&args[1]));
            return;
        }
        RValue_Assign(&result, &args[1]);
        // Appending starts at the first free element: an array of 3 gets its first new item at
        // index 3. A null array pointer counts as length 0.
        next = result.pArray != nullptr ? result.pArray->Length() : 0;
    }
    // Keys and values come from the same walk, so for an unchanged map the two new arrays line up:
    // element i of one belongs to element i of the other.
    map->ForEach([&](const DsMapEntry* entry) {
        if (keys)
        {
            // The key is copied into a local that is released at the end of each step, while a
            // value is passed straight from its entry.
            ScopedValue key;
            DS_CopyOut(&key.value, &entry->key);
            RValue_ArraySetValue(&result, &key.value, self, next++);
        }
        else
            RValue_ArraySetValue(&result, &entry->value, self, next++);
    });
}

// The entry for argument 1's key, or null (the map error reported when the
// map is missing).
DsMapEntry* EntryArg(RValue* args)
{
    CDS_Map* map = DsArg_Map(args, 0);
    // The entry belongs to the map, so callers must keep holding DsLock for as long as they use
    // it.
    return map != nullptr ? map->Find(&args[1]) : nullptr;
}

// A null entry, from a search that found no key, leaves result as the caller set it.
void KeyOf(RValue& result, const DsMapEntry* entry)
{
    if (entry != nullptr)
        DsResult_CopyOut(result, &entry->key);
}
} // namespace

void ds_map_keys_to_array(RValue& result, ZqObjectBase* self, ZqObjectBase*, int argc, RValue* args)
{
    MapToArray(result, self, argc, args, true);
}

void ds_map_values_to_array(RValue& result, ZqObjectBase* self, ZqObjectBase*, int argc, RValue* args)
{
    MapToArray(result, self, argc, args, false);
}

void ds_map_find_value(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    DsLock lock;
    // A key that is not in the map leaves result untouched; no 0 is put in its place.
    if (DsMapEntry* entry = EntryArg(args))
        DsResult_CopyOut(result, &entry->value);
}

void ds_map_is_map(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    DsLock lock;
    // Looks at the mark alone and does not check that the nested map still exists.
    if (DsMapEntry* entry = EntryArg(args))
        DsResult_Bool(result, (entry->value.kind & DS_MARK_MAP) != 0);
}

void ds_map_is_list(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    DsLock lock;
    if (DsMapEntry* entry = EntryArg(args))
        DsResult_Bool(result, (entry->value.kind & DS_MARK_LIST) != 0);
}

void ds_map_find_previous(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    DsLock lock;
    // The position is given by a key and no cursor is kept. A script can walk a map by calling
    // ds_map_find_first and then passing each key it gets to ds_map_find_next.
    if (CDS_Map* map = DsArg_Map(args, 0))
        KeyOf(result, map->FindPrevious(&args[1]));
}

void ds_map_find_next(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    DsLock lock;
    if (CDS_Map* map = DsArg_Map(args, 0))
        KeyOf(result, map->FindNext(&args[1]));
}

void ds_map_find_first(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    DsLock lock;
    if (CDS_Map* map = DsArg_Map(args, 0))
        KeyOf(result, map->FindFirst());
}

void ds_map_find_last(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    DsLock lock;
    if (CDS_Map* map = DsArg_Map(args, 0))
        KeyOf(result, map->FindLast());
}

// Counts include the map index. The two array functions have -1 because their array argument is
// optional, and MapToArray looks at argc to see whether it was given.
const DsBuiltinRow g_DsMapBuiltins[] = {
    {"ds_map_create", ds_map_create, 0},
    {"ds_map_destroy", ds_map_destroy, 1},
    {"ds_map_clear", ds_map_clear, 1},
    {"ds_map_copy", ds_map_copy, 2},
    {"ds_map_size", ds_map_size, 1},
    {"ds_map_empty", ds_map_empty, 1},
    {"ds_map_add", ds_map_add, 3},
    {"ds_map_set", ds_map_set, 3},
    {"ds_map_set_pre", ds_map_set_pre, 3},
    {"ds_map_set_post", ds_map_set_post, 3},
    {"ds_map_add_list", ds_map_add_list, 3},
    {"ds_map_add_map", ds_map_add_map, 3},
    {"ds_map_replace", ds_map_replace, 3},
    {"ds_map_replace_list", ds_map_replace_list, 3},
    {"ds_map_replace_map", ds_map_replace_map, 3},
    {"ds_map_delete", ds_map_delete, 2},
    {"ds_map_exists", ds_map_exists, 2},
    {"ds_map_keys_to_array", ds_map_keys_to_array, -1},
    {"ds_map_values_to_array", ds_map_values_to_array, -1},
    {"ds_map_find_value", ds_map_find_value, 2},
    {"ds_map_is_map", ds_map_is_map, 2},
    {"ds_map_is_list", ds_map_is_list, 2},
    {"ds_map_find_previous", ds_map_find_previous, 2},
    {"ds_map_find_next", ds_map_find_next, 2},
    {"ds_map_find_first", ds_map_find_first, 1},
    {"ds_map_find_last", ds_map_find_last, 1},
    {"ds_map_write", ds_map_write, 1},
    {"ds_map_read", ds_map_read, 2},
    {"ds_map_secure_save", ds_map_secure_save, 2},
    {"ds_map_secure_load", ds_map_secure_load, 1},
    {"ds_map_secure_load_buffer", ds_map_secure_load_buffer, 1},
    {"ds_map_secure_save_buffer", ds_map_secure_save_buffer, 2},
};
const int32_t g_DsMapBuiltinCount = static_cast<int32_t>(sizeof(g_DsMapBuiltins) / sizeof(g_DsMapBuiltins[0]));
