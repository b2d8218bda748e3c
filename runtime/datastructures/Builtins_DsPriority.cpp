/*
 * Script entry points for the priority queues held in the g_DsPriorities table. Apart from create
 * and destroy, a call finds its object from the index in args[0], hands the work to a CDS_Priority
 * method and puts any answer into result through a DsResult helper. When the index yields no
 * object, the call stops there and result keeps what it held.
 */
#include "runtime/datastructures/Builtins_DsPriority.h"

#include "runtime/datastructures/Support_DsPriority.h"
#include "runtime/datastructures/Support_DsTextPriority.h"

namespace
{
CDS_Priority* ArgPriority(const RValue* args) { return DsArg_Get(g_DsPriorities, args, 0); }
} // namespace

DS_BUILTIN(ds_priority_create)
{
    // The slot has to be filled before the index is handed out, since later calls look the object
    // up there.
    const int32_t index = g_DsPriorities.AllocIndex();
    g_DsPriorities.slots[index] = new CDS_Priority();
    DsResult_Real(result, index);
}

DS_BUILTIN(ds_priority_destroy) { DsArg_Destroy(g_DsPriorities, args); }

DS_BUILTIN(ds_priority_clear)
{
    if (CDS_Priority* priority = ArgPriority(args))
        priority->Clear();
}

DS_BUILTIN(ds_priority_copy)
{
    // args[0] is the destination and args[1] the source; the destination keeps its content when
    // either one is absent.
    CDS_Priority* priority = ArgPriority(args);
    if (priority == nullptr)
        return;
    if (const CDS_Priority* source = DsArg_Get(g_DsPriorities, args, 1))
        priority->Assign(source);
}

DS_BUILTIN(ds_priority_size)
{
    if (const CDS_Priority* priority = ArgPriority(args))
        DsResult_Real(result, priority->Size());
}

DS_BUILTIN(ds_priority_empty)
{
    if (const CDS_Priority* priority = ArgPriority(args))
        DsResult_Real(result, priority->Empty() ? 1.0 : 0.0);
}

DS_BUILTIN(ds_priority_add)
{
    // The value comes first and its priority second, the same order as in
    // ds_priority_change_priority.
    if (CDS_Priority* priority = ArgPriority(args))
        priority->Add(&args[1], &args[2]);
}

DS_BUILTIN(ds_priority_change_priority)
{
    if (CDS_Priority* priority = ArgPriority(args))
        priority->ChangePriority(&args[1], &args[2]);
}

DS_BUILTIN(ds_priority_find_priority)
{
    if (CDS_Priority* priority = ArgPriority(args))
        DsResult_CopyOutIf(result, priority->FindPriority(&args[1]));
}

DS_BUILTIN(ds_priority_delete_value)
{
    if (CDS_Priority* priority = ArgPriority(args))
        priority->DeleteValue(&args[1]);
}

DS_BUILTIN(ds_priority_delete_min)
{
    if (CDS_Priority* priority = ArgPriority(args))
    {
        // DeleteMin takes the value out of the queue, so it is moved into result, not copied. No
        // success flag is tested: result is replaced whenever the queue exists.
        RValue removed;
        priority->DeleteMin(&removed);
        DsResult_MoveOut(result, &removed);
    }
}

DS_BUILTIN(ds_priority_find_min)
{
    // FindMin points at a value that stays in the queue, so result gets a copy; a null pointer
    // leaves result as it was.
    if (CDS_Priority* priority = ArgPriority(args))
        DsResult_CopyOutIf(result, priority->FindMin());
}

DS_BUILTIN(ds_priority_delete_max)
{
    if (CDS_Priority* priority = ArgPriority(args))
    {
        RValue removed;
        priority->DeleteMax(&removed);
        DsResult_MoveOut(result, &removed);
    }
}

DS_BUILTIN(ds_priority_find_max)
{
    if (CDS_Priority* priority = ArgPriority(args))
        DsResult_CopyOutIf(result, priority->FindMax());
}

DS_BUILTIN(ds_priority_write)
{
    if (const CDS_Priority* priority = ArgPriority(args))
        DsResult_Text(result, DsPriority_WriteText(priority));
}

DS_BUILTIN(ds_priority_read)
{
    CDS_Priority* priority = ArgPriority(args);
    if (priority == nullptr)
        return;
    // The third argument is optional, so argc is checked before args[2] is touched.
    const bool legacy = argc > 2 && Arg_GetBool(args, 2);
    DsPriority_ReadText(priority, Arg_GetString(args, 1), legacy);
}

const DsBuiltinRow g_DsPriorityBuiltins[] = {
    {"ds_priority_create", ds_priority_create, 0},
    {"ds_priority_destroy", ds_priority_destroy, 1},
    {"ds_priority_clear", ds_priority_clear, 1},
    {"ds_priority_copy", ds_priority_copy, 2},
    {"ds_priority_size", ds_priority_size, 1},
    {"ds_priority_empty", ds_priority_empty, 1},
    {"ds_priority_add", ds_priority_add, 3},
    {"ds_priority_change_priority", ds_priority_change_priority, 3},
    {"ds_priority_find_priority", ds_priority_find_priority, 2},
    {"ds_priority_delete_value", ds_priority_delete_value, 2},
    {"ds_priority_delete_min", ds_priority_delete_min, 1},
    {"ds_priority_find_min", ds_priority_find_min, 1},
    {"ds_priority_delete_max", ds_priority_delete_max, 1},
    {"ds_priority_find_max", ds_priority_find_max, 1},
    {"ds_priority_write", ds_priority_write, 1},
    {"ds_priority_read", ds_priority_read, 2},
};
// The header declares the array without a size, so the count is worked out here, where the rows
// are known: 16 for this table.
const int32_t g_DsPriorityBuiltinCount =
    static_cast<int32_t>(sizeof(g_DsPriorityBuiltins) / sizeof(g_DsPriorityBuiltins[0]));
