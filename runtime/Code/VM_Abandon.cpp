#include "runtime/Code/VM_Abandon.h"

#include "runtime/Code/CCode.h"
#include "runtime/Code/VM_Call.h"
#include "runtime/Code/VM_Frame.h"
#include "runtime/Code/VM_Stack.h"
#include "runtime/Code/VM_Verify.h"

namespace {

// The cells of the current level below what the instruction at offset
// takes: the instruction itself has consumed, moved or kept its inputs.
void ReleaseLevel(VMFrame* frame, int32_t offset)
{
    VMStackShape shape;
    if (offset < 0 || frame->pCode == nullptr ||
        !VM_StackShapeAt(frame->pCodeBytes, frame->length, static_cast<int32_t>(frame->pCode->m_scriptOrOwnerOffset),
                         offset, &shape))
        return;
    uint8_t* cell = frame->pStackStart;
    const size_t kept = shape.types.size() - static_cast<size_t>(shape.inputs);
    for (size_t i = 0; i < kept; ++i)
    {
        const int32_t type = shape.types[i];
        if (type == VM_STACK_SHAPE_WITH)
            return; // the cells above lie at distances that depend on its targets
        cell -= VM_CellSize(type);
        VM_ReleaseCell(type, cell);
    }
}

} // namespace

void VM_ReleaseAbandoned(VMFrame* frame)
{
    if (frame->abandoned)
        return;
    frame->abandoned = true;
    ReleaseLevel(frame, frame->currentOffset);
    while (frame->inlineDepth > 0)
    {
        const int32_t depth = frame->inlineDepth;
        VM_ReturnFromCall(frame->pStackStart, frame);
        if (frame->inlineDepth == depth)
        {
            frame->inlineDepth = 0; // a damaged call record: nothing more can be found
            return;
        }
        ReleaseLevel(frame, frame->currentOffset);
    }
}
