/*
 * Sets up and closes the frame kept across repeated runs of one code object, and passes runs that
 * cannot use it to CodeExecute.
 */
#include "runtime/code/CodeRepeatedRun.h"

#include "runtime/code/CodeTable.h"
#include "runtime/code/ScopedValue.h"
#include "runtime/code/VM_Interpreter.h"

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

bool CodeRepeatedRun::ExecuteElsewhere(ZqObjectBase* self, ZqObjectBase* other, RValue* result)
{
    if (result != nullptr)
        return CodeExecute(self, other, m_code, result, nullptr);
    // CodeExecute needs somewhere to write, so an unwanted result goes into a temporary.
    ScopedValue dropped;
    return CodeExecute(self, other, m_code, &dropped.value, nullptr);
}
