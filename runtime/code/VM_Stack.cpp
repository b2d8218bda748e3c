/*
 * Guards pops and releases what cells own. The stack grows downward, so a pop moves sp up and may
 * reach pStackStart but not pass it.
 */
#include "runtime/code/VM_Stack.h"

#include "runtime/code/RefString.h"

bool VM_CanPop(VMFrame* frame, const uint8_t* sp, int32_t bytes)
{
    if (sp + bytes <= frame->pStackStart)
        return true;
    VM_FatalError(frame, "Stack underflow in %s at 0x%08x", VM_CodeName(frame),
                  static_cast<uint32_t>(frame->currentOffset));
    return false;
}

void VM_ReleaseCell(int32_t type, uint8_t* cell)
{
    if (type == VM_VAR)
    {
        auto v = VM_Load<RValue>(cell);
        RValue_Destroy(&v);
        VM_Store(cell, v);
    }
    else if (type == VM_STRING || type == VM_DEBUG_STRING)
    {
        RefString* record = VM_Load<RefString*>(cell);
        if (record != nullptr)
            RefString_Release(record);
        // Clearing the cell makes a second release of it do nothing.
        VM_Store<RefString*>(cell, nullptr);
    }
}
