#include "runtime/code/CodeRepeatedRun.h"

#include "base/options/RunnerSettings.h"
#include "runtime/code/CodeTable.h"
#include "base/console/ReportError.h"
#include "runtime/code/VM_Interpreter.h"
#include "runtime/debug/Profiler.h"

CodeRepeatedRun::CodeRepeatedRun(CCode* code)
    : m_code(code),
      m_bytecode(code != nullptr && Code_RunsBytecode(code)),
      m_profilerId(code != nullptr ? Code_ProfilerId(code) : 0)
{}

CodeRepeatedRun::~CodeRepeatedRun()
{
    if (m_open)
        VM_CloseFrame(&m_frame);
}

bool CodeRepeatedRun::OnKeptFrame() const
{
    return g_RunnerSettings.executionMode != 0 && g_pCurrentVMFrame == nullptr && m_bytecode;
}

bool CodeRepeatedRun::Execute(ZqObjectBase* self, ZqObjectBase* other, RValue* result)
{
    if (!OnKeptFrame())
        return CodeExecute(self, other, m_code, result, nullptr);
    g_ErrorRaised = 0;
    ProfilerScope profile(PROFILER_GROUP_CODE, m_profilerId);
    VM_AnnounceRun(m_code);
    // A frame that cannot open has reported why (as VMExec does): the next
    // run tries again.
    if (!m_open && !(m_open = VM_OpenFrame(&m_frame, m_code, 0)))
        return true;
    VM_RunFrame(&m_frame, m_code, self, other, result, nullptr, 0, nullptr);
    return true;
}
