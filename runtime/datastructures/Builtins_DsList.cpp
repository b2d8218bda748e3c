/*
 * Binds the ds_list script functions to the CDS_List objects in g_DsLists. Scripts hold only an
 * index; DsArg_List turns it into a list or reports that it is missing, after which a list method
 * does the work and any answer goes to result. Creating, destroying and clearing take DsLock,
 * while the other builtins here do not take it themselves. An element's kind word can also carry a
 * mark saying that its number is the index of a nested map or list.
 */
#include "runtime/datastructures/Builtins_DsList.h"

#include "base/console/Console.h"
#include "runtime/code/ArgGetters.h"
#include "runtime/datastructures/Builtins_DsText.h"
#include "runtime/datastructures/Support_DsList.h"
#include "runtime/datastructures/Support_DsTables.h"
#include "runtime/datastructures/Support_DsValue.h"

int32_t DsList_CreateIndex()
{
    // Covers both the allocation and the store, so no other holder of the lock can find the slot
    // reserved but still without its list.
    DsLock lock;
    const int32_t index = g_DsLists.AllocIndex();
    g_DsLists.slots[index] = new CDS_List();
    return index;
}

void ds_list_create(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue*)
{
    DsResult_Real(result, DsList_CreateIndex());
}

void ds_list_destroy(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const int32_t index = Arg_GetInt32(args, 0);
    // Valid indices run from 0 to length - 1, and this test keeps all others away from Destroy. A
    // slot in range whose list is already gone is not reported here.
    if (index < 0 || index >= g_DsLists.length)
    {
        DS_ReportMissing();
        return;
    }
    DsLock lock;
    g_DsLists.Destroy(index);
}

void ds_list_clear(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    DsLock lock;
    if (CDS_List* list = DsArg_List(args, 0))
        list->Clear();
}

void ds_list_copy(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    CDS_List* list = DsArg_List(args, 0);
    if (list == nullptr)
        return;
    if (CDS_List* source = DsArg_List(args, 1))
        list->Assign(source);
}

void ds_list_size(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    // Set ahead of the lookup, so a null list gives 0; ds_list_empty leaves result unchanged in
    // that case.
    DsResult_Real(result, 0.0);
    if (CDS_List* list = DsArg_List(args, 0))
        DsResult_Real(result, list->Size());
}

void ds_list_empty(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    if (CDS_List* list = DsArg_List(args, 0))
        DsResult_Real(result, list->Size() == 0 ? 1.0 : 0.0);
}

void ds_list_add(RValue&, ZqObjectBase*, ZqObjectBase*, int argc, RValue* args)
{
    // The table registers this builtin with -1 for its argument count, so the minimum of an index
    // and one value is enforced here.
    if (argc < 2)
    {
        DS_ReportMissing();
        return;
    }
    // Each argument after the index becomes an element of its own, in order: with argc 4, args[1],
    // args[2] and args[3] are added.
    if (CDS_List* list = DsArg_List(args, 0))
        for (int i = 1; i < argc; ++i)
            list->Add(&args[i]);
}

void ds_list_insert(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    if (CDS_List* list = DsArg_List(args, 0))
        list->Insert(Arg_GetInt32(args, 1), &args[2]);
}

void ds_list_replace(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    if (CDS_List* list = DsArg_List(args, 0))
        list->Replace(Arg_GetInt32(args, 1), &args[2]);
}

void ds_list_delete(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    if (CDS_List* list = DsArg_List(args, 0))
        list->Delete(Arg_GetInt32(args, 1));
}

void ds_list_find_index(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    if (CDS_List* list = DsArg_List(args, 0))
        DsResult_Real(result, list->FindIndex(&args[1]));
}

namespace
{
// The element at argument 1's position, or null (the list error reported
// when the list is missing).
RValue* ListItemArg(RValue* args)
{
    CDS_List* list = DsArg_List(args, 0);
    // The pointer leads to the list's own element, so it must be used before the list changes. A
    // position without an element also gives null.
    return list != nullptr ? list->GetItem(Arg_GetInt32(args, 1)) : nullptr;
}

void MarkItem(RValue& result, RValue* args, uint32_t mark)
{
    CDS_List* list = DsArg_List(args, 0);
    if (list == nullptr)
        return;
    RValue* item = list->GetItem(Arg_GetInt32(args, 1));
    if (item == nullptr)
    {
        // -1 tells the script that the position holds no element; a missing list leaves result
        // untouched instead.
        DsResult_Real(result, -1.0);
        return;
    }
    // The mark is or-ed into the stored element itself, so its type bits and any earlier mark stay
    // set.
    item->kind |= mark;
    DsResult_CopyOut(result, item);
}
} // namespace

