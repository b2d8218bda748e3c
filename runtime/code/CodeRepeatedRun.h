// One code run on many selves in turn, each run as CodeExecute runs it. The
// walks that raise one object's event on each of its instances run the
// event's code through it: a bytecode run's frame (its stack block and the
// checks before the first run) is set up once for the walk, and each run
// renews only what belongs to it (self, other, the program counter, the
// locals, the arguments' values); after a run that ended cleanly the call
// record and the code's tables are not written again.
#pragma once

#include "base/console/ReportError.h"
#include "base/options/RunnerSettings.h"
#include "runtime/code/CodeTable.h"
#include "runtime/code/VM_Frame.h"
#include "runtime/code/VM_Interpreter.h"
#include "runtime/debug/Profiler.h"

class CCode;
class ZqObjectBase;

class CodeRepeatedRun
{
public:
    explicit CodeRepeatedRun(CCode* code);
    ~CodeRepeatedRun();
    CodeRepeatedRun(const CodeRepeatedRun&) = delete;
    CodeRepeatedRun& operator=(const CodeRepeatedRun&) = delete;

    // What CodeExecute(self, other, code, result, nullptr) does; a null
    // result drops what the code returns. In line: the walks run it for
    // every instance.
    bool Execute(ZqObjectBase* self, ZqObjectBase* other, RValue* result)
    {
        if (!OnKeptFrame())
            return ExecuteElsewhere(self, other, result);
        g_ErrorRaised = 0;
        ProfilerScope profile(PROFILER_GROUP_CODE, m_profilerId);
        VM_AnnounceRun(m_code);
        // A frame that cannot open has reported why (as VMExec does): the
        // next run tries again.
        if (!m_open && !(m_open = VM_OpenFrame(&m_frame, m_code, 0)))
            return true;
        // A run left by an exception leaves the frame to be set up again.
        const bool armed = m_armed;
        m_armed = false;
        m_armed = VM_RerunFrame(&m_frame, m_code, self, other, result, armed);
        return true;
    }

private:
    // A run off the kept frame, by CodeExecute, which always gives a result.
    bool ExecuteElsewhere(ZqObjectBase* self, ZqObjectBase* other, RValue* result);

    // Whether this run goes on the kept frame: bytecode, run from outside
    // every script (inside one, a run sees the caller's arguments, and the
    // frame would sit below another).
    bool OnKeptFrame() const
    {
        return g_RunnerSettings.executionMode != 0 && g_pCurrentVMFrame == nullptr && m_bytecode;
    }

    CCode* m_code;
    // Whether CodeExecute would run the code's bytecode, and its profiler key.
    bool m_bytecode;
    uint32_t m_profilerId;
    // Open from the first run on the kept frame to the end of the walk.
    VMFrame m_frame;
    bool m_open = false;
    // The last run on the frame ended cleanly: the next sets up only what a
    // run changes.
    bool m_armed = false;
};
