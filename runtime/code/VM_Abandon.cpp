#include "runtime/code/VM_Abandon.h"

#include "runtime/code/CCode.h"
#include "runtime/code/VM_Call.h"
#include "runtime/code/VM_Frame.h"
#include "runtime/code/VM_Stack.h"
#include "runtime/code/VM_Verify.h"

namespace {

// The stack shape last found, by code and offset: the levels of a deep
// recursion all stand at the same call.
struct ShapeCache
{
    const uint8_t* code = nullptr;
    int32_t offset = -1;
    bool found = false;
    VMStackShape shape;
};

// The cells of the current level below what the instruction at offset
// takes: the instruction itself has consumed, moved or kept its inputs.
void ReleaseLevel(VMFrame* frame, int32_t offset, ShapeCache& cache)
{
    if (offset < 0 || frame->pCode == nullptr)
        return;
    if (cache.code != frame->pCodeBytes || cache.offset != offset)
    {
        cache.code = frame->pCodeBytes;
        cache.offset = offset;
        cache.found = VM_StackShapeAt(frame->pCodeBytes, frame->length,
                                      static_cast<int32_t>(frame->pCode->m_scriptOrOwnerOffset), offset, &cache.shape);
    }
    if (!cache.found)
        return;
    const VMStackShape& shape = cache.shape;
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
    ShapeCache cache;
    ReleaseLevel(frame, frame->currentOffset, cache);
    while (frame->inlineDepth > 0)
    {
        const int32_t depth = frame->inlineDepth;
        VM_ReturnFromCall(frame->pStackStart, frame);
        if (frame->inlineDepth == depth)
        {
            frame->inlineDepth = 0; // a damaged call record: nothing more can be found
            return;
        }
        ReleaseLevel(frame, frame->currentOffset, cache);
    }
}

void VM_ReleaseLeftoversBelow(VMFrame* frame, int32_t offset)
{
    ShapeCache cache;
    ReleaseLevel(frame, offset, cache);
}
