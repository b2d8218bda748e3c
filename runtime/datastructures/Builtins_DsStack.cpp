/*
 * Script entry points for the last-in, first-out stacks held in the g_DsStacks table. Apart from
 * create and destroy, a call resolves args[0] through ArgStack and forwards to the CDS_Stack it
 * gets; a null there leaves result unchanged.
 */
#include "runtime/datastructures/Builtins_DsStack.h"

#include "runtime/datastructures/Support_DsStack.h"
#include "runtime/datastructures/Support_DsTextStack.h"

namespace
{
CDS_Stack* ArgStack(const RValue* args) { return DsArg_Get(g_DsStacks, args, 0); }
} // namespace

DS_BUILTIN(ds_stack_create)
{
    const int32_t index = g_DsStacks.AllocIndex();
    g_DsStacks.slots[index] = new CDS_Stack();
    DsResult_Real(result, index);
}

DS_BUILTIN(ds_stack_destroy)
{
    DsArg_Destroy(g_DsStacks, args);
}

DS_BUILTIN(ds_stack_clear)
{
    if (CDS_Stack* stack = ArgStack(args))
        stack->Clear();
}

DS_BUILTIN(ds_stack_copy)
{
    CDS_Stack* stack = ArgStack(args);
    if (stack == nullptr)
        return;
    if (const CDS_Stack* source = DsArg_Get(g_DsStacks, args, 1))
        stack->Assign(source);
}

DS_BUILTIN(ds_stack_size)
{
    if (const CDS_Stack* stack = ArgStack(args))
        DsResult_Real(result, stack->Size());
}

DS_BUILTIN(ds_stack_empty)
{
    if (const CDS_Stack* stack = ArgStack(args))
        DsResult_Real(result, stack->Empty() ? 1.0 : 0.0);
}

DS_BUILTIN(ds_stack_push)
{
    // The stack is looked up only when there is something to push. Too few arguments are reported
    // through DS_ReportMissing, and the null pointer then keeps the loop from running.
    CDS_Stack* stack = argc >= 2 ? ArgStack(args) : nullptr;
    if (argc < 2)
        DS_ReportMissing();
    // Values are pushed from left to right, so after pushing 1, 2 and 3 in one call, 3 is on top.
    for (int i = 1; stack != nullptr && i < argc; ++i)
        stack->Push(&args[i]);
}

DS_BUILTIN(ds_stack_pop)
{
    CDS_Stack* stack = ArgStack(args);
    // Pop removes the value and passes it over in top, so it is moved into result. When Pop
    // returns false, result is not touched.
    RValue top;
    if (stack != nullptr && stack->Pop(&top))
        DsResult_MoveOut(result, &top);
}

DS_BUILTIN(ds_stack_top)
{
    // The value stays on the stack, so result receives a copy; an empty answer from Top changes
    // nothing.
    if (CDS_Stack* stack = ArgStack(args))
        if (const RValue* top = stack->Top())
            DsResult_CopyOut(result, top);
}

DS_BUILTIN(ds_stack_write)
{
    if (const CDS_Stack* stack = ArgStack(args))
        DsResult_Text(result, DsStack_WriteText(stack));
}

DS_BUILTIN(ds_stack_read)
{
    CDS_Stack* stack = ArgStack(args);
    if (stack == nullptr)
        return;
    const bool legacy = DsArg_LegacyFlag(argc, args);
    DsStack_ReadText(stack, Arg_GetString(args, 1), legacy);
}

const DsBuiltinRow g_DsStackBuiltins[] = {
    {"ds_stack_create", ds_stack_create, 0}, {"ds_stack_destroy", ds_stack_destroy, 1},
    {"ds_stack_clear", ds_stack_clear, 1},   {"ds_stack_copy", ds_stack_copy, 2},
    {"ds_stack_size", ds_stack_size, 1},     {"ds_stack_empty", ds_stack_empty, 1},
    {"ds_stack_push", ds_stack_push, -1},    {"ds_stack_pop", ds_stack_pop, 1},
    {"ds_stack_top", ds_stack_top, 1},       {"ds_stack_write", ds_stack_write, 1},
    {"ds_stack_read", ds_stack_read, 2},
};
const int32_t g_DsStackBuiltinCount = static_cast<int32_t>(sizeof(g_DsStackBuiltins) / sizeof(g_DsStackBuiltins[0]));
