#include "runtime/Code/VM_ErrorPosition.h"

#include "runtime/Code/CCode.h"
#include "runtime/Code/VM_Frame.h"

bool VM_GetErrorPosition(VMErrorPosition* out)
{
    const VMFrame* frame = g_pCurrentVMFrame;
    if (frame == nullptr)
        return false;
    out->codeName = frame->pName != nullptr ? frame->pName : frame->pCode != nullptr ? frame->pCode->m_pName : nullptr;
    // Code blocks carry no line tables here, so the report names the block only.
    out->hasLines = false;
    out->line = 0;
    out->sourceLine = "";
    return true;
}