void ds_list_find_value(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    if (RValue* item = ListItemArg(args))
        DsResult_CopyOut(result, item);
}

void ds_list_is_map(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    if (RValue* item = ListItemArg(args))
        DsResult_Bool(result, (item->kind & DS_MARK_MAP) != 0);
}

void ds_list_is_list(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    if (RValue* item = ListItemArg(args))
        DsResult_Bool(result, (item->kind & DS_MARK_LIST) != 0);
}

void ds_list_mark_as_list(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    MarkItem(result, args, DS_MARK_LIST);
}

void ds_list_mark_as_map(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    MarkItem(result, args, DS_MARK_MAP);
}

void ds_list_sort(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    if (CDS_List* list = DsArg_List(args, 0))
        list->Sort(Arg_GetBool(args, 1));
}

void ds_list_shuffle(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    if (CDS_List* list = DsArg_List(args, 0))
        list->Shuffle();
}

void ds_list_set(RValue&, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    const int32_t index = Arg_GetInt32(args, 0);
    CDS_List* list = DsArg_List(args, 0);
    if (list == nullptr)
        return;
    const int32_t pos = Arg_GetInt32(args, 1);
    // The message for a negative position belongs to this builtin alone; the post and pre forms
    // hand the position straight to Set.
    if (pos < 0)
    {
        g_pSecondMainConsole->Output("LIST %d index is negative (%d)\n", index, pos);
        return;
    }
    list->Set(pos, &args[2], nullptr);
}

void ds_list_set_post(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    CDS_List* list = DsArg_List(args, 0);
    if (list == nullptr)
        return;
    RValue previous;
    // Gives the script 0 if Set hands back no old value.
    RValue_FromReal(&previous, 0.0);
    previous.flags = 0;
    list->Set(Arg_GetInt32(args, 1), &args[2], &previous);
    // result takes over previous by plain assignment: its own content is released first, and
    // previous is deliberately not destroyed afterwards, because the value would then be released
    // twice.
    RValue_Destroy(&result);
    result = previous;
}

void ds_list_set_pre(RValue& result, ZqObjectBase*, ZqObjectBase*, int, RValue* args)
{
    CDS_List* list = DsArg_List(args, 0);
    if (list == nullptr)
        return;
    list->Set(Arg_GetInt32(args, 1), &args[2], nullptr);
    // Returns the argument, without reading the element back from the list.
    DsResult_CopyOut(result, &args[2]);
}

// Counts include the list index; -1 stands for a varying number.
const DsBuiltinRow g_DsListBuiltins[] = {
    {"ds_list_create", ds_list_create, 0},
    {"ds_list_destroy", ds_list_destroy, 1},
    {"ds_list_clear", ds_list_clear, 1},
    {"ds_list_copy", ds_list_copy, 2},
    {"ds_list_size", ds_list_size, 1},
    {"ds_list_empty", ds_list_empty, 1},
    {"ds_list_add", ds_list_add, -1},
    {"ds_list_insert", ds_list_insert, 3},
    {"ds_list_replace", ds_list_replace, 3},
    {"ds_list_delete", ds_list_delete, 2},
    {"ds_list_find_index", ds_list_find_index, 2},
    {"ds_list_find_value", ds_list_find_value, 2},
    {"ds_list_is_map", ds_list_is_map, 2},
    {"ds_list_is_list", ds_list_is_list, 2},
    {"ds_list_mark_as_list", ds_list_mark_as_list, 2},
    {"ds_list_mark_as_map", ds_list_mark_as_map, 2},
    {"ds_list_sort", ds_list_sort, 2},
    {"ds_list_shuffle", ds_list_shuffle, 1},
    {"ds_list_write", ds_list_write, 1},
    {"ds_list_read", ds_list_read, 2},
    {"ds_list_set", ds_list_set, 3},
    {"ds_list_set_post", ds_list_set_post, 3},
    {"ds_list_set_pre", ds_list_set_pre, 3},
};
const int32_t g_DsListBuiltinCount = static_cast<int32_t>(sizeof(g_DsListBuiltins) / sizeof(g_DsListBuiltins[0]));
