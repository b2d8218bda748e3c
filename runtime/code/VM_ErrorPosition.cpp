/*
 * Fills in the running block's name and, when its debug table and source are both present, the
 * source line its current offset belongs to.
 */
#include "runtime/code/VM_ErrorPosition.h"

#include "runtime/code/CCode.h"
#include "runtime/code/VMDebugInfo.h"
#include "runtime/code/VM_Frame.h"

bool VM_GetErrorPosition(VMErrorPosition* out)
{
    const VMFrame* frame = g_pCurrentVMFrame;
    if (frame == nullptr)
        return false;
    out->codeName = VM_CodeName(frame);
    // A block with a debug table and its source gives the line it stands on.
    const VMDebugInfoEntry* entry = VM_CodeSource(frame) != nullptr
                                        ? VMDebugInfo_FindEntry(VM_CodeDebugTable(frame), frame->currentOffset)
                                        : nullptr;
    const int32_t line = entry != nullptr ? VMDebugInfo_GetSourceLine(entry, VM_CodeSource(frame), nullptr) : -1;
    out->hasLines = line >= 0;
    out->line = out->hasLines ? line : 0;
    out->sourceLine = out->hasLines ? VMDebugInfo_GetSourceLineText(entry, VM_CodeSource(frame)) : "";
    return true;
}
