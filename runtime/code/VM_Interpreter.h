// Entry points of the bytecode interpreter that the code objects and the
// script-object runtime call.
#pragma once

#include "base/options/Options.h"
#include "runtime/code/RValue.h"
#include "runtime/code/VM_Listing.h"

#include <cstdint>

class CCode;
struct VMFrame;

// Runs the bytecode of code with the arguments (passed by reference).
void VMExec(CCode* code, ZqObjectBase* self, ZqObjectBase* other, RValue* result, ZqObjectBase* locals, int argc,
            RValue* args);
// VMExec in its parts, for runs that keep one frame for many runs of a code
// (CodeRepeatedRun.h). What the trace and the listing options show of a
// run, before it starts; in line, since every run asks and both are
// mostly off.
void VM_WriteRunAnnouncement(const CCode* code);
inline void VM_AnnounceRun(const CCode* code)
{
    if (g_fTrace != 0 || g_VMListingEnabled)
        VM_WriteRunAnnouncement(code);
}
// Takes the frame's stack block for runs from here (the current frame is
// their caller) with argc arguments; false, after the stack overflow error,
// when no run may start.
bool VM_OpenFrame(VMFrame* frame, CCode* code, int argc);
// One run of the code (bytecode) on an open frame, from its start to its end.
void VM_RunFrame(VMFrame* frame, CCode* code, ZqObjectBase* self, ZqObjectBase* other, RValue* result,
                 ZqObjectBase* locals, int argc, RValue* args);
// A run of the code without arguments on an open frame, as VM_RunFrame's;
// armed: the frame's last run was of this code, by this call, and it gave
// true. A run that ends cleanly (no error, its stack not grown) gives true:
// the next one sets up only what a run changes.
bool VM_RerunFrame(VMFrame* frame, CCode* code, ZqObjectBase* self, ZqObjectBase* other, RValue* result, bool armed);
// Gives back the frame's stack block.
void VM_CloseFrame(VMFrame* frame);
// The loop with debugger (VM_RunFrame's other is the prepared loop) runs
// the frame's code from its program counter to its end, then releases what
// the run holds: the arguments (copied back to the caller's array when the
// frame names one) and, with releaseLocals, locals the frame created; the
// stack block stays with the frame. It decodes every word, keeps the
// debugger link served and stops for steps and pauses.
void VMLoopDebug(VMFrame* frame, RValue* result, int releaseLocals);
// The depth of the running script calls: each frame of the chain with its
// inline calls.
int32_t VM_CallDepth();
// Stack blocks of the interpreter's pool that runs under way hold: those the
// pool has handed out less those the thread keeps for its next runs.
int32_t VM_StackBlocksInUse();
// Clears the debugger loop's instruction counter.
void VM_InitDebugLoop();
// Releases a locals object made for a run or a call.
void VM_ReleaseLocals(ZqObjectBase* locals);
// A new locals object ("Locals", no prototype).
ZqObjectBase* VM_NewLocals();
// The frame's locals object, made now when the frame makes it on the first
// write to a local; null for code that runs without locals.
ZqObjectBase* VM_LocalsForWrite(VMFrame* frame);
// Pushes a try record on the current call record (catch and finally code
// offsets, -1 when absent); nothing outside the interpreter.
void VM_TryHook(int32_t catchOffset, int32_t finallyOffset);
// Pops the current try record, restoring the frame's self and other.
void VM_TryUnhook();
// Unwinds to the innermost try record for the pending exception; false
// when no frame has one.
bool VM_ThrowException();

// Set by debug_event "VMBadRefsIgnore", cleared by "VMBadRefsCrash": a
// stack-top variable target that names nothing reads as undefined and
// drops its write instead of raising an error.
extern bool g_VMBadRefsIgnore;

// Set by debug_event "BreakOnError"; no command clears it. Stored only.
extern bool g_VMBreakOnError;
