#include "runtime/code/CodeRepeatedRun.h"

#include "runtime/code/CodeTable.h"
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
