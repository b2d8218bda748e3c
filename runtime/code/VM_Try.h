// Try blocks of bytecode: records hooked onto call records, and the unwind
// that carries a thrown value to the nearest catch or finally.
#pragma once

#include "runtime/code/VM_Frame.h"

struct VMTryRecord
{
    VMTryRecord* pPrevious;
    ZqObjectBase* pSelf;
    ZqObjectBase* pOther;
    int32_t stackPosition; // distance from the block top, just above the hook's arguments
    int32_t catchOffset;   // -1 when absent
    int32_t finallyOffset; // -1 when absent
    int32_t argumentCount;
    int32_t argumentArea; // distance from the block top
};

// Set by VM_ThrowException: the frame that resumes, with the stack position
// and arguments to resume with.
struct VMUnwindState
{
    bool active = false;
    VMFrame* pTarget = nullptr;
    int32_t stackPosition = 0;
    int32_t argumentCount = 0;
    int32_t argumentArea = 0;
};
extern VMUnwindState g_VMUnwind;

// True when some frame's call record holds a try record with a catch or
// finally offset; asked with the innermost running frame current.
bool VM_HasActiveTry();
// Frees the call record's chain of try records.
void VM_FreeTryRecords(VMCallRecord* record);
// Resumes the unwind target frame: the pending exception value goes in the
// cell where the try hook's result would have been. Returns the stack pointer.
uint8_t* VM_ResumeUnwind(VMFrame* frame);
